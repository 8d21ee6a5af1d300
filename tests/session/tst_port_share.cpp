// SPDX-License-Identifier: GPL-3.0-or-later
// The session's port shared on the network, with a pseudo-terminal as the device and real
// clients: pyserial's rfc2217:// and socket:// ports and microcom's telnet mode.
#include "serial/any_serial_port.h"
#include "session/port_share.h"
#include "session/session.h"
#include "support/chunk_collector.h"
#include "support/port_server.h"
#include "support/pty_pair.h"
#include "support/test_files.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <numeric>
#include <sys/prctl.h>
#include <thread>

#include <csignal>

namespace {

// Ties the two halves of init() together: the environment variable is named after this number and
// the session is given the same one. If they differed, the session would not open the
// pseudo-terminal.
constexpr int kCom = 6;
// An upper limit for one wait, in milliseconds. The waits end as soon as their condition holds, so
// a large value costs time only when something fails.
constexpr int kLongMs = 20000;

// The exit code is 0 only when the import works. An interpreter that cannot be started gives a
// negative code, so that counts as absent too.
bool pyserialPresent() {
    return QProcess::execute(QStringLiteral("/usr/bin/python3"),
                             {QStringLiteral("-c"), QStringLiteral("import serial")}) == 0;
}

// A program started as the share's client; killed with the test.
struct ClientProcess {
    QProcess process;

    // The modifier runs in the child between fork and exec, and the death signal stays set across
    // the exec. The kernel then kills the client even when the test crashes and no destructor
    // runs. It has to be installed before start().
    ClientProcess() {
        process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    }
    // Covers the early returns of QVERIFY and QCOMPARE, which leave a test with its client still
    // running. The wait lets the killed process be reaped before the QProcess member is destroyed.
    ~ClientProcess() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

// tests/support/share_client.py on a pyserial URL, one command a line.
struct PyserialClient : ClientProcess {
    // Starts it; gives its first line ("open", or "failed ...").
    QString start(const QString& url) {
        // SHARE_CLIENT has to expand to a string literal, because QStringLiteral takes nothing
        // else.
        process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SHARE_CLIENT), url});
        return nextLine();
    }
    // Commands and answers alternate strictly: one line out, one line back. An answer left unread
    // would be taken for the answer to the next command.
    QString ask(const QString& command) {
        process.write(command.toLatin1() + '\n');
        return nextLine();
    }
    // Waits in the event loop rather than blocking on the process, so that session and share
    // objects on this thread can go on serving the client whose answer is awaited. A timeout does
    // not fail here: it returns a text with the client's stderr, which the caller's comparison
    // then shows.
    QString nextLine() {
        if (!QTest::qWaitFor([&] { return process.canReadLine(); }, kLongMs))
            return QStringLiteral("no answer; stderr: ") +
                   QString::fromLocal8Bit(process.readAllStandardError());
        return QString::fromLatin1(process.readLine()).trimmed();
    }
};

} // namespace

class TestPortShare : public QObject {
    Q_OBJECT

  private slots:
    // QTest runs init() and cleanup() around each data row as well as each plain test, so every
    // row starts with a new pseudo-terminal, session and share, and no settings carry over.
    void init();
    void cleanup();

    void bytesPassBothWays_data();
    void bytesPassBothWays();
    void clientSettingsFollowThePermission_data();
    void clientSettingsFollowThePermission();
    void microcomTalksToTheDevice_data();
    void microcomTalksToTheDevice();
    void secondClientIsRefusedWhileOneIsConnected();
    void clientLeavingIsReportedAndTheNextIsTaken();
    void clientThatStopsReadingIsDroppedAndTheWindowGetsEverything();
    void addressThatCannotBeListenedAtIsRefused_data();
    void addressThatCannotBeListenedAtIsRefused();

  private:
    // Shares the open port at scheme://127.0.0.1:<free port>; gives the port.
    quint16 share(const QString& scheme);

