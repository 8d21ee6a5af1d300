#include "serial/qt_serial_control.h"
#include "support/pty_pair.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The message of the SerialError that call raises; a null text when it raises none.
template <typename Call> QString errorOf(Call&& call) {
    try {
        call();
    } catch (const SerialError& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

const char* const MissingDevice = "/nonexistent/velmora-device";

} // namespace

class TestQtSerialControl : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void opensAndClosesThePort();
    void lineSettingsReachTheDevice_data();
    void lineSettingsReachTheDevice();
    void refusedSettingsKeepThePreviousOnes_data();
    void refusedSettingsKeepThePreviousOnes();
    void settingsNotKeptRefuseTheOpenWhenTheyCouldNotBeTried();
    void settingsAndPortNumberOnlyWhileClosed();
    void acceptsStartUpProgrammingWhileClosed();
    void refusesNonsenseValues_data();
    void refusesNonsenseValues();
    void refusesPortNumbersOutsideTheList_data();
    void refusesPortNumbersOutsideTheList();
    void missingDeviceFailsToOpen();
    void closedPortAnswersAndRefuses();
    void bytesReachTheDevice();
    void bytesFromTheDeviceRaiseCommAndAreReadInOrder();
    void inBufferCountFetchesWithoutTheEventLoop();
    void waitForInputWaitsForAByte();
    void inBufferSizeCapsWhatWaitsWithoutLoss();
    void inBufferCountZeroEmptiesTheInput();
    void secondOpenerIsRefused_data();
    void secondOpenerIsRefused();
    void deviceLockedByAnotherToolIsRefused();
    void destroyingReleasesThePort();
    void deviceGoingAwayClosesThePortOnce_data();
    void deviceGoingAwayClosesThePortOnce();

  private:
    std::unique_ptr<PtyPair> m_pty;
};

void TestQtSerialControl::init() {
    m_pty = std::make_unique<PtyPair>();
    QVERIFY(m_pty->isOpen());
    qputenv("VELMORA_COM1", m_pty->slavePath().toLocal8Bit());
    qputenv("VELMORA_COM2", MissingDevice);
}

void TestQtSerialControl::cleanup() {
    for (const char* name : {"VELMORA_COM1", "VELMORA_COM2", "VELMORA_COM3"})
        qunsetenv(name);
    m_pty.reset();
}

void TestQtSerialControl::opensAndClosesThePort() {
    QtSerialControl control;
    QVERIFY(!control.portOpen());
    control.setPortOpen(true);
    QVERIFY(control.portOpen());
    control.setPortOpen(true); // already open: stays open
    QVERIFY(control.portOpen());
    control.setPortOpen(false);
    QVERIFY(!control.portOpen());
    control.setPortOpen(false);
    QVERIFY(!control.portOpen());
}

void TestQtSerialControl::lineSettingsReachTheDevice_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<uint>("baud");
    QTest::addColumn<bool>("twoStopBits");

    QTest::newRow("9600,N,8,1") << "9600,N,8,1" << 9600u << false;
    QTest::newRow("115200,N,8,2") << "115200,N,8,2" << 115200u << true;
    QTest::newRow("56000 is a custom rate") << "56000,N,8,1" << 56000u << false;
    QTest::newRow("14400 is a custom rate") << "14400,N,8,1" << 14400u << false;
    QTest::newRow("110,N,8,1") << "110,N,8,1" << 110u << false;
    // A pseudo-terminal drops parity; every parity still opens on it.
    QTest::newRow("mark parity") << "9600,M,8,1" << 9600u << false;
    QTest::newRow("space parity") << "19200,S,8,2" << 19200u << true;
    QTest::newRow("even parity") << "57600,E,8,1" << 57600u << false;
}

void TestQtSerialControl::lineSettingsReachTheDevice() {
    QFETCH(QString, settings);
    QFETCH(uint, baud);
    QFETCH(bool, twoStopBits);

    QtSerialControl control;
    control.setSettings(settings);
    QCOMPARE(control.lineSettings(), *parseLineSettings(settings).settings);
    control.setPortOpen(true);
    const std::optional<TtyLine> line = m_pty->line();
    QVERIFY(line);
    QCOMPARE(line->inputSpeed, baud);
    QCOMPARE(line->outputSpeed, baud);
    QCOMPARE(line->twoStopBits, twoStopBits);
}

