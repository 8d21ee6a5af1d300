// SPDX-License-Identifier: GPL-3.0-or-later
// File transfers when things go wrong, on real pseudo-terminals against lrzsz and against
// Velmora itself: a line that flips and drops bytes and stalls (a DamagingRelay, seeded, see
// line_damage.h for the pattern), a cancel from the other side, the device going away, and
// transfers over a remote port that ser2net serves on a pseudo-terminal.
#include "core/transfer/transfer_options.h"
#include "serial/any_serial_port.h"
#include "session/file_transfer.h"
#include "session/session.h"
#include "support/damaging_relay.h"
#include "support/modem_padding.h"
#include "support/peer_process.h"
#include "support/port_server.h"
#include "support/pty_session.h"
#include "support/test_files.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <sys/socket.h>
#include <unistd.h>

Q_DECLARE_METATYPE(TransferProtocol)

namespace {

// How long a transfer may take at most: a stop for a hang, not a measure.
constexpr int kTransferMs = 240000;
// The damage's seed: a failure replays with the same one.
constexpr quint32 kSeed = 20270103;
// Shorter waits for an answer than the defaults on both sides, so that the retries a damaged
// line causes cost seconds, not minutes: 3 s for Velmora, 30 tenths of a second for lrzsz.
constexpr int kTimeoutMs = 3000;
const QStringList kPeerTimeout{"-t", "30"};

// Whether what arrived is what was sent, as the protocol carries it (XMODEM pads the last
// block with 0x1A).
bool sameAsSent(TransferProtocol protocol, const QByteArray& kept, const QByteArray& sent) {
    if (protocol == TransferProtocol::Xmodem || protocol == TransferProtocol::Xmodem1k)
        return keptWithPadding(kept, sent, protocol == TransferProtocol::Xmodem ? 128 : 1024);
    return kept == sent;
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
}

// The two ends of a socket pair: the relay holds one, a peer's pipe relay the other.
struct SocketPair {
    int ends[2] = {-1, -1};
    SocketPair() {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            qFatal("socketpair failed");
    }
    ~SocketPair() {
        for (int fd : ends)
            ::close(fd);
    }
    SocketPair(const SocketPair&) = delete;
    SocketPair& operator=(const SocketPair&) = delete;
};

// A session on a pseudo-terminal whose far end reaches an lrzsz peer through a bad line.
struct PeerAcrossLine {
    explicit PeerAcrossLine(LineDamage::Pattern pattern)
        : relay(s.pty.masterFd(), sockets.ends[0], kSeed, pattern) {}
    void startPeer(const QString& program, const QStringList& arguments, const QString& folder) {
        peer.start(sockets.ends[1], program, arguments, folder);
    }

    PtySession s;
    SocketPair sockets;
    DamagingRelay relay;
    PeerProcess peer;
};

TransferOptions optionsFor(TransferProtocol protocol) {
    TransferOptions options;
    options.protocol = protocol;
    options.timeoutMs = kTimeoutMs;
    return options;
}

// The retries a transfer went through: the machine's count for the block protocols; for
// ZMODEM, the retries that rz writes into a log with -v ("Retry 0: Bad CRC"). lrzsz's sz reports
// none: when Velmora sends with it, the peer's log is the one that tells.
int retriesOf(const FileTransfer& transfer, const QStringList& log, const QString& peerLog) {
    if (isModemProtocol(transfer.options().protocol))
        return transfer.progress().retries;
    const QStringList lines =
        transfer.isSending() ? peerLog.split(QRegularExpression("[\\r\\n]")) : log;
    return int(std::count_if(lines.begin(), lines.end(),
                             [](const QString& line) { return line.startsWith("Retry"); }));
}

// Waits for the one end of a transfer; its message fails the test when it did not go well.
#define VERIFY_FINISHED(spy, ok)                                                                   \
    do {                                                                                           \
        QVERIFY((spy).size() > 0 || (spy).wait(kTransferMs));                                      \
        QCOMPARE((spy).size(), 1);                                                                 \
        QVERIFY2((spy).first().at(0).toBool() == (ok),                                             \
                 qPrintable((spy).first().at(1).toString()));                                      \
    } while (false)

} // namespace

