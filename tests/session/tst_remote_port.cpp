// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/any_serial_port.h"
#include "serial/network_port.h"
#include "session/session.h"
#include "support/chunk_collector.h"
#include "support/error_of.h"
#include "support/port_server.h"
#include "support/pty_pair.h"
#include "support/test_files.h"

#include <QSignalSpy>
#include <QTest>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kCom = 5;
constexpr int kLongMs = 30000;

LineSettings settingsOf(const QString& text) {
    return *parseLineSettings(text).settings;
}

void pointComAt(const QString& address) {
    qputenv(qPrintable(QStringLiteral("VELMORA_COM%1").arg(kCom)), address.toLocal8Bit());
}

// A network port read by a session, as the window has it: the session's reader also takes the
// server's replies out of the stream.
struct ReadPort {
    NetworkPort port;
    Session session{port};

    void open(const QString& settings) {
        session.setPortNumber(kCom);
        session.setLineSettings(settingsOf(settings));
        session.open();
    }
};

} // namespace

// A remote port against real servers on this machine: ser2net serving a pseudo-terminal, raw
// and with the COM-port option, and pyserial's RFC 2217 server on a loop, which answers the
// modem lines. The port is driven as the window drives it, through a session.
class TestRemotePort : public QObject {
    Q_OBJECT

  private slots:
    void init();

    void bytesPassExactlyBothWays_data();
    void bytesPassExactlyBothWays();
    void lineSettingsReachTheDevice_data();
    void lineSettingsReachTheDevice();
    void dataBitsAndParityAreAnsweredByTheServer();
    void unansweredLineIsSaidOnceWithoutWaiting();
    void modemLinesFollowAndBreakIsSent();
    void rawPortSaysOnceThatSettingsDoNotReachTheDevice();
    void droppedConnectionFailsOnceAndReconnects_data();
    void droppedConnectionFailsOnceAndReconnects();
    void unreachablePortsFailToOpen_data();
    void unreachablePortsFailToOpen();
    void silentHostFailsAfterTheWait();

  private:
    // Starts ser2net on m_pty; skips when ser2net is missing.
    bool startSer2net();

    std::unique_ptr<PtyPair> m_pty;
    std::unique_ptr<PortServer> m_server;
    PortServer::Ser2netPorts m_ports;
};

void TestRemotePort::init() {
    m_server.reset();
    m_pty = std::make_unique<PtyPair>();
    QVERIFY(m_pty->isOpen());
    m_server = std::make_unique<PortServer>();
}

bool TestRemotePort::startSer2net() {
    if (PortServer::ser2netProgram().isEmpty())
        return false;
    m_ports = PortServer::freeSer2netPorts();
    return m_server->startSer2net(m_pty->slavePath(), m_ports);
}

#define START_SER2NET()                                                                            \
    do {                                                                                           \
        if (PortServer::ser2netProgram().isEmpty())                                                \
            QSKIP("ser2net is not installed (scripts/install-deps.sh installs it)");               \
        QVERIFY2(startSer2net(), qPrintable(m_server->errors()));                                  \
    } while (false)

void TestRemotePort::bytesPassExactlyBothWays_data() {
    QTest::addColumn<QString>("scheme");
    QTest::newRow("raw TCP") << "tcp";
    QTest::newRow("telnet") << "telnet";
    QTest::newRow("telnet with the COM-port option") << "rfc2217";
}

// 1 MB of random bytes, many of them 0xFF, from the device to the session and back.
void TestRemotePort::bytesPassExactlyBothWays() {
    QFETCH(QString, scheme);
    START_SER2NET();
    const quint16 port = scheme == u"tcp"      ? m_ports.raw
                         : scheme == u"telnet" ? m_ports.telnet
                                               : m_ports.control;
    pointComAt(QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(port));
    AnySerialPort serialPort;
    Session session(serialPort);
    session.setPortNumber(kCom);
    session.open();
    ChunkCollector collector(session);
    const QByteArray bytes = randomBytesRichInFF(1024 * 1024, 2217);

    session.write(bytes);
    const QByteArray atDevice = m_pty->readAtMaster(bytes.size(), kLongMs);
    QCOMPARE(atDevice.size(), bytes.size());
    QVERIFY(atDevice == bytes);

    std::thread writer([&] { m_pty->writeAllAtMaster(bytes); });
    QTRY_COMPARE_WITH_TIMEOUT(collector.bytes.size(), bytes.size(), kLongMs);
    writer.join();
    QVERIFY(collector.bytes == bytes);
}

