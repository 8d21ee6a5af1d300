// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/qt_serial_port.h"
#include "session/session.h"
#include "test_files.h"
#include "test_platform.h"
#include "ui/console/console_view.h"
#include "ui/console/console_window.h"
#include "ui/window/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// vttest, run on a pseudo-terminal with the console as its terminal: each screen of its
// cursor-movement and screen-feature tests, as text, against the screen the reference
// terminal drew for the same keys (tests/ui/vttest/make-fixtures.sh keeps those).
class TestConsoleVttest : public QObject {
    Q_OBJECT
  private slots:
    void screensMatchReference_data();
    void screensMatchReference();
};

namespace {
constexpr int kWaitMs = 20000;
}

void TestConsoleVttest::screensMatchReference_data() {
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("screens");
    QTest::addColumn<QList<int>>("unlike"); // screens the reference draws wrongly
    // Where the reference draws a screen otherwise than vttest says it should look, the screen
    // is only waited for: screen 2 of the cursor movements is drawn for 132 columns, which
    // neither terminal switches to, and the reference breaks the margins of the autowrap
    // screens (3 and 4) and puts the line of the origin-mode screen (11) that "should be at
    // the bottom of the screen" near the top; the console puts it at the bottom.
    QTest::newRow("cursor movements") << 1 << 6 << QList<int>{2, 3, 4};
    QTest::newRow("screen features") << 2 << 14 << QList<int>{11};
}

void TestConsoleVttest::screensMatchReference() {
    QFETCH(int, menu);
    QFETCH(int, screens);
    QFETCH(QList<int>, unlike);
    QSettings().clear();
    const QDir fixtures(QStringLiteral(VTTEST_FIXTURES));
    const QTemporaryDir dir;
    const QString link = dir.filePath("board");
    QProcess vttest;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TERM", "vt100");
    vttest.setProcessEnvironment(environment);
    vttest.start("socat", {"PTY,link=" + link + ",raw,echo=0,wait-slave",
                           "EXEC:vttest,pty,setsid,ctty,stderr,sane"});
    QVERIFY2(vttest.waitForStarted(), "socat is needed");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(link), kWaitMs);
    qputenv("VELMORA_COM1", link.toLocal8Bit());
    TestPlatform platform;
    QtSerialPort port;
    Session session(port);
    auto window = std::make_unique<MainWindow>(session, platform);
    window->start();
    QVERIFY(session.isOpen());
    // vttest starts once the port is open (socat waits for it) and asks for the terminal's
    // attributes before its menu: the console answers.
    auto* console = new ConsoleWindow(session, platform, window.get());
    console->show();
    QTRY_COMPARE(console->screen().columns(), 80);
    QCOMPARE(console->screen().rows(), 24);
    QTRY_VERIFY_WITH_TIMEOUT(console->screen().screenText().contains("Enter choice number"),
                             kWaitMs);
    const auto press = [&](const QString& text, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&console->view(), &event);
    };
    press(QString::number(menu), 0);
    press("\r", Qt::Key_Return);
    QString previous = console->screen().screenText();
    for (int screen = 1; screen <= screens; ++screen) {
        // vttest prompts last: a new screen that asks for RETURN is whole.
        QTRY_VERIFY_WITH_TIMEOUT(console->screen().screenText() != previous &&
                                     console->screen().screenText().contains("RETURN"),
                                 kWaitMs);
        previous = console->screen().screenText();
        const QString name = QString("menu-%1-%2.txt").arg(menu).arg(screen);
        const QString reference = QString::fromUtf8(contents(fixtures.filePath(name)));
        QCOMPARE(reference.count('\n'), 24);
        if (!unlike.contains(screen))
            QCOMPARE(previous + "\n", reference);
        else if (reference.contains("Origin mode test"))
            QCOMPARE(console->screen().rowText(23),
                     "Origin mode test. This line should be at the bottom of the screen.");
        press("\r", Qt::Key_Return);
    }
    window.reset();
    vttest.kill();
    vttest.waitForFinished();
}

QTEST_MAIN(TestConsoleVttest)
#include "tst_console_vttest.moc"
