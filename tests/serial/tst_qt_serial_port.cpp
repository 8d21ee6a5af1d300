// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_of.h"
#include "serial/port_map.h"
#include "serial/qt_serial_port.h"
#include "support/pty_pair.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The text must be one that parses: the result is dereferenced without a check.
LineSettings settingsOf(const QString& text) {
    return *parseLineSettings(text).settings;
}

const LineSettings kStartUp = settingsOf(QStringLiteral("9600,N,8,1"));
// The exact text expected from write, reopen and sendBreak on a port that is not open.
const QString kNotOpen = QStringLiteral("Operation valid only when the port is open");
// Must not exist on the machine that runs the tests; init() puts it behind COM2.
const char* const MissingDevice = "/nonexistent/velmora-device";

// Every byte value once, in order.
QByteArray everyByte() {
    // The range includes carriage return, 0x03, 0x11 and 0x13, which a terminal line in its usual
    // cooked mode would translate or act upon. Getting all 256 values through unchanged shows that
    // the line is raw.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

// Takes what the port's input receives, chunkSize bytes a read, once count bytes wait (or
// whatever waits after 10 s), so that no read waits for bytes that never come.
QByteArray readInChunks(QtSerialPort& port, qsizetype count, qint64 chunkSize) {
    const std::shared_ptr<PortInput> input = port.input();
    QByteArray read;
    // With a closed port, or with fewer than count bytes after 10 s, the result is empty. The
    // caller's comparison then fails, where a blocking read would hang the test.
    if (!input || !QTest::qWaitFor([&] { return input->pending() >= count; }, 10000))
        return read;
    // A read may return fewer bytes than chunkSize, so the loop goes by the total taken and not by
    // a number of reads.
    while (read.size() < count)
        read += input->read(chunkSize);
    return read;
}

} // namespace

// Runs the port against a pseudo-terminal pair: QtSerialPort opens the slave side as it would a
// serial device, while the test plays the device at the master side and looks at the line settings
// through line(). Port numbers reach their devices through the VELMORA_COM variables that init()
// sets before each row.
class TestQtSerialPort : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void opensAndClosesTheDevice_data();
    void opensAndClosesTheDevice();
    void openingAnOpenPortChangesNothing();
    void lineSettingsReachTheDevice_data();
    void lineSettingsReachTheDevice();
    void checkAcceptsWhatTheDeviceKeepsAndLeavesItAsItWas_data();
    void checkAcceptsWhatTheDeviceKeepsAndLeavesItAsItWas();
    void checkRefusesWhatTheDeviceDoesNotKeep_data();
    void checkRefusesWhatTheDeviceDoesNotKeep();
    void checkLeavesADeviceItCannotOpenToTheOpen();
    void refusesPortNumbersOutsideTheList_data();
    void refusesPortNumbersOutsideTheList();
    void deviceThatCannotBeOpenedFailsToOpen_data();
    void deviceThatCannotBeOpenedFailsToOpen();
    void portWithoutADeviceFailsToOpen();
    void closedPortAnswersAndRefuses();
    void bytesReachTheDeviceInOneWrite();
    void bytesFromTheDeviceAreReadInOrder_data();
    void bytesFromTheDeviceAreReadInOrder();
    void pendingCountsWhatTheSystemHolds();
    void readWaitsForBytesUntilInterrupted();
    void systemHoldsWhatIsNotTakenWithoutLoss();
    void closingDiscardsWhatWasNotTaken();
    void closingSendsWhatWasWritten();
    void reopenOpensTheSameDeviceWithTheSameSettings();
    void reopenWithoutAnEarlierOpenIsRefused();
    void secondOpenerIsRefused_data();
    void secondOpenerIsRefused();
    void deviceLockedByAnotherToolIsRefused();
    void destroyingReleasesThePort();
    void deviceGoingAwayWhileWritingClosesThePortOnce();
    void inputEndsWhenTheDeviceGoesAway();
    void reopenAfterTheDeviceWentAwayFails();
    void flowControlReachesTheDevice_data();
    void flowControlReachesTheDevice();
    void modemLinesRefusedByAPseudoTerminalLeaveThePortAsItWas();
    void controlsSetWhileClosedDoNotStopTheOpen();
    void breakNeedsAnOpenPort();

  private:
    // A new pair for each test row, so settings or unread bytes of one row cannot reach the next.
    // The ports are locals of the tests and are gone before cleanup() drops the pair.
    std::unique_ptr<PtyPair> m_pty;
};