void TestRemotePort::lineSettingsReachTheDevice_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<FlowControl>("flow");
    QTest::addColumn<bool>("rtsCts");
    QTest::addColumn<bool>("xonXoff");

    QTest::newRow("115200, 1 stop bit") << "115200,N,8,1" << FlowControl::None << false << false;
    QTest::newRow("250000, 2 stop bits, RTS/CTS")
        << "250000,N,8,2" << FlowControl::RtsCts << true << false;
    QTest::newRow("1000000, XON/XOFF") << "1000000,N,8,1" << FlowControl::XonXoff << false << true;
    QTest::newRow("14400, 2 stop bits") << "14400,N,8,2" << FlowControl::None << false << false;
}

// Baud, stop bits and flow control reach the pseudo-terminal on the server's side; they are
// read while connected, since ser2net puts the device's settings back when its client leaves.
void TestRemotePort::lineSettingsReachTheDevice() {
    QFETCH(QString, settings);
    QFETCH(FlowControl, flow);
    QFETCH(bool, rtsCts);
    QFETCH(bool, xonXoff);
    START_SER2NET();
    pointComAt(QStringLiteral("rfc2217://127.0.0.1:%1").arg(m_ports.control));
    ReadPort read;
    NetworkPort& port = read.port;
    port.setLineControls({true, true, flow});
    QSignalSpy notTaken(&port, &SerialPort::settingNotTaken);
    const LineSettings line = settingsOf(settings);
    read.open(settings);

    QTRY_COMPARE_WITH_TIMEOUT(port.serverSettings().baudRate, std::optional(quint32(line.baudRate)),
                              kLongMs);
    QTRY_VERIFY_WITH_TIMEOUT(port.serverSettings().stopBits.has_value(), kLongMs);
    // Opening raises the lines of a device with no flow control; only another one is sent.
    if (flow != FlowControl::None)
        QTRY_COMPARE_WITH_TIMEOUT(port.serverSettings().flowControl, std::optional(flow), kLongMs);
    const std::optional<TtyLine> tty = m_pty->line();
    QVERIFY(tty);
    QCOMPARE(tty->outputSpeed, unsigned(line.baudRate));
    QCOMPARE(tty->inputSpeed, unsigned(line.baudRate));
    QCOMPARE(tty->twoStopBits, line.stopBits == 2);
    QCOMPARE(tty->rtsCts, rtsCts);
    QCOMPARE(tty->xonXoff, xonXoff);

    // A change while open reaches the device too.
    const FlowControl other = flow == FlowControl::None ? FlowControl::RtsCts : FlowControl::None;
    port.setLineControls({true, true, other});
    QTRY_COMPARE_WITH_TIMEOUT(port.serverSettings().flowControl, std::optional(other), kLongMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_pty->line()->rtsCts, other == FlowControl::RtsCts, kLongMs);
    QCOMPARE(m_pty->line()->xonXoff, false);
    QCOMPARE(notTaken.size(), 0);
}