    // Declared in the order they depend on each other: the session refers to the port and the
    // share to the session. Keep the order, since members are destroyed from the last to the
    // first.
    std::unique_ptr<PtyPair> m_pty;
    std::unique_ptr<AnySerialPort> m_port;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<PortShare> m_share;
};

void TestPortShare::init() {
    m_pty = std::make_unique<PtyPair>();
    QVERIFY(m_pty->isOpen());
    // Points the port number at the slave end of this test's pseudo-terminal. The path can differ
    // from one test to the next, so it is set anew each time, before the session opens the port.
    qputenv(qPrintable(QStringLiteral("VELMORA_COM%1").arg(kCom)),
            m_pty->slavePath().toLocal8Bit());
    m_port = std::make_unique<AnySerialPort>();
    m_session = std::make_unique<Session>(*m_port);
    m_session->setPortNumber(kCom);
    m_session->open();
    m_share = std::make_unique<PortShare>(*m_session);
}

// The reverse of init(): each object goes before the one it refers to, and the pseudo-terminal
// goes last, when nothing has it open through the session any more.
void TestPortShare::cleanup() {
    m_share.reset();
    m_session.reset();
    m_port.reset();
    m_pty.reset();
}

quint16 TestPortShare::share(const QString& scheme) {
    const quint16 port = PortServer::freePort();
    m_share->start(
        *parseRemoteAddress(QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(port)).address);
    return port;
}

// A macro and not a function, because QSKIP returns from the function it stands in: inside a
// helper it would leave only the helper, and the test would run on. The do/while makes it a single
// statement.
#define REQUIRE_PYSERIAL()                                                                         \
    do {                                                                                           \
        if (!pyserialPresent())                                                                    \
            QSKIP("python3-serial is not installed (scripts/install-deps.sh installs it)");        \
    } while (false)

void TestPortShare::bytesPassBothWays_data() {
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("url");
    // The %1 is left for the test to fill with the port. The option after it tells pyserial not to
    // wait for answers to its control-line requests.
    QTest::newRow("RFC 2217") << "rfc2217"
                              << "rfc2217://127.0.0.1:%1?ign_set_control";
    QTest::newRow("raw TCP") << "tcp"
                             << "socket://127.0.0.1:%1";
}

// 4 KB rich in 0xFF from the client to the device, counted as sent, and back from the device
// to the client, with no other listener and then beside the window's.
void TestPortShare::bytesPassBothWays() {
    QFETCH(QString, scheme);
    QFETCH(QString, url);
    REQUIRE_PYSERIAL();
    const quint16 port = share(scheme);
    // A spy records only what is emitted after it is made, so it comes before the first byte is
    // sent.
    QSignalSpy sent(m_share.get(), &PortShare::bytesSent);
    PyserialClient client;
    QCOMPARE(client.start(url.arg(port)), QStringLiteral("open"));
    QTRY_VERIFY(m_share->hasClient());

    // 0xFF is the byte that matters: Telnet, which carries RFC 2217, uses it as its escape and
    // doubles it in data, while raw TCP passes it as it is. The device must get the same bytes
    // either way.
    const QByteArray toDevice = randomBytesRichInFF(4096, 44);
    QCOMPARE(client.ask("send " + toDevice.toHex()), QStringLiteral("sent"));
    QCOMPARE(m_pty->readAtMaster(toDevice.size(), kLongMs), toDevice);
    qint64 counted = 0;
    // The count may arrive in several signals, so their first arguments are added up. Each poll
    // starts again from 0, so nothing is counted twice. The sum must be exactly 4096: escape bytes
    // added on the network do not belong in it.
    QTRY_VERIFY_WITH_TIMEOUT(
        (counted = std::accumulate(sent.cbegin(), sent.cend(), qint64(0),
                                   [](qint64 sum, const QList<QVariant>& call) {
                                       return sum + call.at(0).toLongLong();
                                   })) == toDevice.size(),
        kLongMs);

    const QByteArray fromDevice = randomBytesRichInFF(4096, 44).right(3000);
    QCOMPARE(m_pty->writeAtMaster(fromDevice), fromDevice.size());
    QCOMPARE(client.ask(QStringLiteral("read %1").arg(fromDevice.size())),
             QString("read " + fromDevice.toHex()));

    ChunkCollector window(*m_session);
    // The length is given because the second byte is NUL, at which a plain C string would end.
    // 0xFF, NUL, " board", CR and LF make 10.
    const QByteArray more = QByteArray("\xff\x00 board\r\n", 10);
    QCOMPARE(m_pty->writeAtMaster(more), more.size());
    QCOMPARE(client.ask(QStringLiteral("read %1").arg(more.size())),
             QString("read " + more.toHex()));
    QTRY_COMPARE(window.bytes, more);
}