class TestTransferFaults : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void lineDamageReplaysAndHitsAboutOnePercent();
    void throughDamagedLineWithPeer_data();
    void throughDamagedLineWithPeer();
    void throughDamagedLineBetweenTwoSessions_data();
    void throughDamagedLineBetweenTwoSessions();
    void cancelByThePeerIsNamed_data();
    void cancelByThePeerIsNamed();
    void deviceGoingAwayEndsTheTransfer_data();
    void deviceGoingAwayEndsTheTransfer();
    void overRemotePort_data();
    void overRemotePort();
};

void TestTransferFaults::initTestCase() {
    for (const char* program : {"sx", "rx", "sb", "rb", "sz", "rz"})
        if (QStandardPaths::findExecutable(program).isEmpty())
            QSKIP("lrzsz is not installed (scripts/install-deps.sh)");
}

// The line itself: the same seed damages the same bytes again, a different one others, and
// over 1 MB about 1 % of the bytes are hit, in bursts, with a stall now and then.
void TestTransferFaults::lineDamageReplaysAndHitsAboutOnePercent() {
    const QByteArray data = randomBytes(1024 * 1024, 7);
    const auto through = [&](LineDamage& line) {
        QByteArray out;
        for (QByteArrayView rest(data); !rest.isEmpty();)
            rest = rest.sliced(line.pass(rest, out));
        return out;
    };
    LineDamage first(kSeed);
    LineDamage again(kSeed);
    LineDamage other(kSeed + 1);
    const QByteArray damaged = through(first);
    QCOMPARE(through(again), damaged);
    QVERIFY(through(other) != damaged);

    const LineDamage::Counts& counts = first.counts();
    QCOMPARE(counts.bytes, data.size());
    QCOMPARE(damaged.size(), data.size() - counts.dropped);
    const double share = double(counts.flipped + counts.dropped) / double(data.size());
    QVERIFY2(share > 0.005 && share < 0.015, qPrintable(QString::number(share)));
    QVERIFY(counts.flipped > 0 && counts.dropped > 0);
    // In bursts, of 32.5 bytes on average.
    QVERIFY(counts.bursts > 0 && counts.flipped + counts.dropped > 10 * counts.bursts);
    QVERIFY(counts.stalls > data.size() / first.pattern().stallEvery / 2);

    // A clean line passes everything at once.
    LineDamage clean(kSeed, LineDamage::Pattern{0, 0, 0, 0});
    QCOMPARE(through(clean), data);
    QCOMPARE(clean.counts().stalls, 0);
}

void TestTransferFaults::throughDamagedLineWithPeer_data() {
    QTest::addColumn<TransferProtocol>("protocol");
    QTest::addColumn<bool>("peerSends");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments"); // the file's name follows
    QTest::newRow("XMODEM to rx") << TransferProtocol::Xmodem << false << "rx"
                                  << QStringList{"-b", "-c"};
    QTest::newRow("XMODEM-1K to rx")
        << TransferProtocol::Xmodem1k << false << "rx" << QStringList{"-b", "-c"};
    QTest::newRow("YMODEM to rb") << TransferProtocol::Ymodem << false << "rb" << QStringList{"-b"};
    QTest::newRow("ZMODEM to rz") << TransferProtocol::Zmodem << false << "rz"
                                  << QStringList{"-b", "-v"};
    QTest::newRow("XMODEM from sx")
        << TransferProtocol::Xmodem << true << "sx" << QStringList{"-b"};
    QTest::newRow("XMODEM-1K from sx -k")
        << TransferProtocol::Xmodem1k << true << "sx" << QStringList{"-b", "-k"};
    QTest::newRow("YMODEM from sb")
        << TransferProtocol::Ymodem << true << "sb" << QStringList{"-b"};
    QTest::newRow("ZMODEM from sz")
        << TransferProtocol::Zmodem << true << "sz" << QStringList{"-b", "-v"};
}

