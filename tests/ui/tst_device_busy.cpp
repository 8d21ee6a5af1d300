// SPDX-License-Identifier: GPL-3.0-or-later
// A port that another Velmora or another program holds: the window that comes second shows the
// failure message and takes nothing from the holder, which goes on receiving.
#include "device_window.h"
#include "fake_serial_port.h"
#include "ui/controls/shape.h"
#include "ui/receive/receive_view.h"
#include "ui/window/colors.h"

#include <QDeadlineTimer>
#include <QTest>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {
const QString kPortMissing = "系统错误|该串口不存在或串口被占用!请检查...";
} // namespace

class TestDeviceBusy : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { qunsetenv("VELMORA_COM1"); }
    void anotherVelmoraKeepsThePort();
    void anotherProgramKeepsThePort_data();
    void anotherProgramKeepsThePort();
};

void TestDeviceBusy::anotherVelmoraKeepsThePort() {
    DeviceWindow holder;
    QVERIFY(holder.port->isOpen());
    TestPlatform platform;
    QtSerialPort port;
    Session session(port);
    MainWindow second(session, platform);
    second.start();
    QCOMPARE(platform.messages, QStringList{kPortMissing});
    QVERIFY(!port.isOpen());
    QCOMPARE(second.findChild<Shape*>("U_Status")->fill(), Colors::kBlack);

    holder.pty.writeAtMaster("still mine\n");
    QTRY_COMPARE(holder.find<ReceiveView>("DISPLAY")->lines().text(), QByteArray("still mine\r\n"));
    QVERIFY(holder.platform.messages.isEmpty());
    QVERIFY(holder.platform.exceptions.isEmpty());
}

// The device held by a program of its own: with flock, or in exclusive mode (which does not
// keep root out by itself).
void TestDeviceBusy::anotherProgramKeepsThePort_data() {
    QTest::addColumn<bool>("exclusiveMode");
    QTest::newRow("flock") << false;
    QTest::newRow("exclusive mode") << true;
}

void TestDeviceBusy::anotherProgramKeepsThePort() {
    QFETCH(bool, exclusiveMode);
    PtyPair pty;
    const int held = ::open(qPrintable(pty.slavePath()), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(held >= 0);
    termios raw{};
    QCOMPARE(::tcgetattr(held, &raw), 0);
    ::cfmakeraw(&raw);
    QCOMPARE(::tcsetattr(held, TCSANOW, &raw), 0);
    QCOMPARE(exclusiveMode ? ::ioctl(held, TIOCEXCL) : ::flock(held, LOCK_EX | LOCK_NB), 0);
    qputenv("VELMORA_COM1", pty.slavePath().toLocal8Bit());

    TestPlatform platform;
    QtSerialPort port;
    Session session(port);
    MainWindow window(session, platform);
    window.start();
    QCOMPARE(platform.messages, QStringList{kPortMissing});
    QVERIFY(!port.isOpen());

    // Nothing was flushed or read away: the holder reads what the device sends.
    QCOMPARE(pty.writeAtMaster("for the holder"), 14);
    QByteArray received;
    const QDeadlineTimer deadline(30000);
    while (received.size() < 14 && !deadline.hasExpired()) {
        pollfd readable{held, POLLIN, 0};
        if (::poll(&readable, 1, int(deadline.remainingTime())) <= 0)
            continue;
        char chunk[64];
        const ssize_t n = ::read(held, chunk, sizeof chunk);
        if (n > 0)
            received.append(chunk, n);
    }
    QCOMPARE(received, QByteArray("for the holder"));
    ::close(held);
}

QTEST_MAIN(TestDeviceBusy)
#include "tst_device_busy.moc"