void TestQtSerialPort::init() {
    // The port gives Qt nothing to complain about (reading a closed device, say).
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    // Has to come before the variables are set, since the slave's path is known once the pair
    // exists.
    m_pty = std::make_unique<PtyPair>();
    QVERIFY(m_pty->isOpen());
    // COM1 is the device that works and COM2 the one that cannot be opened. Tests that need
    // another path set COM3 themselves.
    qputenv("VELMORA_COM1", m_pty->slavePath().toLocal8Bit());
    qputenv("VELMORA_COM2", MissingDevice);
}

// Environment variables outlive a test, and a COM3 left behind would name the slave of a pair that
// no longer exists.
void TestQtSerialPort::cleanup() {
    for (const char* name : {"VELMORA_COM1", "VELMORA_COM2", "VELMORA_COM3", "VELMORA_COM16"})
        qunsetenv(name);
    m_pty.reset();
}

void TestQtSerialPort::opensAndClosesTheDevice_data() {
    QTest::addColumn<bool>("throughSymlink");
    QTest::newRow("by its path") << false;
    QTest::newRow("through a symlink") << true;
}

void TestQtSerialPort::opensAndClosesTheDevice() {
    QFETCH(bool, throughSymlink);
    qputenv("VELMORA_COM3",
            (throughSymlink ? m_pty->symlinkPath() : m_pty->slavePath()).toLocal8Bit());

    QtSerialPort port;
    QVERIFY(!port.isOpen());
    port.open(3, kStartUp);
    QVERIFY(port.isOpen());
    // A byte arriving at the master shows that the port opened this very device, also when the
    // path was a symlink.
    port.write("o");
    QCOMPARE(m_pty->readAtMaster(1, 10000), QByteArray("o"));
    port.close();
    QVERIFY(!port.isOpen());
    // Closing a closed port is allowed and does nothing.
    port.close();
    QVERIFY(!port.isOpen());
}

void TestQtSerialPort::openingAnOpenPortChangesNothing() {
    QtSerialPort port;
    // Rate and stop bits both differ from kStartUp, so if the second open touched the line, the
    // values read back below would show it.
    port.open(1, settingsOf(QStringLiteral("115200,N,8,2")));
    port.open(2, kStartUp); // the missing device is not even tried
    QVERIFY(port.isOpen());
    const std::optional<TtyLine> line = m_pty->line();
    QVERIFY(line);
    QCOMPARE(line->outputSpeed, 115200u);
    QVERIFY(line->twoStopBits);
    port.write("s");
    QCOMPARE(m_pty->readAtMaster(1, 10000), QByteArray("s"));
}

void TestQtSerialPort::lineSettingsReachTheDevice_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<uint>("baud");
    QTest::addColumn<bool>("twoStopBits");

    QTest::newRow("9600,N,8,1") << "9600,N,8,1" << 9600u << false;
    QTest::newRow("115200,N,8,2") << "115200,N,8,2" << 115200u << true;
    // Linux termios has no speed constant for 56000, 14400 or 250000, so these rates cannot be set
    // the way 9600 is.
    QTest::newRow("56000 is a custom rate") << "56000,N,8,1" << 56000u << false;
    QTest::newRow("14400 is a custom rate") << "14400,N,8,1" << 14400u << false;
    QTest::newRow("250000, a rate beyond the list") << "250000,N,8,1" << 250000u << false;
    // 50 and 4000000 are also the lowest and highest speeds that have a termios constant on Linux.
    QTest::newRow("the lowest rate") << "50,N,8,2" << 50u << true;
    QTest::newRow("the highest rate") << "4000000,N,8,1" << 4000000u << false;
    QTest::newRow("110,N,8,1") << "110,N,8,1" << 110u << false;
    // A pseudo-terminal drops parity; every parity still opens on it.
    QTest::newRow("mark parity") << "9600,M,8,1" << 9600u << false;
    QTest::newRow("space parity") << "19200,S,8,2" << 19200u << true;
    QTest::newRow("even parity") << "57600,E,8,1" << 57600u << false;
    QTest::newRow("odd parity") << "38400,O,8,2" << 38400u << true;
}