// A pseudo-terminal keeps 8 data bits and no parity: what the server answers tells what the
// device took, and a refusal is said once.
void TestRemotePort::dataBitsAndParityAreAnsweredByTheServer() {
    START_SER2NET();
    pointComAt(QStringLiteral("rfc2217://127.0.0.1:%1").arg(m_ports.control));
    ReadPort read;
    NetworkPort& port = read.port;
    read.open(QStringLiteral("9600,E,7,1"));
    QTRY_VERIFY_WITH_TIMEOUT(port.serverSettings().dataBits.has_value(), kLongMs);
    QTRY_VERIFY_WITH_TIMEOUT(port.serverSettings().parity.has_value(), kLongMs);
    QCOMPARE(port.serverSettings().dataBits, std::optional(7));
    QCOMPARE(port.serverSettings().parity, std::optional(Parity::Even));
}

// ser2net never answers DTR for a pseudo-terminal: a change of it made while open is said to
// have gone unanswered, once, after the wait; the calls themselves return at once.
void TestRemotePort::unansweredLineIsSaidOnceWithoutWaiting() {
    START_SER2NET();
    pointComAt(QStringLiteral("rfc2217://127.0.0.1:%1").arg(m_ports.control));
    ReadPort read;
    NetworkPort& port = read.port;
    QSignalSpy notTaken(&port, &SerialPort::settingNotTaken);
    read.open(QStringLiteral("9600,N,8,1"));
    QTRY_VERIFY_WITH_TIMEOUT(port.serverSettings().baudRate.has_value(), kLongMs);
    // DTR and RTS sent with the opening go unanswered quietly.
    QVERIFY(!notTaken.wait(ComPortRequests::kAnswerMs + 500));

    port.setLineControls({false, true, FlowControl::None});
    QCOMPARE(port.lineControls().dataTerminalReady, false);
    QVERIFY(notTaken.wait(kLongMs));
    QCOMPARE(notTaken.size(), 1);
    const SerialError& error = recordedError(notTaken[0][0]);
    QCOMPARE(error.code(), SerialErrorCode::Refused);
    QVERIFY2(error.reason().contains(u"did not answer DTR"), qPrintable(error.reason()));
    QVERIFY(port.isOpen());
}

// pyserial's loop server answers every setting and reports DSR as DTR and CTS as RTS.
void TestRemotePort::modemLinesFollowAndBreakIsSent() {
    if (PortServer::loopServerScript().isEmpty())
        QSKIP("pyserial's RFC 2217 server is not installed (python3-serial; "
              "scripts/install-deps.sh installs it)");
    const quint16 serverPort = PortServer::freePort();
    QVERIFY2(m_server->startLoopServer(serverPort), qPrintable(m_server->errors()));
    pointComAt(QStringLiteral("rfc2217://localhost:%1").arg(serverPort));
    ReadPort read;
    NetworkPort& port = read.port;
    ChunkCollector collector(read.session);
    QSignalSpy notTaken(&port, &SerialPort::settingNotTaken);
    read.open(QStringLiteral("115200,O,7,2"));
    QTRY_COMPARE_WITH_TIMEOUT(port.serverSettings().parity, std::optional(Parity::Odd), kLongMs);
    QTRY_COMPARE_WITH_TIMEOUT(port.serverSettings().dataBits, std::optional(7), kLongMs);
    QTRY_VERIFY_WITH_TIMEOUT(errorOf([&] { (void)port.modemLines(); }).isEmpty(), kLongMs);
    QTRY_COMPARE_WITH_TIMEOUT(port.modemLines().dataSetReady, true, kLongMs);

    port.setLineControls({false, true, FlowControl::None});
    QTRY_COMPARE_WITH_TIMEOUT(port.serverSettings().dataTerminalReady, std::optional(false),
                              kLongMs);
    QTRY_COMPARE_WITH_TIMEOUT(port.modemLines().dataSetReady, false, kLongMs);
    port.setLineControls({false, false, FlowControl::None});
    QTRY_COMPARE_WITH_TIMEOUT(port.modemLines().clearToSend, false, kLongMs);
    port.setLineControls({true, true, FlowControl::None});
    QTRY_COMPARE_WITH_TIMEOUT(port.modemLines().dataSetReady, true, kLongMs);
    QTRY_COMPARE_WITH_TIMEOUT(port.modemLines().clearToSend, true, kLongMs);

    port.sendBreak();
    QTRY_COMPARE_WITH_TIMEOUT(port.serverSettings().breakOn, std::optional(true), kLongMs);
    QTRY_COMPARE_WITH_TIMEOUT(port.serverSettings().breakOn, std::optional(false), kLongMs);

    // The loop gives back what is written.
    port.write(QByteArray("\xff\x00ping\xff", 7));
    QTRY_COMPARE_WITH_TIMEOUT(collector.bytes, QByteArray("\xff\x00ping\xff", 7), kLongMs);
    QCOMPARE(notTaken.size(), 0);
}

