// Velmora: start-up. The main window opens COM1 before it is first shown; the contact window
// is created hidden.
#include "serial/qt_serial_port.h"
#include "ui/contact_window.h"
#include "ui/guard.h"
#include "ui/main_window.h"
#include "ui/qt_platform.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstring>

namespace {

// Whether Qt can show a window: a display to connect to, or a platform that needs none
// (offscreen, vnc...). Without one, QApplication would print a stack of messages and abort.
bool displayAvailable(int argc, char* argv[]) {
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            platform = argv[i + 1];
    }
    const bool x11 = !qgetenv("DISPLAY").isEmpty();
    const bool wayland = !qgetenv("WAYLAND_DISPLAY").isEmpty();
    if (platform.startsWith("xcb"))
        return x11;
    if (platform.startsWith("wayland"))
        return wayland;
    return !platform.isEmpty() || x11 || wayland;
}

} // namespace

int main(int argc, char* argv[]) {
    if (!displayAvailable(argc, argv)) {
        const QString message = QCoreApplication::translate(
            "main", "没有图形显示(DISPLAY 和 WAYLAND_DISPLAY 都未设置),无法打开窗口。");
        std::fprintf(stderr, "velmora: %s\n", message.toUtf8().constData());
        return 1;
    }
    QApplication app(argc, argv);
    // Where the choices remembered between runs are kept (~/.config/velmora/velmora.conf).
    QApplication::setOrganizationName(QStringLiteral("velmora"));
    QApplication::setApplicationName(QStringLiteral("velmora"));
    // A blinking caret wakes the program twice a second; a steady one lets an idle terminal
    // sleep.
    QApplication::setCursorFlashTime(0);
    QtPlatform platform;
    runGuarded(platform, [&] {
        QtSerialPort port;
        MainWindow window(port, platform);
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