void TestQtSerialPort::lineSettingsReachTheDevice() {
    QFETCH(QString, settings);
    QFETCH(uint, baud);
    QFETCH(bool, twoStopBits);

    QtSerialPort port;
    port.open(1, settingsOf(settings));
    const std::optional<TtyLine> line = m_pty->line();
    QVERIFY(line);
    // A terminal keeps its input and output speeds apart, so both are compared.
    QCOMPARE(line->inputSpeed, baud);
    QCOMPARE(line->outputSpeed, baud);
    QCOMPARE(line->twoStopBits, twoStopBits);
}

void TestQtSerialPort::checkAcceptsWhatTheDeviceKeepsAndLeavesItAsItWas_data() {
    QTest::addColumn<QString>("settings");
    QTest::newRow("9600,N,8,1") << "9600,N,8,1";
    QTest::newRow("2 stop bits and a custom rate") << "56000,N,8,2";
    QTest::newRow("parity, which a pseudo-terminal drops") << "9600,E,8,1";
}

void TestQtSerialPort::checkAcceptsWhatTheDeviceKeepsAndLeavesItAsItWas() {
    QFETCH(QString, settings);

    // The line as it is before anything opens it through QtSerialPort; the check may change it
    // while it probes but has to put it back.
    const std::optional<TtyLine> before = m_pty->line();
    QVERIFY(before);
    QtSerialPort port;
    // An empty text from errorOf stands for no error.
    QCOMPARE(errorOf([&] { port.checkSettings(1, settingsOf(settings)); }), QString());
    QVERIFY(!port.isOpen());
    const std::optional<TtyLine> after = m_pty->line();
    QVERIFY(after);
    QCOMPARE(after->outputSpeed, before->outputSpeed);
    QCOMPARE(after->twoStopBits, before->twoStopBits);

    // The probe let go of the device.
    port.open(1, settingsOf(settings));
    QVERIFY(port.isOpen());
}

void TestQtSerialPort::checkRefusesWhatTheDeviceDoesNotKeep_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("refused");
    // A Linux pseudo-terminal forces 8 data bits, whatever is asked for. That makes it a device
    // which does not keep a setting, without any special hardware.
    QTest::newRow("7 data bits") << "9600,N,7,1"
                                 << "7 data bits";
    // Parity is dropped as well, but the message names just the data bits: lost parity is
    // accepted, as the rows of the accepting test show.
    QTest::newRow("6 data bits, even parity") << "9600,E,6,1"
                                              << "6 data bits";
    QTest::newRow("5 data bits, 2 stop bits") << "300,N,5,2"
                                              << "5 data bits";
}

void TestQtSerialPort::checkRefusesWhatTheDeviceDoesNotKeep() {
    QFETCH(QString, settings);
    QFETCH(QString, refused);

    QtSerialPort port;
    // The two-argument arg() fills both places in one pass, so a percent sign in the path could
    // not be taken for a place marker.
    QCOMPARE(errorOf([&] { port.checkSettings(1, settingsOf(settings)); }),
             QStringLiteral("COM1 (%1): the device refuses %2").arg(m_pty->slavePath(), refused));
    QVERIFY(!port.isOpen());

    // The device is left free and as it was: settings it keeps open it.
    port.open(1, settingsOf(QStringLiteral("115200,N,8,2")));
    const std::optional<TtyLine> line = m_pty->line();
    QVERIFY(line);
    QCOMPARE(line->outputSpeed, 115200u);
    QVERIFY(line->twoStopBits);
}