// Over raw TCP nothing but bytes reaches the device: the first change says so, later ones do
// not; a break and the modem lines are refused.
void TestRemotePort::rawPortSaysOnceThatSettingsDoNotReachTheDevice() {
    START_SER2NET();
    pointComAt(QStringLiteral("tcp://127.0.0.1:%1").arg(m_ports.raw));
    AnySerialPort port;
    Session session(port);
    QSignalSpy notTaken(&session, &Session::settingNotTaken);
    session.setPortNumber(kCom);
    session.open();
    session.close();
    session.open(); // the same settings again: nothing to say
    QCOMPARE(notTaken.size(), 0);

    session.close();
    session.setLineSettings(settingsOf(QStringLiteral("115200,N,8,1")));
    session.open();
    QCOMPARE(notTaken.size(), 1);
    QCOMPARE(recordedError(notTaken[0][0]).code(), SerialErrorCode::Refused);
    QVERIFY2(recordedError(notTaken[0][0]).reason().contains(u"tcp:// carries bytes only"),
             qPrintable(recordedError(notTaken[0][0]).reason()));
    session.setLineControls({false, true, FlowControl::RtsCts});
    session.close();
    session.setLineSettings(settingsOf(QStringLiteral("9600,N,8,1")));
    session.open();
    QCOMPARE(notTaken.size(), 1);

    QCOMPARE(errorOf([&] { session.sendBreak(); }),
             QStringLiteral("COM%1 (tcp://127.0.0.1:%2): tcp:// carries no break")
                 .arg(kCom)
                 .arg(m_ports.raw));
    QVERIFY(!errorOf([&] { (void)session.modemLines(); }).isEmpty());
    QVERIFY(session.isOpen());
}

void TestRemotePort::droppedConnectionFailsOnceAndReconnects_data() {
    QTest::addColumn<bool>("reconnect");
    QTest::newRow("without reconnect") << false;
    QTest::newRow("with reconnect") << true;
}