void TestPortShare::clientSettingsFollowThePermission_data() {
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("allowed");
    // Differs from "allowed" only in the last row, where the permission is there but the device
    // refuses.
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("settingsAfter");
    // QTest checks the type of each value against its column, so the speeds in the rows need their
    // u suffix.
    QTest::addColumn<unsigned>("ttySpeed");
    QTest::addColumn<bool>("ttyTwoStopBits");

    QTest::newRow("baud rate, not allowed")
        << "baudrate"
        << "115200" << false << false << "9600,N,8,1" << 9600u << false;
    QTest::newRow("baud rate, allowed")
        << "baudrate"
        << "115200" << true << true << "115200,N,8,1" << 115200u << false;
    // No termios speed constant exists for 250000, so this row also covers setting a speed by its
    // number.
    QTest::newRow("an unlisted baud rate, allowed")
        << "baudrate"
        << "250000" << true << true << "250000,N,8,1" << 250000u << false;
    QTest::newRow("two stop bits, not allowed")
        << "stopbits"
        << "2" << false << false << "9600,N,8,1" << 9600u << false;
    QTest::newRow("two stop bits, allowed") << "stopbits"
                                            << "2" << true << true << "9600,N,8,2" << 9600u << true;
    // A pseudo-terminal keeps 8 data bits: the local port refuses 7, and the answer says so.
    QTest::newRow("seven data bits, allowed, refused by the device")
        << "bytesize"
        << "7" << true << false << "9600,N,8,1" << 9600u << false;
}

// A setting the client asks for is answered with the one in force while not allowed or when
// the device refuses it, which pyserial reports as rejected; when allowed it reaches the
// device, and the reopened port still carries the client's bytes.
void TestPortShare::clientSettingsFollowThePermission() {
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    QFETCH(bool, allowed);
    QFETCH(bool, taken);
    QFETCH(QString, settingsAfter);
    QFETCH(unsigned, ttySpeed);
    QFETCH(bool, ttyTwoStopBits);
    REQUIRE_PYSERIAL();
    m_share->setSettingsAllowed(allowed);
    const quint16 port = share(QStringLiteral("rfc2217"));
    PyserialClient client;
    QCOMPARE(client.start(QStringLiteral("rfc2217://127.0.0.1:%1?ign_set_control").arg(port)),
             QStringLiteral("open"));

    const QString answer = client.ask(QStringLiteral("set %1 %2").arg(attribute, value));
    if (taken)
        QCOMPARE(answer, QStringLiteral("set"));
    else
        QVERIFY2(answer.startsWith(QStringLiteral("refused")) && answer.contains(u"rejected"),
                 qPrintable(answer));
    QCOMPARE(m_session->lineSettings(), *parseLineSettings(settingsAfter).settings);
    QVERIFY(m_session->isOpen());
    // Read from the pseudo-terminal itself, so a session that only recorded the new settings
    // without applying them would fail here.
    const std::optional<TtyLine> tty = m_pty->line();
    QVERIFY(tty);
    QCOMPARE(tty->outputSpeed, ttySpeed);
    QCOMPARE(tty->twoStopBits, ttyTwoStopBits);

    QCOMPARE(client.ask(QStringLiteral("send 41ff42")), QStringLiteral("sent"));
    // The literal is split because B is a hexadecimal digit and would otherwise be read as part of
    // the \xff escape.
    QCOMPARE(m_pty->readAtMaster(3, kLongMs), QByteArray("A\xff"
                                                         "B"));
}