void TestQtSerialPort::checkLeavesADeviceItCannotOpenToTheOpen() {
    const LineSettings sevenBits = settingsOf(QStringLiteral("9600,N,7,1"));
    QtSerialPort port;
    {
        // The inner block matters: its end destroys the holder and frees the device for the opens
        // below.
        QtSerialPort holder; // the device is busy during the check
        holder.open(1, kStartUp);
        // The device would refuse 7 data bits, yet the check reports nothing, because it could not
        // open the device to find out.
        QCOMPARE(errorOf([&] { port.checkSettings(1, sevenBits); }), QString());
    }
    // A missing device is not probed either.
    QCOMPARE(errorOf([&] { port.checkSettings(2, sevenBits); }), QString());

    // The same settings now fail at the open, with the text the check gives when it can reach the
    // device.
    QCOMPARE(errorOf([&] { port.open(1, sevenBits); }),
             QStringLiteral("COM1 (%1): the device refuses 7 data bits").arg(m_pty->slavePath()));
    QVERIFY(!port.isOpen());
    // The refused open let go of the device.
    port.open(1, kStartUp);
    QVERIFY(port.isOpen());
}

void TestQtSerialPort::refusesPortNumbersOutsideTheList_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("0, no item selected") << 0;
    QTest::newRow("17") << 17;
    QTest::newRow("negative") << -1;
}

void TestQtSerialPort::refusesPortNumbersOutsideTheList() {
    QFETCH(int, number);

    QtSerialPort port;
    // The number is refused before a device is looked for, so the text names neither a port nor a
    // path.
    QCOMPARE(errorOf([&] { port.open(number, kStartUp); }), QStringLiteral("Invalid port number"));
    QVERIFY(!port.isOpen());
    // No device stands behind such a number: there is nothing to check.
    QCOMPARE(errorOf([&] { port.checkSettings(number, kStartUp); }), QString());
}

void TestQtSerialPort::deviceThatCannotBeOpenedFailsToOpen_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing") << MissingDevice << "no such device";
    // /dev/null exists and can be opened but is no terminal, so it needs a reason of its own.
    QTest::newRow("not a terminal") << "/dev/null"
                                    << "not a serial device";
}

void TestQtSerialPort::deviceThatCannotBeOpenedFailsToOpen() {
    QFETCH(QString, path);
    QFETCH(QString, why);
    qputenv("VELMORA_COM3", path.toLocal8Bit());

    QtSerialPort port;
    QCOMPARE(errorOf([&] { port.open(3, kStartUp); }),
             QStringLiteral("COM3 (%1): %2").arg(path, why));
    QVERIFY(!port.isOpen());
}

void TestQtSerialPort::portWithoutADeviceFailsToOpen() {
    // Present devices fill the ports from COM1 up. With 16 or more of them COM16 would have a
    // device, and the error expected below could not occur.
    if (presentSerialDevices().size() >= kLastComPort)
        QSKIP("this machine has a device for every port");
    QtSerialPort port;
    QCOMPARE(errorOf([&] { port.open(kLastComPort, kStartUp); }),
             QStringLiteral("COM16: no serial device for this port"));
    QVERIFY(!port.isOpen());
}

void TestQtSerialPort::closedPortAnswersAndRefuses() {
    QtSerialPort port;
    QVERIFY(!port.input());
    QCOMPARE(errorOf([&] { port.write("A"); }), kNotOpen);

    // After an open and a close, the input of that open is over.
    port.open(1, kStartUp);
    // The shared pointer keeps the input usable after the close, as for a reader thread that still
    // holds it.
    const std::shared_ptr<PortInput> input = port.input();
    QVERIFY(input);
    port.close();
    QVERIFY(!port.input());
    QCOMPARE(errorOf([&] { port.write("A"); }), kNotOpen);
    // A read on the input of a finished open returns empty at once; it neither waits nor throws.
    QCOMPARE(input->read(1), QByteArray());
}

void TestQtSerialPort::bytesReachTheDeviceInOneWrite() {
    QtSerialPort port;
    port.open(1, kStartUp);
    // 2048 bytes: all 256 values, eight times over.
    const QByteArray bytes = everyByte().repeated(8);
    port.write(bytes);
    port.write(QByteArrayView()); // nothing to hand over is no failure
    QCOMPARE(m_pty->readAtMaster(bytes.size(), 10000), bytes);
}

