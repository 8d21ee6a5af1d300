// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_of.h"
#include "support/fake_serial_port.h"

#include <QSignalSpy>
#include <QTest>

// The scripted port keeps the promises of the interface the windows' tests rely on.
namespace {

const LineSettings StartUp;
const QString NotOpen = QStringLiteral("Operation valid only when the port is open");

} // namespace

class TestFakeSerialPort : public QObject {
    Q_OBJECT

  private slots:
    void inputGivesReceivedBytesAndFailuresInOrder();
    void bytesSetToArriveComeOnceLookedFor();
    void closingDiscardsWhatWasNotTaken();
    void goingAwayClosesThePortAndFailsOnce();
    void reopenOpensTheLastPortAgain();
    void reopenWithoutAnEarlierOpenIsRefused();
};

void TestFakeSerialPort::inputGivesReceivedBytesAndFailuresInOrder() {
    FakeSerialPort port;
    port.receive("dropped"); // closed: nothing arrives
    QVERIFY(!port.input());
    port.open(1, StartUp);
    const std::shared_ptr<PortInput> input = port.input();
    port.receive("ab");
    port.failRead("Input failed");
    port.receive("c");
    QCOMPARE(input->pending(), 3);
    QCOMPARE(port.waitingInput(), QByteArray("abc"));
    QCOMPARE(input->read(1), QByteArray("a"));
    QCOMPARE(input->read(5), QByteArray("b"));
    QCOMPARE(errorOf([&] { input->read(5); }), QStringLiteral("Input failed"));
    QCOMPARE(input->read(5), QByteArray("c"));
    input->interrupt();
    QCOMPARE(input->read(5), QByteArray());
}

void TestFakeSerialPort::bytesSetToArriveComeOnceLookedFor() {
    FakeSerialPort port;
    port.open(1, StartUp);
    const std::shared_ptr<PortInput> input = port.input();
    port.setArriving("late");
    QCOMPARE(port.waitingInput(), QByteArray());
    QCOMPARE(input->pending(), 4);
    QCOMPARE(input->read(10), QByteArray("late"));
}

void TestFakeSerialPort::closingDiscardsWhatWasNotTaken() {
    FakeSerialPort port;
    port.open(1, StartUp);
    port.receive("abc");
    const std::shared_ptr<PortInput> input = port.input();
    port.close();
    QVERIFY(!port.input());
    QCOMPARE(input->read(1), QByteArray());
    QCOMPARE(errorOf([&] { port.write("x"); }), NotOpen);
    port.open(1, StartUp);
    QCOMPARE(port.input()->pending(), 0);
}

void TestFakeSerialPort::goingAwayClosesThePortAndFailsOnce() {
    FakeSerialPort port;
    QSignalSpy failed(&port, &SerialPort::failed);
    port.open(1, StartUp);
    port.receive("abc");
    port.goAway(QStringLiteral("COM1 (/dev/x): the device went away"));
    QVERIFY(!port.isOpen());
    QVERIFY(!port.input());
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("COM1 (/dev/x): the device went away"));
    port.goAway(QStringLiteral("again")); // closed already: nothing more
    QVERIFY(!failed.wait(100));
    QCOMPARE(port.log, QStringList({"open COM1 9600,N,8,1", "went away"}));
}

void TestFakeSerialPort::reopenOpensTheLastPortAgain() {
    FakeSerialPort port;
    port.presentPorts = {1, 3};
    const LineSettings settings{115200, Parity::Even, 8, 2};
    port.open(3, settings);
    port.reopen();
    QVERIFY(port.isOpen());
    QCOMPARE(port.log, QStringList({"open COM3 115200,E,8,2", "close", "open COM3 115200,E,8,2"}));
}

void TestFakeSerialPort::reopenWithoutAnEarlierOpenIsRefused() {
    FakeSerialPort port;
    QCOMPARE(errorOf([&] { port.reopen(); }), NotOpen);
    QVERIFY(!port.isOpen());
    QVERIFY(port.log.isEmpty());
}

QTEST_GUILESS_MAIN(TestFakeSerialPort)
#include "tst_fake_serial_port.moc"