// The server killed while bytes flow: one failure, the port closed; with reconnect chosen the
// port is open again once the server is back, and bytes flow again.
void TestRemotePort::droppedConnectionFailsOnceAndReconnects() {
    QFETCH(bool, reconnect);
    START_SER2NET();
    pointComAt(QStringLiteral("tcp://127.0.0.1:%1").arg(m_ports.raw));
    AnySerialPort port;
    Session session(port);
    session.setReconnect(reconnect);
    QSignalSpy failed(&session, &Session::failed);
    QSignalSpy reconnected(&session, &Session::reconnected);
    QSignalSpy waits(&session, &Session::deviceWaitChanged);
    session.setPortNumber(kCom);
    session.open();
    ChunkCollector collector(session);

    std::atomic<bool> stop{false};
    // Writes what the device takes until told to stop, also once nobody reads it.
    std::thread writer([&] {
        while (!stop.load()) {
            if (m_pty->writeAtMaster(QByteArray(512, 'x')) <= 0) {
                pollfd room{m_pty->masterFd(), POLLOUT, 0};
                ::poll(&room, 1, 10);
            }
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(collector.bytes.size() > 4096, kLongMs);
    m_server->kill();
    QVERIFY(failed.wait(kLongMs));
    stop.store(true);
    writer.join();
    QCOMPARE(recordedError(failed[0][0]).code(), SerialErrorCode::DeviceGone);
    QVERIFY(!session.isOpen());
    // Waiting for the device began only where reconnecting was chosen.
    QCOMPARE(waits.count(), reconnect ? 1 : 0);
    if (reconnect)
        QCOMPARE(waits.first().first().toBool(), true);

    QVERIFY2(m_server->startSer2net(m_pty->slavePath(), m_ports), qPrintable(m_server->errors()));
    if (reconnect) {
        QVERIFY(reconnected.wait(kLongMs));
        QVERIFY(session.isOpen());
        session.write("back");
        // Ahead of it may come the tty's echo of what the writer left while no one had the
        // device open.
        QByteArray atDevice;
        QTRY_VERIFY_WITH_TIMEOUT((atDevice += m_pty->readAtMaster()).endsWith("back"), kLongMs);
    } else {
        QVERIFY(!reconnected.wait(2000));
        QVERIFY(!session.isOpen());
    }
    QCOMPARE(failed.size(), 1);
}

void TestRemotePort::unreachablePortsFailToOpen_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("advice");

    QTest::newRow("name that does not resolve") << "velmora-nonexistent.invalid"
                                                << "host not found"
                                                << "找不到主机";
    QTest::newRow("closed port") << "127.0.0.1"
                                 << "connection refused"
                                 << "拒绝了连接";
    QTest::newRow("closed port over IPv6") << "[::1]"
                                           << "connection refused"
                                           << "拒绝了连接";
}

// A host that is not found or refuses: the open returns at once, the port counts as open
// while it connects, then fails once, closed, with the reason and what to check.
void TestRemotePort::unreachablePortsFailToOpen() {
    QFETCH(QString, host);
    QFETCH(QString, reason);
    QFETCH(QString, advice);
    pointComAt(QStringLiteral("rfc2217://%1:%2").arg(host).arg(PortServer::freePort()));
    AnySerialPort port;
    QSignalSpy failed(&port, &SerialPort::failed);
    port.open(kCom, LineSettings{});
    QVERIFY(port.isOpen());
    port.write("lost");
    QVERIFY(failed.wait(kLongMs));
    QCOMPARE(failed.size(), 1);
    const SerialError& error = recordedError(failed[0][0]);
    QCOMPARE(error.code(), SerialErrorCode::NoDevice);
    QCOMPARE(error.reason(), reason);
    QVERIFY2(error.advice().contains(advice), qPrintable(error.advice()));
    QVERIFY(!port.isOpen());
    QVERIFY(!failed.wait(500));

    // A malformed address is refused by the open itself.
    pointComAt(QStringLiteral("rfc2217://%1").arg(host));
    QVERIFY(errorOf([&] { port.open(kCom, LineSettings{}); }).contains(u"主机后面要有端口"));
    QVERIFY(!port.isOpen());
}

// A listener whose queue of connections is full drops what comes next without an answer, as a
// host that is down behind a router does.
void TestRemotePort::silentHostFailsAfterTheWait() {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int queued = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    QCOMPARE(::listen(listener, 0), 0);
    QCOMPARE(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    QCOMPARE(::connect(queued, reinterpret_cast<sockaddr*>(&address), size), 0);
    pointComAt(QStringLiteral("tcp://127.0.0.1:%1").arg(ntohs(address.sin_port)));

    AnySerialPort port;
    QSignalSpy failed(&port, &SerialPort::failed);
    port.open(kCom, LineSettings{});
    QVERIFY(failed.wait(kLongMs));
    const SerialError& error = recordedError(failed[0][0]);
    QCOMPARE(error.code(), SerialErrorCode::NoDevice);
    QCOMPARE(error.reason(), QStringLiteral("no answer within 5 s"));
    QVERIFY2(error.advice().contains(u"5 秒内没有应答"), qPrintable(error.advice()));
    QVERIFY(!port.isOpen());
    ::close(queued);
    ::close(listener);
}

QTEST_GUILESS_MAIN(TestRemotePort)
#include "tst_remote_port.moc"