void TestQtSerialPort::bytesFromTheDeviceAreReadInOrder_data() {
    QTest::addColumn<qint64>("chunkSize");
    QTest::newRow("one byte a call") << qint64(1);
    QTest::newRow("7 bytes a call") << qint64(7);
    QTest::newRow("everything at once") << qint64(4096);
}

void TestQtSerialPort::bytesFromTheDeviceAreReadInOrder() {
    QFETCH(qint64, chunkSize);

    QtSerialPort port;
    port.open(1, kStartUp);
    const std::shared_ptr<PortInput> input = port.input();
    const QByteArray bytes = everyByte();
    QCOMPARE(m_pty->writeAtMaster(bytes), bytes.size());

    // Waits until all 256 bytes are there, since the loop below takes pending() == 0 for the end
    // and checks the size of each chunk.
    QTRY_COMPARE(input->pending(), bytes.size());
    QByteArray read;
    while (input->pending() > 0) {
        const QByteArray chunk = input->read(chunkSize);
        // A read gives a full chunk as long as enough bytes wait, then the rest: with 7 bytes a
        // call, 36 reads take 252 bytes and the last takes 4.
        QCOMPARE(chunk.size(), std::min<qint64>(chunkSize, bytes.size() - read.size()));
        read += chunk;
    }
    QCOMPARE(read, bytes);
}