void TestPortShare::microcomTalksToTheDevice_data() {
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<unsigned>("ttySpeed");
    QTest::newRow("settings not allowed") << false << 9600u;
    QTest::newRow("settings allowed") << true << 115200u;
}

// microcom asks for its speed (115200) as it connects: taken only when allowed. Typed bytes
// reach the device and the device's reach microcom's output.
void TestPortShare::microcomTalksToTheDevice() {
    QFETCH(bool, allowed);
    QFETCH(unsigned, ttySpeed);
    if (!QFileInfo(QStringLiteral("/usr/bin/microcom")).isExecutable())
        QSKIP("microcom is not installed (scripts/install-deps.sh installs it)");
    m_share->setSettingsAllowed(allowed);
    const quint16 port = share(QStringLiteral("rfc2217"));
    QSignalSpy connected(m_share.get(), &PortShare::clientConnected);
    ClientProcess microcom;
    microcom.process.start(QStringLiteral("/usr/bin/microcom"),
                           {QStringLiteral("-t"), QStringLiteral("127.0.0.1:%1").arg(port),
                            QStringLiteral("-s"), QStringLiteral("115200")});
    QVERIFY(connected.wait(kLongMs));

    // The typed bytes go first and the speed is checked once they have arrived, since the
    // connection can be reported before microcom's request for a speed has been handled.
    microcom.process.write("typed\n");
    QCOMPARE(m_pty->readAtMaster(6, kLongMs), QByteArray("typed\n"));
    QCOMPARE(m_session->lineSettings().baudRate, qint32(ttySpeed));
    QCOMPARE(m_pty->line()->outputSpeed, ttySpeed);

    QCOMPARE(m_pty->writeAtMaster("from the board\n"), 15);
    QByteArray shown;
    // Reading empties the process's buffer, so each poll appends to what came before. The text may
    // arrive in pieces, and microcom may print lines of its own around it.
    QTRY_VERIFY_WITH_TIMEOUT(
        (shown += microcom.process.readAllStandardOutput()).contains("from the board"), kLongMs);
}

// A second client is turned away at once; the first keeps the port.
void TestPortShare::secondClientIsRefusedWhileOneIsConnected() {
    REQUIRE_PYSERIAL();
    const quint16 port = share(QStringLiteral("rfc2217"));
    QSignalSpy refused(m_share.get(), &PortShare::clientRefused);
    PyserialClient first;
    QCOMPARE(first.start(QStringLiteral("rfc2217://127.0.0.1:%1?ign_set_control").arg(port)),
             QStringLiteral("open"));

    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, port);
    // The kernel completes the TCP handshake before the share decides anything, so even a client
    // to be refused gets connected. The refusal shows as the disconnection that follows.
    QVERIFY(second.waitForConnected(kLongMs));
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QAbstractSocket::UnconnectedState, kLongMs);
    QCOMPARE(refused.size(), 1);
    // The client's own port is picked by the system, so only the address in front of it is
    // compared.
    QVERIFY(refused.at(0).at(0).toString().startsWith(QStringLiteral("127.0.0.1:")));
    PyserialClient third;
    QVERIFY(third.start(QStringLiteral("rfc2217://127.0.0.1:%1").arg(port)).startsWith(u"failed"));

    // 6f6b is "ok" in hexadecimal. Its arrival at the device shows that the two refusals left the
    // first connection working.
    QCOMPARE(first.ask(QStringLiteral("send 6f6b")), QStringLiteral("sent"));
    QCOMPARE(m_pty->readAtMaster(2, kLongMs), QByteArray("ok"));
    QVERIFY(m_share->hasClient());
}

