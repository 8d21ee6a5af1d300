// SPDX-License-Identifier: GPL-3.0-or-later
// The window's start-up. The arguments are read first, without a window; then the main window
// opens the chosen port (COM1 unless told otherwise) before it is first shown, and the contact
// window is created hidden.
#include "ui/start/window_program.h"

#include "core/command_line.h"
#include "core/termination_signals.h"
#include "serial/any_serial_port.h"
#include "serial/port_map.h"
#include "session/session.h"
#include "ui/language/language.h"
#include "ui/platform/guard.h"
#include "ui/platform/qt_platform.h"
#include "ui/profile/profile_control.h"
#include "ui/script/script_host.h"
#include "ui/window/contact_window.h"
#include "ui/window/main_window.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <memory>

namespace {

void print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Whether Qt can show a window: a display to connect to, or a platform that needs none
// (offscreen, vnc...). Without one, QApplication would print a stack of messages and abort.
// Qt's own -platform option is refused with the other unknown arguments, so the environment
// is all there is to look at.
bool displayAvailable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool x11 = !qgetenv("DISPLAY").isEmpty();
    const bool wayland = !qgetenv("WAYLAND_DISPLAY").isEmpty();
    if (platform.startsWith("xcb"))
        return x11;
    if (platform.startsWith("wayland"))
        return wayland;
    return !platform.isEmpty() || x11 || wayland;
}

} // namespace

extern "C" Q_DECL_EXPORT int velmoraWindowMain(int* argc, char** argv) {
    // The arguments are read before Qt sees them: Qt's own options (-platform...) are refused
    // with the other unknown ones.
    QStringList arguments;
    for (int i = 0; i < *argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = parseCommandLine(arguments);

    // Where the choices remembered between runs are kept (~/.config/velmora/velmora.conf).
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    // Only the window needs a display; what is printed instead needs the translations all the
    // same, which a QCoreApplication carries.
    const bool showWindow = commandLine.action == CommandLine::Action::Run && displayAvailable();
    const std::unique_ptr<QCoreApplication> app =
        showWindow ? std::make_unique<QApplication>(*argc, argv)
                   : std::make_unique<QCoreApplication>(*argc, argv);
    // Chinese unless the user chose English in an earlier run; never the system's locale. A
    // language asked for on the command line holds for this run only. Both hold for what is
    // printed as for the window.
    applyRememberedLanguage();
    if (!commandLine.language.isEmpty())
        applyLanguage(commandLine.language);

    // A bad argument ends the program here: one line saying why, the usage, exit code 2.
    switch (commandLine.action) {
    case CommandLine::Action::Refuse:
        print(stderr, QStringLiteral("velmora: %1\n").arg(commandLineErrorText(commandLine.error)) +
                          commandLineHelp());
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

    // A device named on the command line becomes the port it is, or COM1.
    int startPort = commandLine.comPort;
    if (!commandLine.devicePath.isEmpty())
        startPort = assignComPort(commandLine.devicePath);
    if (!showWindow) {
        print(stderr,
              QStringLiteral("velmora: %1\n")
                  .arg(QCoreApplication::translate(
                      "main", "没有图形显示(DISPLAY 和 WAYLAND_DISPLAY 都未设置),无法打开窗口。")));
        return 1;
    }
    // A blinking caret wakes the program twice a second; a steady one lets an idle terminal
    // sleep.
    QApplication::setCursorFlashTime(0);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velmora/velmora-128.png")));
    // SIGTERM, SIGINT and SIGHUP end the run as closing the window does, the port and its lock
    // file closed: they stop every event loop that runs, the main one and a box's, also a box
    // shown before the main one starts.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::arrived, app.get(),
                     [] { QThread::currentThread()->exit(); });
    QtPlatform platform;
    runGuarded(platform, [&] {
        AnySerialPort port;
        Session session(port);
        MainWindow window(session, platform);
        if (startPort != 0 || commandLine.settings)
            window.setStartPort(startPort != 0 ? startPort : kFirstComPort,
                                commandLine.settings.value_or(LineSettings{}));
        if (!commandLine.logFolder.isEmpty())
            window.setLogFolder(commandLine.logFolder);
        runGuarded(platform, [&] { window.start(); });
        if (!commandLine.profile.isEmpty())
            runGuarded(platform, [&] { window.profiles().load(commandLine.profile); });
        if (commandLine.share)
            runGuarded(platform, [&] { window.share(*commandLine.share); });
        ContactWindow contact;
        window.setContactWindow(&contact);
        const QRect screen = window.screen()->availableGeometry();
        window.move(screen.center() - window.rect().center());
        window.show();
        // A script named on the command line runs on the port once it is open, its window
        // beside the main one; the window stays when it ends.
        if (!commandLine.scriptPath.isEmpty() && session.isOpen())
            window.scriptHost().runFile(commandLine.scriptPath, commandLine.scriptArguments);
        if (termination.received() == 0)
            QApplication::exec();
    });
    termination.endAsReceived();
    return 0;
}
