// Velmora: start-up. The main window opens COM1 before it is first shown; the contact window
// is created hidden.
#include "serial/qt_serial_port.h"
#include "ui/contact_window.h"
#include "ui/guard.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/qt_platform.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Where the choices remembered between runs are kept (~/.config/velmora/velmora.conf).
    QApplication::setOrganizationName(QStringLiteral("velmora"));
    QApplication::setApplicationName(QStringLiteral("velmora"));
    // A blinking caret wakes the program twice a second; a steady one lets an idle terminal
    // sleep.
    QApplication::setCursorFlashTime(0);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velmora/velmora-128.png")));
    // Chinese unless the user chose English in an earlier run; never the system's locale.
    applyRememberedLanguage();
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
