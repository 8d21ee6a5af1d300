// Velmora: start-up. The arguments are read first, without a window; then the main window
// opens the chosen port (COM1 unless told otherwise) before it is first shown, and the contact
// window is created hidden.
#include "core/command_line.h"
#include "serial/port_map.h"
#include "serial/qt_serial_port.h"
#include "ui/contact_window.h"
#include "ui/guard.h"
#include "ui/main_window.h"
#include "ui/qt_platform.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>

namespace {

void print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char* argv[]) {
    // A bad argument ends the program here: one line saying why, the usage, exit code 2.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = parseCommandLine(arguments);
    switch (commandLine.action) {
    case CommandLine::Action::Refuse:
        print(stderr, QStringLiteral("velmora: %1\n").arg(commandLine.error) + commandLineHelp());
        return 2;
    case CommandLine::Action::ShowHelp:
        print(stdout, commandLineHelp());
        return 0;
    case CommandLine::Action::ShowVersion:
        print(stdout, QStringLiteral("velmora %1\n").arg(QStringLiteral(VELMORA_VERSION)));
        return 0;
    case CommandLine::Action::Run:
        break;
    }

    QApplication app(argc, argv);
    // Where the choices remembered between runs are kept (~/.config/velmora/velmora.conf).
    QApplication::setOrganizationName(QStringLiteral("velmora"));
    QApplication::setApplicationName(QStringLiteral("velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    // A blinking caret wakes the program twice a second; a steady one lets an idle terminal
    // sleep.
    QApplication::setCursorFlashTime(0);
    QtPlatform platform;
    runGuarded(platform, [&] {
        QtSerialPort port;
        MainWindow window(port, platform);
        // A device named on the command line becomes the port it is, or COM1.
        int startPort = commandLine.comPort;
        if (!commandLine.devicePath.isEmpty())
            startPort = assignComPort(commandLine.devicePath);
        if (startPort != 0 || commandLine.settings)
            window.setStartPort(startPort != 0 ? startPort : FirstComPort,
                                commandLine.settings.value_or(LineSettings{}));
        runGuarded(platform, [&] { window.start(); });
        ContactWindow contact;
        window.setContactWindow(&contact);
        const QRect screen = window.screen()->availableGeometry();
        window.move(screen.center() - window.rect().center());
        window.show();
        QApplication::exec();
    });
    return 0;
}
