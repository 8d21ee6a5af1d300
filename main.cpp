// Velmora: start-up. The settings texts start with the terminal state's values; the main
// window programs the serial control and opens port 1 before it is first shown.
#include "serial/qt_serial_control.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/guard.h"
#include "ui/qt_platform.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // A blinking caret wakes the program twice a second; a steady one lets an idle terminal
    // sleep.
    QApplication::setCursorFlashTime(0);
    QtPlatform platform;
    runGuarded(platform, [&] {
        QtSerialControl serial;
        TForm1 form(platform, serial);
        form.guarded([&] { form.FormCreate(); });
        TForm2 contact(platform);
        form.Form2 = &contact;
        const QRect screen = form.screen()->availableGeometry();
        form.move(screen.center() - form.rect().center());
        form.show();
        QApplication::exec();
    });
    return 0;
}