void TestQtSerialControl::refusedSettingsKeepThePreviousOnes_data() {
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("reason");

    QTest::newRow("7 data bits, not kept by the device")
        << "9600,N,7,1"
        << "COM1 (%1): the device refuses 7 data bits";
    QTest::newRow("5 data bits, not kept by the device") << "9600,N,5,1"
                                                         << "the device refuses 5 data bits";
    QTest::newRow("empty baud") << ",N,8,1"
                                << "baud rate is missing";
    QTest::newRow("empty parity") << "9600,,8,1"
                                  << "parity is missing";
    QTest::newRow("unknown parity") << "9600,X,8,1"
                                    << "Parity \"X\"";
    QTest::newRow("1.5 stop bits") << "9600,N,8,1.5"
                                   << "Stop bits \"1.5\"";
}

void TestQtSerialControl::refusedSettingsKeepThePreviousOnes() {
    QFETCH(QString, refused);
    QFETCH(QString, reason);
    reason.replace(QStringLiteral("%1"), m_pty->slavePath());

    QtSerialControl control;
    control.setSettings(QStringLiteral("115200,N,8,2"));
    const QString error = errorOf([&] { control.setSettings(refused); });
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(control.lineSettings(), *parseLineSettings(QStringLiteral("115200,N,8,2")).settings);

    control.setPortOpen(true);
    const std::optional<TtyLine> line = m_pty->line();
    QVERIFY(line);
    QCOMPARE(line->outputSpeed, 115200u);
    QVERIFY(line->twoStopBits);
}

void TestQtSerialControl::settingsNotKeptRefuseTheOpenWhenTheyCouldNotBeTried() {
    QtSerialControl control;
    {
        QtSerialControl holder; // the device is busy while the settings are written
        holder.setPortOpen(true);
        control.setSettings(QStringLiteral("9600,N,7,1"));
    }
    QCOMPARE(control.lineSettings().dataBits, 7);
    const QString error = errorOf([&] { control.setPortOpen(true); });
    QVERIFY2(error.contains(QStringLiteral("the device refuses 7 data bits")), qPrintable(error));
    QVERIFY(!control.portOpen());
}

void TestQtSerialControl::settingsAndPortNumberOnlyWhileClosed() {
    QtSerialControl control;
    control.setPortOpen(true);
    QCOMPARE(errorOf([&] { control.setSettings(QStringLiteral("115200,N,8,1")); }),
             QStringLiteral("Operation not valid while the port is open"));
    QCOMPARE(errorOf([&] { control.setCommPort(2); }),
             QStringLiteral("Operation not valid while the port is open"));
    QCOMPARE(control.lineSettings().baudRate, 9600);
    QVERIFY(control.portOpen());
}

void TestQtSerialControl::acceptsStartUpProgrammingWhileClosed() {
    QtSerialControl control;
    control.setInputLen(1);
    control.setInBufferSize(2048);
    control.setInBufferCount(0);
    control.setOutBufferSize(512);
    control.setOutBufferCount(0);
    control.setCommPort(1);
    control.setInputMode(1);
    control.setRThreshold(1);
    control.setSThreshold(0);
    control.setInBufferCount(0);
    control.setOutBufferCount(0);
    QVERIFY(!control.portOpen());
    control.setSettings(QStringLiteral("9600,N,8,1"));
    control.setPortOpen(true);
    QVERIFY(control.portOpen());
}

void TestQtSerialControl::refusesNonsenseValues_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("value");

    QTest::newRow("negative InputLen") << "InputLen" << -1;
    QTest::newRow("zero InBufferSize") << "InBufferSize" << 0;
    QTest::newRow("negative InBufferSize") << "InBufferSize" << -2048;
    QTest::newRow("zero OutBufferSize") << "OutBufferSize" << 0;
    QTest::newRow("InputMode 2") << "InputMode" << 2;
    QTest::newRow("negative RThreshold") << "RThreshold" << -1;
    QTest::newRow("negative SThreshold") << "SThreshold" << -1;
    QTest::newRow("InBufferCount other than 0") << "InBufferCount" << 5;
    QTest::newRow("OutBufferCount other than 0") << "OutBufferCount" << 3;
}

void TestQtSerialControl::refusesNonsenseValues() {
    QFETCH(QString, property);
    QFETCH(int, value);

    QtSerialControl control;
    const auto v = static_cast<int16_t>(value);
    const QHash<QString, std::function<void()>> writes{
        {"InputLen", [&] { control.setInputLen(v); }},
        {"InBufferSize", [&] { control.setInBufferSize(v); }},
        {"OutBufferSize", [&] { control.setOutBufferSize(v); }},
        {"InputMode", [&] { control.setInputMode(value); }},
        {"RThreshold", [&] { control.setRThreshold(v); }},
        {"SThreshold", [&] { control.setSThreshold(v); }},
        {"InBufferCount", [&] { control.setInBufferCount(v); }},
        {"OutBufferCount", [&] { control.setOutBufferCount(v); }},
    };
    QVERIFY(writes.contains(property));
    QCOMPARE(errorOf(writes[property]), QStringLiteral("Invalid property value: %1").arg(value));
}