// No event loop is needed: the count asks the system what it holds.
void TestQtSerialPort::pendingCountsWhatTheSystemHolds() {
    QtSerialPort port;
    port.open(1, kStartUp);
    const std::shared_ptr<PortInput> input = port.input();
    QCOMPARE(input->pending(), 0);
    QCOMPARE(m_pty->writeAtMaster("hello"), 5);
    // QTRY_COMPARE would run the event loop while it waits and so hide a count that depends on it.
    // This loop just yields the thread.
    const QDeadlineTimer deadline(10000);
    while (input->pending() < 5 && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    QCOMPARE(input->pending(), 5);
    QCOMPARE(input->read(5), QByteArray("hello"));
}

void TestQtSerialPort::readWaitsForBytesUntilInterrupted() {
    QtSerialPort port;
    port.open(1, kStartUp);
    const std::shared_ptr<PortInput> input = port.input();
    QByteArray first;
    // The read may begin before or after the byte is written; both orders must give "Z". It asks
    // for 10 bytes but returns with the one that came.
    std::thread reader([&] { first = input->read(10); });
    QCOMPARE(m_pty->writeAtMaster("Z"), 1);
    // The join comes before first is looked at, as the other thread writes it.
    reader.join();
    QCOMPARE(first, QByteArray("Z"));

    // A read that waits ends with nothing once interrupted, and so does every later one.
    QByteArray second("unset");
    std::thread waiting([&] { second = input->read(10); });
    // The interrupt may come before the thread has reached its read. The read still ends, because
    // an interruption lasts.
    input->interrupt();
    waiting.join();
    QCOMPARE(second, QByteArray());
    // Even with a byte waiting, an interrupted input gives nothing.
    QCOMPARE(m_pty->writeAtMaster("Y"), 1);
    QCOMPARE(input->read(10), QByteArray());
}

void TestQtSerialPort::systemHoldsWhatIsNotTakenWithoutLoss() {
    QtSerialPort port;
    port.open(1, kStartUp);
    const QByteArray bytes = everyByte().repeated(12); // 3072 bytes
    QCOMPARE(m_pty->writeAtMaster(bytes), bytes.size());
    // The 3072 bytes come as six reads of 500 and one of 72.
    QCOMPARE(readInChunks(port, bytes.size(), 500), bytes);
}

void TestQtSerialPort::closingDiscardsWhatWasNotTaken() {
    QtSerialPort port;
    port.open(1, kStartUp);
    QCOMPARE(m_pty->writeAtMaster("abc"), 3);
    // The bytes must have arrived before the close, or there would be nothing for it to discard.
    QTRY_COMPARE(port.input()->pending(), 3);
    port.close();
    QVERIFY(!port.input());

    port.open(1, kStartUp);
    QCOMPARE(m_pty->writeAtMaster("d"), 1);
    // Up to 10 bytes are asked for, so a leftover "abc" would show up in the result.
    QCOMPARE(readInChunks(port, 1, 10), QByteArray("d"));
}

// Bytes written just before a close, with no event loop between, still reach the device.
void TestQtSerialPort::closingSendsWhatWasWritten() {
    QtSerialPort port;
    port.open(1, kStartUp);
    // 3008 bytes in all. The eight at the end differ from the rest, so a lost tail shows in the
    // comparison.
    const QByteArray last = QByteArray(3000, 'x') + "\x18\x18\x18\x18\x18\x18\x18\x18";
    port.write(last);
    port.close();
    QCOMPARE(m_pty->readAtMaster(last.size(), 10000), last);
}

void TestQtSerialPort::reopenOpensTheSameDeviceWithTheSameSettings() {
    QtSerialPort port;
    // A custom rate and 2 stop bits: falling back to the start-up settings would show in the line
    // read below.
    port.open(1, settingsOf(QStringLiteral("56000,N,8,2")));
    QCOMPARE(m_pty->writeAtMaster("old"), 3);
    QTRY_COMPARE(port.input()->pending(), 3);
    // The port number now names another device; reopening keeps to the one that is open.
    qputenv("VELMORA_COM1", MissingDevice);

    // Called on a port that is still open. It acts as a close and an open in one, so the waiting
    // "old" is discarded.
    port.reopen();
    QVERIFY(port.isOpen());
    QCOMPARE(port.input()->pending(), 0);
    const std::optional<TtyLine> line = m_pty->line();
    QVERIFY(line);
    QCOMPARE(line->outputSpeed, 56000u);
    QVERIFY(line->twoStopBits);
    port.write("out");
    QCOMPARE(m_pty->readAtMaster(3, 10000), QByteArray("out"));
    QCOMPARE(m_pty->writeAtMaster("in"), 2);
    QCOMPARE(readInChunks(port, 2, 2), QByteArray("in"));
}

void TestQtSerialPort::reopenWithoutAnEarlierOpenIsRefused() {
    QtSerialPort port;
    QCOMPARE(errorOf([&] { port.reopen(); }), kNotOpen);
    QVERIFY(!port.isOpen());
}

void TestQtSerialPort::secondOpenerIsRefused_data() {
    QTest::addColumn<bool>("throughSymlink");
    QTest::newRow("same path") << false;
    QTest::newRow("through a symlink") << true;
}

void TestQtSerialPort::secondOpenerIsRefused() {
    QFETCH(bool, throughSymlink);
    // With the symlink the two ports know the device by different paths, so the refusal has to
    // come from the device itself.
    const QString path = throughSymlink ? m_pty->symlinkPath() : m_pty->slavePath();
    qputenv("VELMORA_COM3", path.toLocal8Bit());

    QtSerialPort first;
    first.open(1, settingsOf(QStringLiteral("115200,N,8,2")));

    QtSerialPort second;
    // Busy: nothing to probe, so the check passes and the holder's line is not touched.
    second.checkSettings(3, kStartUp);
    // The message shows the path as COM3 names it, not what a symlink leads to.
    QCOMPARE(errorOf([&] { second.open(3, kStartUp); }),
             QStringLiteral("COM3 (%1): in use by another program").arg(path));
    QVERIFY(!second.isOpen());

    // The holder still has its own rate and stop bits: the refused open did not apply 9600 and 1
    // stop bit.
    const std::optional<TtyLine> line = m_pty->line();
    QVERIFY(line);
    QCOMPARE(line->outputSpeed, 115200u);
    QVERIFY(line->twoStopBits);
    first.write("k");
    QCOMPARE(m_pty->readAtMaster(1, 10000), QByteArray("k"));

    // Once the holder lets go, the device is free.
    first.close();
    second.open(3, kStartUp);
    QVERIFY(second.isOpen());
}

void TestQtSerialPort::deviceLockedByAnotherToolIsRefused() {
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    const int fd = ::open(m_pty->slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    // A flock lock belongs to the open file and not to the process, so it also stands against an
    // open made from this same process. LOCK_NB returns at once where it would otherwise wait.
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);

    QtSerialPort port;
    // The error is kept and the descriptor closed before anything is compared, because a failing
    // QCOMPARE returns from the function and would leave the lock held.
    const QString error = errorOf([&] { port.open(1, kStartUp); });
    ::close(fd);
    QCOMPARE(error, QStringLiteral("COM1 (%1): in use by another program").arg(m_pty->slavePath()));
    QVERIFY(!port.isOpen());
}

void TestQtSerialPort::destroyingReleasesThePort() {
    {
        // No close() here: the destructor at the end of the block has to let go of the device.
        QtSerialPort port;
        port.open(1, kStartUp);
    }
    QtSerialPort next;
    next.open(1, kStartUp);
    QVERIFY(next.isOpen());
}

void TestQtSerialPort::deviceGoingAwayWhileWritingClosesThePortOnce() {
    QtSerialPort port;
    // Set up before the device goes away, as a spy records just what is emitted after it is made.
    QSignalSpy failed(&port, &SerialPort::failed);
    port.open(1, kStartUp);
    // Closing the master hangs up the slave, much as pulling out an adapter would.
    m_pty->closeMaster();
    // The write itself does not throw. The loss is reported later through failed, while
    // QTRY_VERIFY runs the event loop.
    port.write("w");

    QTRY_VERIFY(!port.isOpen());
    QTRY_COMPARE(failed.count(), 1);
    const SerialError& error = recordedError(failed.at(0).at(0));
    QCOMPARE(error.code(), SerialErrorCode::DeviceGone);
    QCOMPARE(QString::fromUtf8(error.what()),
             QStringLiteral("COM1 (%1): the device went away").arg(m_pty->slavePath()));
    // Nothing repeats while the program runs on, and the port stays closed.
    QVERIFY(!failed.wait(300));
    QVERIFY(!port.isOpen());
    QVERIFY(!port.input());
    QCOMPARE(errorOf([&] { port.write("x"); }), kNotOpen);
}

// The input's reader learns that the device went away; closing the port is its user's turn.
void TestQtSerialPort::inputEndsWhenTheDeviceGoesAway() {
    QtSerialPort port;
    port.open(1, kStartUp);
    const std::shared_ptr<PortInput> input = port.input();
    m_pty->closeMaster();
    // Starts with another code, so DeviceGone can come from nothing but the exception.
    SerialErrorCode code = SerialErrorCode::Other;
    const QString error = errorOf([&] {
        try {
            // The inner catch keeps the code and throws the same exception on, so that errorOf
            // still gets its text.
            input->read(16);
        } catch (const SerialError& e) {
            code = e.code();
            throw;
        }
    });
    QCOMPARE(error, QStringLiteral("COM1 (%1): the device went away").arg(m_pty->slavePath()));
    QCOMPARE(code, SerialErrorCode::DeviceGone);
}

void TestQtSerialPort::reopenAfterTheDeviceWentAwayFails() {
    QtSerialPort port;
    port.open(1, kStartUp);
    const QString path = m_pty->slavePath();
    m_pty->closeMaster();
    // Closing after the device has gone must not throw either.
    port.close();

    // The slave's path went with its master, so reopening reports what any missing device would.
    QCOMPARE(errorOf([&] { port.reopen(); }),
             QStringLiteral("COM1 (%1): no such device").arg(path));
    QVERIFY(!port.isOpen());
}

void TestQtSerialPort::flowControlReachesTheDevice_data() {
    QTest::addColumn<bool>("whileOpen"); // set on the open port, or before the open
    QTest::newRow("set while open") << true;
    QTest::newRow("set before the open") << false;
}

void TestQtSerialPort::flowControlReachesTheDevice() {
    QFETCH(bool, whileOpen);
    QtSerialPort port;
    if (whileOpen)
        port.open(1, kStartUp);
    // The first two values are DTR and RTS. They stay raised, because a pseudo-terminal refuses to
    // have either changed.
    port.setLineControls({true, true, FlowControl::RtsCts});
    // In the row that is already open this does nothing; in the other it applies the controls kept
    // from before. From here on both rows expect the same.
    port.open(1, kStartUp);
    std::optional<TtyLine> line = m_pty->line();
    QVERIFY(line);
    QVERIFY(line->rtsCts);
    QVERIFY(!line->xonXoff);

    // Changing from one kind to the other must also switch the first one off.
    port.setLineControls({true, true, FlowControl::XonXoff});
    line = m_pty->line();
    QVERIFY(line);
    QVERIFY(!line->rtsCts);
    QVERIFY(line->xonXoff);

    // Default controls mean no flow control, so both flags must be clear.
    port.setLineControls({});
    line = m_pty->line();
    QVERIFY(line);
    QVERIFY(!line->rtsCts);
    QVERIFY(!line->xonXoff);
    QCOMPARE(port.lineControls(), LineControls{});
}

// A pseudo-terminal has no modem lines: setting DTR or RTS, or reading the input lines, is
// refused with the reason, and the port stays open with the controls it had.
void TestQtSerialPort::modemLinesRefusedByAPseudoTerminalLeaveThePortAsItWas() {
    QtSerialPort port;
    port.open(1, kStartUp);
    // The words in brackets are the system's own text for ENOTTY, the error of a request the
    // device does not know.
    const QString refusal =
        QStringLiteral("COM1 (%1): the device refuses %2 (Inappropriate ioctl for device)");
    QCOMPARE(errorOf([&] {
                 port.setLineControls({false, true, FlowControl::None});
             }),
             refusal.arg(m_pty->slavePath(), "DTR"));
    // Flow control and RTS together: the flow control it took is put back.
    QCOMPARE(errorOf([&] {
                 // The flow control alone would be accepted; lowering RTS is what fails. The call
                 // succeeds or fails as a whole.
                 port.setLineControls({true, false, FlowControl::XonXoff});
             }),
             refusal.arg(m_pty->slavePath(), "RTS"));
    QCOMPARE(errorOf([&] { (void)port.modemLines(); }),
             refusal.arg(m_pty->slavePath(), "its modem lines"));
    // The port reports the controls it had, not those that were refused.
    QCOMPARE(port.lineControls(), LineControls{});
    const std::optional<TtyLine> line = m_pty->line();
    QVERIFY(line);
    QVERIFY(!line->xonXoff);

    QVERIFY(port.isOpen());
    port.write("still");
    QCOMPARE(m_pty->readAtMaster(5, 10000), QByteArray("still"));
}

// Lines kept for the next open that the device has not: the open goes on without them.
void TestQtSerialPort::controlsSetWhileClosedDoNotStopTheOpen() {
    QtSerialPort port;
    const LineControls lowered{false, false, FlowControl::None};
    port.setLineControls(lowered);
    port.open(1, kStartUp);
    QVERIFY(port.isOpen());
    // The port still reports what was asked for, although this device could not take it.
    QCOMPARE(port.lineControls(), lowered);
    QCOMPARE(m_pty->writeAtMaster("in"), 2);
    QCOMPARE(readInChunks(port, 2, 2), QByteArray("in"));
}

void TestQtSerialPort::breakNeedsAnOpenPort() {
    QtSerialPort port;
    QCOMPARE(errorOf([&] { port.sendBreak(); }), kNotOpen);
    port.open(1, kStartUp);
    // Bytes written right after the break must not be lost.
    port.sendBreak();
    port.write("after");
    QCOMPARE(m_pty->readAtMaster(5, 10000), QByteArray("after"));
    port.close(); // during the break
    // An unfinished break must not carry over: the next open sends as usual.
    port.open(1, kStartUp);
    port.write("again");
    QCOMPARE(m_pty->readAtMaster(5, 10000), QByteArray("again"));
}

// Creates a QCoreApplication and no GUI. The QTRY macros and signal spies in these tests need its
// event loop.
QTEST_GUILESS_MAIN(TestQtSerialPort)
#include "tst_qt_serial_port.moc"