// The client that leaves is reported once; the next client then takes the port.
void TestPortShare::clientLeavingIsReportedAndTheNextIsTaken() {
    const quint16 port = share(QStringLiteral("tcp"));
    QSignalSpy connected(m_share.get(), &PortShare::clientConnected);
    QSignalSpy left(m_share.get(), &PortShare::clientLeft);
    // Held by pointer so that the reset() below closes the connection at a chosen moment.
    auto first = std::make_unique<QTcpSocket>();
    first->connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(first->waitForConnected(kLongMs));
    QVERIFY(connected.wait(kLongMs));
    const QString peer = connected.at(0).at(0).toString();
    QCOMPARE(peer, QStringLiteral("127.0.0.1:%1").arg(first->localPort()));

    first.reset();
    QTRY_COMPARE_WITH_TIMEOUT(left.size(), 1, kLongMs);
    QCOMPARE(left.at(0).at(0).toString(), peer);
    // An empty reason marks a client that left by itself; a client dropped by the share comes with
    // a text, as in the flood test.
    QCOMPARE(left.at(0).at(1).toString(), QString());
    QVERIFY(!m_share->hasClient());

    QTcpSocket next;
    next.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(next.waitForConnected(kLongMs));
    QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 2, kLongMs);
    next.write("next");
    QCOMPARE(m_pty->readAtMaster(4, kLongMs), QByteArray("next"));
    QCOMPARE(left.size(), 1);
}

// A client that reads nothing while the device floods is disconnected once it falls too far
// behind; the window meanwhile takes every byte.
void TestPortShare::clientThatStopsReadingIsDroppedAndTheWindowGetsEverything() {
    const quint16 port = share(QStringLiteral("tcp"));
    QSignalSpy left(m_share.get(), &PortShare::clientLeft);
    QTcpSocket idle;
    idle.setReadBufferSize(1); // takes one byte from the kernel, then leaves the rest there
    idle.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(idle.waitForConnected(kLongMs));
    // The flood must wait until the share has the client, or there would be nobody to fall behind.
    QTRY_VERIFY_WITH_TIMEOUT(m_share->hasClient(), kLongMs);
    ChunkCollector window(*m_session);

    // Well above the backlog limit, since the kernel's socket buffers take some of the bytes
    // before the share has to keep any.
    const QByteArray flood = randomBytesRichInFF(3 * ShareServer::kMaxBacklog, 44);
    // Written from a thread of its own because a pseudo-terminal holds little: the writer stalls
    // until the session reads, and reading needs this thread's event loop, which the wait below
    // keeps running.
    std::thread writer([&] { m_pty->writeAllAtMaster(flood); });
    QTRY_COMPARE_WITH_TIMEOUT(window.bytes.size(), flood.size(), 120000);
    writer.join();
    QVERIFY(window.bytes == flood);
    QTRY_COMPARE_WITH_TIMEOUT(left.size(), 1, kLongMs);
    QCOMPARE(left.at(0).at(1).toString(), QStringLiteral("the client fell too far behind"));
    QVERIFY(!m_share->hasClient());
}

void TestPortShare::addressThatCannotBeListenedAtIsRefused_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a host name") << "lab-pi"
                                 << "IP address";
    // An address from a range reserved for documentation, which no interface should have. It
    // parses as an IP address, so the refusal comes from listening and not from the check that
    // stops the host name.
    QTest::newRow("an address of no interface here") << "192.0.2.7"
                                                     << "address";
}

void TestPortShare::addressThatCannotBeListenedAtIsRefused() {
    QFETCH(QString, host);
    QFETCH(QString, reason);
    const QString text = QStringLiteral("rfc2217://%1:%2").arg(host).arg(PortServer::freePort());
    try {
        m_share->start(*parseRemoteAddress(text).address);
        // QFAIL records the failure and returns without throwing, so the handler below sees only
        // what start() threw.
        QFAIL("listening was not refused");
    } catch (const SerialError& error) {
        QCOMPARE(error.device(), text);
        QVERIFY2(error.reason().contains(reason), qPrintable(error.reason()));
    }
    // A failed start must leave the share stopped, not half started.
    QVERIFY(!m_share->isSharing());
}

// Sockets, processes and signals need an event loop but no display, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(TestPortShare)
#include "tst_port_share.moc"