void TestQtSerialControl::refusesPortNumbersOutsideTheList_data() {
    QTest::addColumn<int>("port");
    QTest::newRow("0, no item selected") << 0;
    QTest::newRow("17") << 17;
    QTest::newRow("negative") << -1;
}

void TestQtSerialControl::refusesPortNumbersOutsideTheList() {
    QFETCH(int, port);

    QtSerialControl control;
    QCOMPARE(errorOf([&] { control.setCommPort(static_cast<int16_t>(port)); }),
             QStringLiteral("Invalid port number"));
    control.setPortOpen(true); // still port 1
    QVERIFY(control.portOpen());
}

void TestQtSerialControl::missingDeviceFailsToOpen() {
    QtSerialControl control;
    control.setCommPort(2);
    control.setSettings(QStringLiteral("19200,N,8,1")); // nothing to probe: accepted
    const QString error = errorOf([&] { control.setPortOpen(true); });
    QVERIFY2(error.startsWith(QStringLiteral("COM2 (%1)").arg(MissingDevice)), qPrintable(error));
    QVERIFY2(error.contains("no such device"), qPrintable(error));
    QVERIFY(!control.portOpen());
}

void TestQtSerialControl::closedPortAnswersAndRefuses() {
    QtSerialControl control;
    QCOMPARE(control.inBufferCount(), int16_t(0));
    QVERIFY(!control.waitForInput(0));
    const QString notOpen = QStringLiteral("Operation valid only when the port is open");
    QCOMPARE(errorOf([&] { control.ReadOneByte(); }), notOpen);
    QCOMPARE(errorOf([&] { control.SendOneByte(0x41); }), notOpen);
    control.setInBufferCount(0);
    control.setOutBufferCount(0);

    // Bytes the device sends while the port is closed are not counted.
    QCOMPARE(m_pty->writeAtMaster("abc"), 3);
    QCOMPARE(control.inBufferCount(), int16_t(0));
}

void TestQtSerialControl::bytesReachTheDevice() {
    QtSerialControl control;
    control.setPortOpen(true);
    const QByteArray bytes("A\x00\xff\r\n\x80", 6);
    for (char c : bytes)
        control.SendOneByte(static_cast<uint8_t>(c));
    QCOMPARE(m_pty->readAtMaster(bytes.size(), 10000), bytes);
}

void TestQtSerialControl::bytesFromTheDeviceRaiseCommAndAreReadInOrder() {
    QtSerialControl control;
    QSignalSpy comm(&control, &SerialControl::comm);
    control.setPortOpen(true);
    const QByteArray bytes("x\x00\xb7\xa2\n", 5);
    QCOMPARE(m_pty->writeAtMaster(bytes), bytes.size());

    QTRY_VERIFY(comm.count() > 0);
    QTRY_COMPARE(control.inBufferCount(), int16_t(bytes.size()));
    QByteArray read;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        read.append(static_cast<char>(control.ReadOneByte()));
    QCOMPARE(read, bytes);
    QCOMPARE(control.inBufferCount(), int16_t(0));
    QCOMPARE(control.ReadOneByte(), uint8_t(0));
}

void TestQtSerialControl::inBufferCountFetchesWithoutTheEventLoop() {
    QtSerialControl control;
    QSignalSpy comm(&control, &SerialControl::comm);
    control.setPortOpen(true);
    QCOMPARE(m_pty->writeAtMaster("hello"), 5);

    // No event is processed here: the count itself fetches what the system holds.
    const QDeadlineTimer deadline(10000);
    while (control.inBufferCount() < 5 && !deadline.hasExpired())
        QThread::msleep(1);
    QCOMPARE(control.inBufferCount(), int16_t(5));
    // The communications event was not raised inside the call; it comes through the loop.
    QCOMPARE(comm.count(), 0);
    QTRY_VERIFY(comm.count() > 0);
    QCOMPARE(control.ReadOneByte(), uint8_t('h'));
}

void TestQtSerialControl::waitForInputWaitsForAByte() {
    QtSerialControl control;
    control.setPortOpen(true);
    QVERIFY(!control.waitForInput(1)); // nothing comes
    QCOMPARE(m_pty->writeAtMaster("Z"), 1);
    QVERIFY(control.waitForInput(10000));
    QVERIFY(control.waitForInput(0)); // the byte still waits
    QCOMPARE(control.ReadOneByte(), uint8_t('Z'));
}

