// SPDX-License-Identifier: GPL-3.0-or-later
// The device going away (the far end of a pseudo-terminal closed, as a pulled USB adapter
// does) while the window receives, sends by hand, auto-sends or sends a file: one message, the
// port closed and the lamp saying so, no busy loop; opening again works once a device is back.
#include "device_window.h"
#include "ui/controls/check_box.h"
#include "ui/controls/memo.h"
#include "ui/controls/shape.h"
#include "ui/controls/timer.h"
#include "ui/port/port_menu.h"
#include "ui/receive/receive_view.h"
#include "ui/window/colors.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

// Runs turns of the event loop, each a poll of every descriptor (a ready one of ours among
// them) and the timers due: a port left spinning on a dead descriptor, or a failure due to be
// shown again, would show itself within them. False when a turn did not come.
bool eventLoopTurns(int turns) {
    int ends[2];
    if (::pipe(ends) != 0)
        return false;
    bool allCame = true;
    {
        QSocketNotifier readable(ends[0], QSocketNotifier::Read);
        QSignalSpy turned(&readable, &QSocketNotifier::activated);
        char byte = 0;
        for (int i = 0; i < turns && allCame; ++i) {
            allCame = ::write(ends[1], "t", 1) == 1 && turned.wait(5000) &&
                      ::read(ends[0], &byte, 1) == 1;
        }
    }
    ::close(ends[0]);
    ::close(ends[1]);
    return allCame;
}

} // namespace

class TestDeviceGone : public QObject {
    Q_OBJECT
  private slots:
    // A remembered reconnect would reopen a device these tests expect to stay closed.
    void init() { QSettings().clear(); }
    void cleanup() { qunsetenv("VELMORA_COM1"); }
    void goneWhile_data();
    void goneWhile();
    void reconnectsWhenTheDeviceIsBackAtItsPath();
    void modemLineRefusedByTheDeviceGivesOneMessage();
};

void TestDeviceGone::goneWhile_data() {
    QTest::addColumn<QString>("activity");
    QTest::newRow("receiving") << "receive";
    QTest::newRow("sending by hand") << "manual";
    QTest::newRow("auto-sending") << "auto";
    QTest::newRow("sending a file") << "file";
}

void TestDeviceGone::goneWhile() {
    QFETCH(QString, activity);
    DeviceWindow w;
    QVERIFY(w.port->isOpen());
    QTemporaryDir dir;
    auto* sendBox = w.find<Memo>("Send_Box");
    // The activity is under way once its bytes cross.
    if (activity == "receive") {
        w.pty.writeAtMaster(QByteArray(1000, 'r'));
        QTRY_VERIFY(w.find<ReceiveView>("DISPLAY")->lines().text().contains('r'));
    } else if (activity == "manual") {
        sendBox->setText(QString(2000, u'm'));
        w.find<QPushButton>("Send_Button")->click();
        QVERIFY(w.pty.readAtMaster(1, 5000).startsWith('m'));
    } else if (activity == "auto") {
        sendBox->setText("ping");
        w.find<QLineEdit>("AutoSend_Time")->setText("5");
        w.find<CheckBox>("Auto_Send")->setChecked(true);
        QVERIFY(w.pty.readAtMaster(4, 5000).startsWith("ping"));
    } else {
        const QString path = dir.filePath("file.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100000, 'f'));
        file.close();
        w.platform.openAnswers.push_back(path);
        w.find<QPushButton>("Open_Filse")->click();
        w.find<QPushButton>("Send_Files")->click();
        QVERIFY(w.pty.readAtMaster(1, 5000).startsWith('f'));
    }
    QSignalSpy failed(w.session.get(), &Session::failed);
    QSignalSpy readFailed(w.session.get(), &Session::readFailed);
    QSignalSpy announced(w.session.get(), &Session::announced);
    w.pty.closeMaster();

    QTRY_COMPARE(w.platform.exceptions.size(), 1);
    QCOMPARE(w.platform.exceptions.front(),
             QStringLiteral("COM1 (%1): 设备已断开").arg(w.pty.slavePath()));
    const QStringList shown = w.platform.exceptions;
    QVERIFY(!w.port->isOpen());
    QCOMPARE(w.find<Shape>("U_Status")->fill(), Colors::kBlack);
    QCOMPARE(w.find<QPushButton>("U_OPEN")->text(), "打开串口");
    // Nothing repeats and nothing spins: the send timer, where it runs on (auto-sending, a
    // paused file send), ticks again and again without a new message; turns of the event loop
    // find no port left reading a dead descriptor, and the session hears nothing more.
    QCOMPARE(failed.size(), 1);
    const qsizetype readFailures = readFailed.size();
    announced.clear();
    auto* sendTimer = w.window->findChild<Timer*>("Timer2");
    QVERIFY(sendTimer);
    if (sendTimer->enabled()) {
        QSignalSpy ticks(sendTimer, &Timer::tick);
        QTRY_VERIFY(ticks.size() >= 5);
    }
    QVERIFY(eventLoopTurns(20));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(readFailed.size(), readFailures);
    QCOMPARE(announced.size(), 0);
    QCOMPARE(w.platform.exceptions, shown);
    QVERIFY(w.platform.messages.isEmpty());

    // A device is back: opening again works and bytes cross.
    PtyPair back;
    qputenv("VELMORA_COM1", back.slavePath().toLocal8Bit());
    w.find<QPushButton>("U_OPEN")->click();
    QVERIFY(w.port->isOpen());
    QCOMPARE(w.find<Shape>("U_Status")->fill(), Colors::kRed);
    w.find<CheckBox>("Auto_Send")->setChecked(false);
    if (w.find<QPushButton>("S_Clear")->isEnabled())
        w.find<QPushButton>("S_Clear")->click();
    sendBox->setText("back");
    w.find<QPushButton>("Send_Button")->click();
    QCOMPARE(back.readAtMaster(4, 5000), QByteArray("back"));
    // The user closed the message; nothing else closes it.
    QVERIFY(w.platform.dismissedExceptions.isEmpty());
}

namespace {
// Right-clicks the open button, as the user does, and gives the item of the port menu that
// opens with this caption.
QAction* portMenuItem(const MainWindow& window, const QString& caption) {
    auto* button = window.findChild<QPushButton*>("U_OPEN");
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                            button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &click);
    for (QAction* action : window.findChild<PortMenu*>()->findChildren<QAction*>())
        if (action->text() == caption)
            return action;
    qFatal("no menu item %s", qPrintable(caption));
}
} // namespace