// Through the bad line the file still arrives byte for byte, and the retries show.
void TestTransferFaults::throughDamagedLineWithPeer() {
    QFETCH(TransferProtocol, protocol);
    QFETCH(bool, peerSends);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QTemporaryDir ours;
    QTemporaryDir theirs;
    const QByteArray data = randomBytes(20000, kSeed + quint32(protocol));
    const QString name = QStringLiteral("image.bin");
    writeFile((peerSends ? theirs : ours).filePath(name), data);

    PeerAcrossLine line(LineDamage::Pattern{});
    FileTransfer transfer(line.s.session);
    QSignalSpy finished(&transfer, &FileTransfer::finished);
    QStringList log;
    connect(&transfer, &FileTransfer::logged, &transfer,
            [&log](const QString& text) { log << text; });
    arguments = kPeerTimeout + arguments;
    if (peerSends) {
        QVERIFY(transfer.receive(ours.path(), optionsFor(protocol)));
        line.startPeer(program, arguments << name, theirs.path());
    } else {
        // A relative name in the peer's folder: lrzsz refuses absolute ones when receiving.
        if (program == u"rx")
            arguments << name;
        line.startPeer(program, arguments, theirs.path());
        QVERIFY(transfer.send({ours.filePath(name)}, optionsFor(protocol)));
    }
    VERIFY_FINISHED(finished, true);
    const bool peerSucceeded = line.peer.succeeded(kTransferMs);
    const QString peerLog = line.peer.log();
    QVERIFY2(peerSucceeded, qPrintable(peerLog));
    const QString kept = peerSends ? transfer.savedFiles().value(0) : theirs.filePath(name);
    QVERIFY(sameAsSent(protocol, contents(kept), data));
    const LineDamage::Counts& damage = line.relay.forward().bytes > line.relay.backward().bytes
                                           ? line.relay.forward()
                                           : line.relay.backward();
    QVERIFY(damage.flipped + damage.dropped > 0);
    const int retries = retriesOf(transfer, log, peerLog);
    QVERIFY2(retries > 0, qPrintable(log.join('\n') + peerLog));
    qInfo("%d retries; the line flipped %lld and dropped %lld of %lld bytes, stalled %lld times",
          retries, damage.flipped, damage.dropped, damage.bytes, damage.stalls);
}

void TestTransferFaults::throughDamagedLineBetweenTwoSessions_data() {
    QTest::addColumn<TransferProtocol>("protocol");
    QTest::newRow("XMODEM") << TransferProtocol::Xmodem;
    QTest::newRow("XMODEM-1K") << TransferProtocol::Xmodem1k;
    QTest::newRow("YMODEM") << TransferProtocol::Ymodem;
}

// Velmora's own sender and receiver, each on a pseudo-terminal of its own, the bad line
// between the two masters: both ends count retries, and the file arrives whole.
void TestTransferFaults::throughDamagedLineBetweenTwoSessions() {
    QFETCH(TransferProtocol, protocol);
    QTemporaryDir ours;
    QTemporaryDir theirs;
    const QByteArray data = randomBytes(20000, kSeed * 3 + quint32(protocol));
    writeFile(ours.filePath("image.bin"), data);
    PtySession sending;
    PtySession receiving;
    DamagingRelay relay(sending.pty.masterFd(), receiving.pty.masterFd(), kSeed);
    FileTransfer sender(sending.session);
    FileTransfer receiver(receiving.session);
    QSignalSpy sent(&sender, &FileTransfer::finished);
    QSignalSpy received(&receiver, &FileTransfer::finished);
    QVERIFY(receiver.receive(theirs.path(), optionsFor(protocol)));
    QVERIFY(sender.send({ours.filePath("image.bin")}, optionsFor(protocol)));
    VERIFY_FINISHED(received, true);
    VERIFY_FINISHED(sent, true);
    QCOMPARE(receiver.savedFiles().size(), 1);
    QVERIFY(sameAsSent(protocol, contents(receiver.savedFiles().first()), data));
    QVERIFY(relay.forward().flipped + relay.forward().dropped > 0);
    QVERIFY2(sender.progress().retries > 0 && receiver.progress().retries > 0,
             qPrintable(
                 QString("%1 %2").arg(sender.progress().retries).arg(receiver.progress().retries)));
}

void TestTransferFaults::cancelByThePeerIsNamed_data() {
    QTest::addColumn<TransferProtocol>("protocol");
    QTest::addColumn<bool>("peerSends");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("who");
    QTest::newRow("rx") << TransferProtocol::Xmodem << false << "rx"
                        << QStringList{"-b", "-c", "big.bin"} << "接收方";
    QTest::newRow("rb") << TransferProtocol::Ymodem << false << "rb" << QStringList{"-b"}
                        << "接收方";
    QTest::newRow("sx") << TransferProtocol::Xmodem1k << true << "sx"
                        << QStringList{"-b", "-k", "big.bin"} << "发送方";
    QTest::newRow("sb") << TransferProtocol::Ymodem << true << "sb" << QStringList{"-b", "big.bin"}
                        << "发送方";
    QTest::newRow("rz") << TransferProtocol::Zmodem << false << "rz" << QStringList{"-b"} << "对方";
    QTest::newRow("sz") << TransferProtocol::Zmodem << true << "sz" << QStringList{"-b", "big.bin"}
                        << "对方";
}