void TestQtSerialControl::inBufferSizeCapsWhatWaitsWithoutLoss() {
    QtSerialControl control;
    control.setInBufferSize(16);
    control.setPortOpen(true);
    QByteArray bytes;
    for (int i = 0; i < 100; ++i)
        bytes.append(static_cast<char>(i));
    QCOMPARE(m_pty->writeAtMaster(bytes), bytes.size());

    QTRY_COMPARE(control.inBufferCount(), int16_t(16));
    QByteArray read;
    while (read.size() < bytes.size() && control.waitForInput(10000))
        read.append(static_cast<char>(control.ReadOneByte()));
    QCOMPARE(read, bytes);
}

void TestQtSerialControl::inBufferCountZeroEmptiesTheInput() {
    QtSerialControl control;
    control.setPortOpen(true);
    QCOMPARE(m_pty->writeAtMaster("abc"), 3);
    QTRY_COMPARE(control.inBufferCount(), int16_t(3));
    control.setInBufferCount(0);
    QCOMPARE(control.inBufferCount(), int16_t(0));
    QCOMPARE(m_pty->writeAtMaster("d"), 1);
    QVERIFY(control.waitForInput(10000));
    QCOMPARE(control.ReadOneByte(), uint8_t('d'));
}

void TestQtSerialControl::secondOpenerIsRefused_data() {
    QTest::addColumn<bool>("throughSymlink");
    QTest::newRow("same path") << false;
    QTest::newRow("through a symlink") << true;
}

void TestQtSerialControl::secondOpenerIsRefused() {
    QFETCH(bool, throughSymlink);
    qputenv("VELMORA_COM3",
            (throughSymlink ? m_pty->symlinkPath() : m_pty->slavePath()).toLocal8Bit());

    QtSerialControl first;
    first.setSettings(QStringLiteral("115200,N,8,2"));
    first.setPortOpen(true);

    QtSerialControl second;
    second.setCommPort(3);
    second.setSettings(QStringLiteral("9600,N,8,1")); // busy: nothing to probe, accepted
    const QString error = errorOf([&] { second.setPortOpen(true); });
    QVERIFY2(error.startsWith(QStringLiteral("COM3 (")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("in use by another program")), qPrintable(error));
    QVERIFY(!second.portOpen());

    // The holder's line was not touched, and its bytes still cross.
    const std::optional<TtyLine> line = m_pty->line();
    QVERIFY(line);
    QCOMPARE(line->outputSpeed, 115200u);
    QVERIFY(line->twoStopBits);
    first.SendOneByte('k');
    QCOMPARE(m_pty->readAtMaster(1, 10000), QByteArray("k"));

    // Once the holder lets go, the device is free.
    first.setPortOpen(false);
    second.setPortOpen(true);
    QVERIFY(second.portOpen());
}

void TestQtSerialControl::deviceLockedByAnotherToolIsRefused() {
    const int fd = ::open(m_pty->slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);

    QtSerialControl control;
    const QString error = errorOf([&] { control.setPortOpen(true); });
    ::close(fd);
    QVERIFY2(error.contains(QStringLiteral("in use by another program")), qPrintable(error));
    QVERIFY(!control.portOpen());
}

void TestQtSerialControl::destroyingReleasesThePort() {
    {
        QtSerialControl control;
        control.setPortOpen(true);
    }
    QtSerialControl next;
    next.setPortOpen(true);
    QVERIFY(next.portOpen());
}

void TestQtSerialControl::deviceGoingAwayClosesThePortOnce_data() {
    QTest::addColumn<QString>("activity"); // what the program does as the device goes
    QTest::newRow("idle") << "idle";
    QTest::newRow("writing") << "writing";
    QTest::newRow("counting input") << "counting";
}

void TestQtSerialControl::deviceGoingAwayClosesThePortOnce() {
    QFETCH(QString, activity);

    QtSerialControl control;
    QSignalSpy failure(&control, &SerialControl::failure);
    control.setPortOpen(true);
    m_pty->closeMaster();
    if (activity == u"writing")
        control.SendOneByte('w');
    if (activity == u"counting") {
        // The count reads the dead device itself: the port closes inside the call, and the
        // failure is raised later, through the event loop.
        QCOMPARE(control.inBufferCount(), int16_t(0));
        QVERIFY(!control.portOpen());
        QCOMPARE(failure.count(), 0);
    }

    QTRY_VERIFY(!control.portOpen());
    QTRY_COMPARE(failure.count(), 1);
    const QString message = failure.at(0).at(0).toString();
    QVERIFY2(message.startsWith(QStringLiteral("COM1 (%1)").arg(m_pty->slavePath())),
             qPrintable(message));
    // Nothing repeats while the program runs on.
    QTest::qWait(300);
    QCOMPARE(failure.count(), 1);
    QVERIFY(!control.portOpen());
    QCOMPARE(control.inBufferCount(), int16_t(0));
}

QTEST_GUILESS_MAIN(TestQtSerialControl)
#include "tst_qt_serial_control.moc"