// COM1 is a symlink to a pseudo-terminal. Its far end closes; a new one appears at the same path
// (the symlink repointed); the port opens again with the same settings and bytes flow.
void TestDeviceGone::reconnectsWhenTheDeviceIsBackAtItsPath() {
    QTemporaryDir dir;
    const QString link = dir.filePath("com1");
    auto first = std::make_unique<PtyPair>();
    QVERIFY(QFile::link(first->slavePath(), link));
    qputenv("VELMORA_COM1", link.toLocal8Bit());
    TestPlatform platform;
    QtSerialPort port;
    Session session(port);
    MainWindow window(session, platform);
    window.setStartPort(1, *parseLineSettings("250000,N,8,2").settings);
    window.start();
    QVERIFY(port.isOpen());
    portMenuItem(window, "设备断开后自动重连")->trigger();

    first->closeMaster();
    QTRY_COMPARE(platform.exceptions.size(), 1);
    QVERIFY2(platform.exceptions.front().endsWith(": 设备已断开"),
             qPrintable(platform.exceptions.front()));
    QVERIFY(!port.isOpen());
    first.reset();

    PtyPair second;
    QVERIFY(QFile::remove(link));
    QVERIFY(QFile::link(second.slavePath(), link));
    QTRY_VERIFY_WITH_TIMEOUT(port.isOpen(), 5000);
    QCOMPARE(window.findChild<Shape*>("U_Status")->fill(), Colors::kRed);
    QCOMPARE(window.findChild<QPushButton*>("U_OPEN")->text(), "关闭串口");
    QCOMPARE(window.findChild<QLabel*>("StatusNote")->text(), "COM1 已重新连接");
    const std::optional<TtyLine> line = second.line();
    QVERIFY(line);
    QCOMPARE(line->outputSpeed, 250000u);
    QVERIFY(line->twoStopBits);

    window.findChild<Memo*>("Send_Box")->setText("back");
    window.findChild<QPushButton*>("Send_Button")->click();
    QCOMPARE(second.readAtMaster(4, 5000), QByteArray("back"));
    QCOMPARE(second.writeAtMaster("in"), 2);
    QTRY_VERIFY(window.findChild<ReceiveView*>("DISPLAY")->lines().text().contains("in"));
    QCOMPARE(platform.exceptions.size(), 1);
    // The message that the device went away closed as the port came back.
    QCOMPARE(platform.dismissedExceptions, platform.exceptions);
    QVERIFY(platform.messages.isEmpty());
}

// A pseudo-terminal has no DTR: choosing it off shows one message and leaves the port open
// with DTR still shown on.
void TestDeviceGone::modemLineRefusedByTheDeviceGivesOneMessage() {
    DeviceWindow w;
    portMenuItem(*w.window, "DTR (数据终端就绪)")->trigger();
    QCOMPARE(w.platform.messages.size(), 1);
    QVERIFY2(w.platform.messages.front().contains("Inappropriate ioctl for device"),
             qPrintable(w.platform.messages.front()));
    QVERIFY(w.platform.exceptions.isEmpty());
    QVERIFY(w.port->isOpen());
    QVERIFY(w.port->lineControls().dataTerminalReady);
    QCOMPARE(w.find<Shape>("U_Status")->fill(), Colors::kRed);
    w.port->write("ok");
    QCOMPARE(w.pty.readAtMaster(2, 5000), QByteArray("ok"));
}

QTEST_MAIN(TestDeviceGone)
#include "tst_device_gone.moc"