// lrzsz, stopped by a signal halfway, cancels with CANs: Velmora ends once, saying that the
// other side cancelled and where (the block, for the block protocols, and the bytes done),
// keeps no file, and the port stays open and usable.
void TestTransferFaults::cancelByThePeerIsNamed() {
    QFETCH(TransferProtocol, protocol);
    QFETCH(bool, peerSends);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, who);
    QTemporaryDir ours;
    QTemporaryDir theirs;
    writeFile((peerSends ? theirs : ours).filePath("big.bin"), randomBytes(400000, 9));
    // A slow line, so that the file is far from through when the peer stops: clean, held
    // for 50 ms after 512 bytes on average (about 10 KB/s).
    PeerAcrossLine line(LineDamage::Pattern{0, 0, 512, 50});
    FileTransfer transfer(line.s.session);
    QSignalSpy finished(&transfer, &FileTransfer::finished);
    if (peerSends) {
        QVERIFY(transfer.receive(ours.path(), optionsFor(protocol)));
        line.startPeer(program, arguments, theirs.path());
    } else {
        line.startPeer(program, arguments, theirs.path());
        QVERIFY(transfer.send({ours.filePath("big.bin")}, optionsFor(protocol)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(transfer.progress().totalBytes > 20000, kTransferMs);
    line.peer.process.terminate();
    VERIFY_FINISHED(finished, false);
    const QString message = finished.first().at(1).toString();
    const TransferProgress& progress = transfer.progress();
    QVERIFY2(message.contains(who + "取消了") &&
                 message.contains(QString(" %1 字节").arg(progress.totalBytes)),
             qPrintable(message));
    QVERIFY(progress.totalBytes > 20000);
    if (isModemProtocol(protocol))
        QVERIFY2(progress.block > 1 && message.contains(QString("第 %1 块").arg(progress.block)),
                 qPrintable(message));
    QCOMPARE(entriesOf(ours.path()), peerSends ? QStringList{} : QStringList{"big.bin"});
    QVERIFY(!line.peer.succeeded(kTransferMs));
    line.relay.cut();
    QVERIFY(line.s.session.isOpen());
    line.s.session.write("after");
    QByteArray after;
    QTRY_VERIFY_WITH_TIMEOUT((after += line.s.pty.readAtMaster()).endsWith("after"), kTransferMs);
}

void TestTransferFaults::deviceGoingAwayEndsTheTransfer_data() {
    QTest::addColumn<TransferProtocol>("protocol");
    QTest::addColumn<bool>("peerSends");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("YMODEM send") << TransferProtocol::Ymodem << false << "rb" << QStringList{"-b"};
    QTest::newRow("YMODEM receive")
        << TransferProtocol::Ymodem << true << "sb" << QStringList{"-b", "big.bin"};
    QTest::newRow("ZMODEM send") << TransferProtocol::Zmodem << false << "rz" << QStringList{"-b"};
    QTest::newRow("ZMODEM receive")
        << TransferProtocol::Zmodem << true << "sz" << QStringList{"-b", "big.bin"};
}

// The pseudo-terminal's master closes halfway (an adapter pulled out): one message that says
// so and how far it got, the transfer over at once (no child left), and no file under its
// real name.
void TestTransferFaults::deviceGoingAwayEndsTheTransfer() {
    QFETCH(TransferProtocol, protocol);
    QFETCH(bool, peerSends);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QTemporaryDir ours;
    QTemporaryDir theirs;
    writeFile((peerSends ? theirs : ours).filePath("big.bin"), randomBytes(1024 * 1024, 13));
    PeerAcrossLine line(LineDamage::Pattern{0, 0, 0, 0});
    FileTransfer transfer(line.s.session);
    QSignalSpy finished(&transfer, &FileTransfer::finished);
    if (peerSends) {
        QVERIFY(transfer.receive(ours.path(), optionsFor(protocol)));
        line.startPeer(program, arguments, theirs.path());
    } else {
        line.startPeer(program, arguments, theirs.path());
        QVERIFY(transfer.send({ours.filePath("big.bin")}, optionsFor(protocol)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(transfer.progress().totalBytes > 50000, kTransferMs);
    line.relay.cut();
    line.s.pty.closeMaster();
    VERIFY_FINISHED(finished, false);
    const QString message = finished.first().at(1).toString();
    const qint64 done = transfer.progress().totalBytes;
    QVERIFY2(message.contains("设备断开了") && message.contains(QString(" %1 字节").arg(done)) &&
                 done > 50000,
             qPrintable(message));
    QVERIFY(!transfer.isRunning());
    QVERIFY(!line.s.session.isOpen());
    QCOMPARE(entriesOf(ours.path()), peerSends ? QStringList{} : QStringList{"big.bin"});
    // Nothing more, also once the peer has gone and the event loop has run on.
    line.peer.process.kill();
    QVERIFY(!line.peer.succeeded(kTransferMs));
    QCOMPARE(finished.size(), 1);
}

void TestTransferFaults::overRemotePort_data() {
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<TransferProtocol>("protocol");
    QTest::addColumn<bool>("peerSends");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    for (const char* scheme : {"rfc2217", "tcp"}) {
        QTest::addRow("%s, YMODEM to rb", scheme)
            << scheme << TransferProtocol::Ymodem << false << "rb" << QStringList{"-b"};
        QTest::addRow("%s, YMODEM from sb", scheme)
            << scheme << TransferProtocol::Ymodem << true << "sb" << QStringList{"-b", "image.bin"};
        QTest::addRow("%s, ZMODEM to rz", scheme)
            << scheme << TransferProtocol::Zmodem << false << "rz" << QStringList{"-b"};
        QTest::addRow("%s, ZMODEM from sz", scheme)
            << scheme << TransferProtocol::Zmodem << true << "sz" << QStringList{"-b", "image.bin"};
    }
}

// Velmora on a remote port that ser2net serves on a pseudo-terminal, lrzsz at its master: the
// file arrives byte for byte both ways, 0xFF bytes and all (doubled and undoubled by telnet).
void TestTransferFaults::overRemotePort() {
    QFETCH(QString, scheme);
    QFETCH(TransferProtocol, protocol);
    QFETCH(bool, peerSends);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    if (PortServer::ser2netProgram().isEmpty())
        QSKIP("ser2net is not installed (scripts/install-deps.sh installs it)");
    PtyPair pty;
    QVERIFY(pty.isOpen());
    PortServer server;
    const PortServer::Ser2netPorts ports = PortServer::freeSer2netPorts();
    QVERIFY2(server.startSer2net(pty.slavePath(), ports), qPrintable(server.errors()));
    constexpr int kCom = 7;
    const QString name = QStringLiteral("VELMORA_COM%1").arg(kCom);
    qputenv(qPrintable(name), QStringLiteral("%1://127.0.0.1:%2")
                                  .arg(scheme)
                                  .arg(scheme == u"tcp" ? ports.raw : ports.control)
                                  .toLocal8Bit());
    AnySerialPort port;
    Session session(port);
    session.setPortNumber(kCom);
    session.open();
    qunsetenv(qPrintable(name));
    QVERIFY(session.isOpen());

    QTemporaryDir ours;
    QTemporaryDir theirs;
    const QByteArray data = randomBytes(100 * 1024, kSeed + 5 * quint32(protocol));
    writeFile((peerSends ? theirs : ours).filePath("image.bin"), data);
    FileTransfer transfer(session);
    QSignalSpy finished(&transfer, &FileTransfer::finished);
    PeerProcess peer;
    if (peerSends) {
        QVERIFY(transfer.receive(ours.path(), optionsFor(protocol)));
        peer.start(pty.masterFd(), program, arguments, theirs.path());
    } else {
        peer.start(pty.masterFd(), program, arguments, theirs.path());
        QVERIFY(transfer.send({ours.filePath("image.bin")}, optionsFor(protocol)));
    }
    VERIFY_FINISHED(finished, true);
    QVERIFY2(peer.succeeded(kTransferMs), qPrintable(peer.log()));
    QCOMPARE(contents((peerSends ? ours : theirs).filePath("image.bin")), data);
    QCOMPARE(entriesOf(ours.path()), QStringList{"image.bin"});
}

QTEST_GUILESS_MAIN(TestTransferFaults)
#include "tst_transfer_faults.moc"
