// SPDX-License-Identifier: GPL-3.0-or-later
// File transfers through a session on a real pseudo-terminal, against the real other ends:
// lrzsz's sx/rx, sb/rb and sz/rz, python3-xmodem and gkermit, run on the master side. Every
// file must arrive byte for byte (XMODEM's padding aside); the input is the transfer's alone
// while it runs, and what the board says around it still reaches the display.
#include "core/transfer/transfer_options.h"
#include "session/file_transfer.h"
#include "session/session.h"
#include "support/modem_padding.h"
#include "support/peer_process.h"
#include "support/pty_session.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>

Q_DECLARE_METATYPE(TransferProtocol)

namespace {

// How long a cell may take at most: a stop for a hang, not a measure.
constexpr int kTransferMs = 120000;

const QString kPython = QStringLiteral("/usr/bin/python3");
QString pythonPeer() {
    return QFINDTESTDATA("../tools/xmodem_peer.py");
}

// Whether what arrived is what was sent, as the protocol carries it.
bool sameAsSent(TransferProtocol protocol, const QByteArray& kept, const QByteArray& sent) {
    if (!isModemProtocol(protocol) || protocol == TransferProtocol::Ymodem)
        return kept == sent;
    return keptWithPadding(kept, sent, protocol == TransferProtocol::Xmodem ? 128 : 1024);
}

} // namespace

class TestFileTransfer : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void sendToPeer_data();
    void sendToPeer();
    void receiveFromPeer_data();
    void receiveFromPeer();
    void ymodemBatchOfSeveralFiles();
    void boardTextAroundTheTransferReachesTheDisplay();
    void existingFileIsNotReplaced();
    void failedReceiveLeavesNoFile();
    void cancelReachesThePeer();
    void zmodemReceiveEndsWithoutOverAndOut();
    void onlyRegularFilesAreSent();
    void rawSendIsExact_data();
    void rawSendIsExact();
};

void TestFileTransfer::initTestCase() {
    for (const char* program : {"sx", "rx", "sb", "rb", "sz", "rz", "gkermit"})
        if (QStandardPaths::findExecutable(program).isEmpty())
            QSKIP("lrzsz or gkermit is not installed (scripts/install-deps.sh)");
    if (QProcess::execute(kPython, {"-c", "import xmodem"}) != 0)
        QSKIP("python3-xmodem is not installed (scripts/install-deps.sh)");
}

namespace {

struct PeerCommand {
    QString program;
    QStringList arguments;
};

// The rows of a direction: every peer and protocol at the sizes that matter around the block
// sizes, 100 KB everywhere, and 1 MB in the cells of lrzsz's YMODEM and ZMODEM.
void addCells(bool peerSends) {
    QTest::addColumn<TransferProtocol>("protocol");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments"); // FILE stands for the peer's file
    QTest::addColumn<int>("size");
    const struct {
        const char* peer;
        TransferProtocol protocol;
        PeerCommand sends;
        PeerCommand receives;
        bool large;
    } peers[] = {
        {"sx/rx",
         TransferProtocol::Xmodem,
         {"sx", {"-b", "FILE"}},
         {"rx", {"-b", "-c", "FILE"}},
         false},
        {"sx -k/rx",
         TransferProtocol::Xmodem1k,
         {"sx", {"-b", "-k", "FILE"}},
         {"rx", {"-b", "-c", "FILE"}},
         false},
        {"sb/rb", TransferProtocol::Ymodem, {"sb", {"-b", "FILE"}}, {"rb", {"-b"}}, true},
        {"sz/rz", TransferProtocol::Zmodem, {"sz", {"-b", "FILE"}}, {"rz", {"-b"}}, true},
        {"python xmodem",
         TransferProtocol::Xmodem,
         {kPython, {pythonPeer(), "send", "xmodem", "FILE"}},
         {kPython, {pythonPeer(), "recv", "xmodem", "FILE"}},
         false},
        {"python xmodem1k",
         TransferProtocol::Xmodem1k,
         {kPython, {pythonPeer(), "send", "xmodem1k", "FILE"}},
         {kPython, {pythonPeer(), "recv", "xmodem1k", "FILE"}},
         false},
        {"gkermit",
         TransferProtocol::Kermit,
         {"gkermit", {"-i", "-s", "FILE"}},
         {"gkermit", {"-i", "-r"}},
         false},
    };
    for (const auto& peer : peers) {
        QList<int> sizes{0, 1, 127, 128, 129, 1023, 1024, 1025, 100 * 1024};
        if (peer.large)
            sizes << 1024 * 1024;
        // python3-xmodem's receiver takes an EOT at the start for an error: it cannot
        // receive an empty file from anyone.
        if (!peerSends && peer.receives.program == kPython)
            sizes.removeOne(0);
        const PeerCommand& command = peerSends ? peer.sends : peer.receives;
        for (int size : sizes)
            QTest::addRow("%s, %d bytes", peer.peer, size)
                << peer.protocol << command.program << command.arguments << size;
    }
}

QStringList withFile(QStringList arguments, const QString& path) {
    for (QString& argument : arguments)
        if (argument == "FILE")
            argument = path;
    return arguments;
}

// The row's file, moved between a session on a pseudo-terminal and the row's peer: what was
// sent, and where the receiving end kept it.
struct MovedFile {
    QByteArray sent;
    QStringList kept;
};

// Moves a file of the row's size, made from the seed, to the peer or from it, and checks that
// both ends finish well and the transfer is over. Our end sends from and receives into ours,
// the peer into and from theirs.
void moveFile(bool peerSends, quint32 seed, const QTemporaryDir& ours, const QTemporaryDir& theirs,
              MovedFile& moved) {
    QFETCH(TransferProtocol, protocol);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, size);
    moved.sent = randomBytes(size, quint32(size) * seed + quint32(protocol));
    // A relative name in the peer's folder: lrzsz refuses absolute ones when receiving.
    const QString name = peerSends ? QStringLiteral("firmware.bin") : QStringLiteral("image.bin");
    const QString source = (peerSends ? theirs : ours).filePath(name);
    writeFile(source, moved.sent);

    PtySession s;
    FileTransfer transfer(s.session);
    QSignalSpy finished(&transfer, &FileTransfer::finished);
    TransferOptions options;
    options.protocol = protocol;
    PeerProcess peer;
    if (peerSends) {
        QVERIFY(transfer.receive(ours.path(), options));
        peer.start(s.pty.masterFd(), program, withFile(arguments, source), theirs.path());
    } else {
        peer.start(s.pty.masterFd(), program, withFile(arguments, name), theirs.path());
        QVERIFY(transfer.send({source}, options));
    }
    QVERIFY(!finished.isEmpty() || finished.wait(kTransferMs));
    QVERIFY2(finished.first().at(0).toBool(), qPrintable(finished.first().at(1).toString()));
    QVERIFY2(peer.succeeded(kTransferMs), qPrintable(peer.log()));
    QVERIFY(!transfer.isRunning());
    moved.kept = peerSends ? transfer.savedFiles() : QStringList{theirs.filePath(name)};
}

} // namespace

void TestFileTransfer::sendToPeer_data() {
    addCells(false);
}

void TestFileTransfer::sendToPeer() {
    QFETCH(TransferProtocol, protocol);
    const QTemporaryDir ours;
    const QTemporaryDir theirs;
    MovedFile moved;
    moveFile(false, 31, ours, theirs, moved);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(sameAsSent(protocol, contents(moved.kept.first()), moved.sent));
}

void TestFileTransfer::receiveFromPeer_data() {
    addCells(true);
}

void TestFileTransfer::receiveFromPeer() {
    QFETCH(TransferProtocol, protocol);
    const QTemporaryDir ours;
    const QTemporaryDir theirs;
    MovedFile moved;
    moveFile(true, 17, ours, theirs, moved);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(moved.kept.size(), 1);
    const QString kept = moved.kept.first();
    if (isModemProtocol(protocol) && protocol != TransferProtocol::Ymodem)
        QVERIFY2(QFileInfo(kept).fileName().startsWith("received-"), qPrintable(kept));
    else
        QCOMPARE(QFileInfo(kept).fileName(), QString("firmware.bin"));
    QVERIFY(sameAsSent(protocol, contents(kept), moved.sent));
    // Nothing but the file is left in the folder: no temporary file, no folder of the child.
    QCOMPARE(QDir(ours.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{QFileInfo(kept).fileName()});
}

void TestFileTransfer::ymodemBatchOfSeveralFiles() {
    QTemporaryDir ours;
    QTemporaryDir theirs;
    const QList<QPair<QString, QByteArray>> files{
        {"a.bin", randomBytes(5000, 1)}, {"empty.txt", {}}, {"c.hex", randomBytes(1025, 3)}};
    QStringList paths;
    for (const auto& [name, data] : files) {
        writeFile(ours.filePath(name), data);
        paths << ours.filePath(name);
    }
    PtySession s;
    FileTransfer transfer(s.session);
    QSignalSpy finished(&transfer, &FileTransfer::finished);
    PeerProcess peer;
    peer.start(s.pty.masterFd(), "rb", {"-b"}, theirs.path());
    TransferOptions options;
    options.protocol = TransferProtocol::Ymodem;
    QVERIFY(transfer.send(paths, options));
    QVERIFY(!finished.isEmpty() || finished.wait(kTransferMs));
    QVERIFY2(finished.first().at(0).toBool(), qPrintable(finished.first().at(1).toString()));
    QVERIFY2(peer.succeeded(kTransferMs), qPrintable(peer.log()));
    for (const auto& [name, data] : files)
        QCOMPARE(contents(theirs.filePath(name)), data);
    QCOMPARE(transfer.progress().fileCount, 3);
}

void TestFileTransfer::boardTextAroundTheTransferReachesTheDisplay() {
    QTemporaryDir ours;
    QTemporaryDir theirs;
    const QByteArray data = randomBytes(3000, 11);
    writeFile(theirs.filePath("f.bin"), data);
    PtySession s;
    QByteArray display;
    QByteArray capture;
    QObject listener;
    connect(
        &s.session, &Session::received, &listener,
        [&](const ReceivedChunk& chunk) { display += chunk.bytes; });
    connect(&s.session, &Session::rawReceived, &listener,
            [&](const ReceivedChunk& chunk) { capture += chunk.bytes; });
    s.session.setDemand(&listener, true);
    QVERIFY(s.pty.writeAtMaster("## Ready for binary (ymodem) download\r\n") > 0);
    QTRY_VERIFY(display.endsWith("download\r\n"));

    FileTransfer transfer(s.session);
    QSignalSpy finished(&transfer, &FileTransfer::finished);
    TransferOptions options;
    options.protocol = TransferProtocol::Ymodem;
    QVERIFY(transfer.receive(ours.path(), options));
    PeerProcess peer;
    peer.start(s.pty.masterFd(), "sb", {"-b", theirs.filePath("f.bin")}, theirs.path());
    QVERIFY(!finished.isEmpty() || finished.wait(kTransferMs));
    QVERIFY2(finished.first().at(0).toBool(), qPrintable(finished.first().at(1).toString()));
    QVERIFY(peer.succeeded(kTransferMs));
    ::fcntl(s.pty.masterFd(), F_SETFL, ::fcntl(s.pty.masterFd(), F_GETFL) | O_NONBLOCK);
    QVERIFY(s.pty.writeAtMaster("## Total Size = 0x00000bb8 = 3000 Bytes\r\n") > 0);
    QTRY_VERIFY(display.endsWith("Bytes\r\n"));
    // The display heard the board's lines and nothing of the transfer; the capture heard all.
    QCOMPARE(display, QByteArray("## Ready for binary (ymodem) download\r\n"
                                 "## Total Size = 0x00000bb8 = 3000 Bytes\r\n"));
    QVERIFY(capture.size() > display.size() + data.size());
    QVERIFY(capture.startsWith("## Ready") && capture.endsWith("Bytes\r\n"));
    QCOMPARE(contents(ours.filePath("f.bin")), data);
}

void TestFileTransfer::existingFileIsNotReplaced() {
    QTemporaryDir ours;
    QTemporaryDir theirs;
    writeFile(ours.filePath("f.bin"), "old");
    writeFile(theirs.filePath("f.bin"), "new contents");
    for (bool replace : {false, true}) {
        PtySession s;
        FileTransfer transfer(s.session);
        QSignalSpy finished(&transfer, &FileTransfer::finished);
        TransferOptions options;
        options.protocol = TransferProtocol::Ymodem;
        options.replace = replace;
        QVERIFY(transfer.receive(ours.path(), options));
        PeerProcess peer;
        peer.start(s.pty.masterFd(), "sb", {"-b", theirs.filePath("f.bin")}, theirs.path());
        QVERIFY(!finished.isEmpty() || finished.wait(kTransferMs));
        QCOMPARE(finished.first().at(0).toBool(), replace);
        if (!replace)
            QVERIFY2(finished.first().at(1).toString().contains("已存在"),
                     qPrintable(finished.first().at(1).toString()));
        QCOMPARE(contents(ours.filePath("f.bin")),
                 replace ? QByteArray("new contents") : QByteArray("old"));
        QCOMPARE(
            QDir(ours.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList{"f.bin"});
        peer.process.kill();
        peer.process.waitForFinished();
    }
}

// A sender that stops halfway: the receiver gives up with the block and bytes, and no file.
void TestFileTransfer::failedReceiveLeavesNoFile() {
    QTemporaryDir ours;
    QTemporaryDir theirs;
    writeFile(theirs.filePath("big.bin"), randomBytes(200000, 5));
    PtySession s;
    FileTransfer transfer(s.session);
    QSignalSpy finished(&transfer, &FileTransfer::finished);
    QSignalSpy progressed(&transfer, &FileTransfer::progressed);
    TransferOptions options;
    options.protocol = TransferProtocol::Ymodem;
    options.timeoutMs = 2000;
    options.retries = 2;
    QVERIFY(transfer.receive(ours.path(), options));
    PeerProcess peer;
    peer.start(s.pty.masterFd(), "sb", {"-b", theirs.filePath("big.bin")}, theirs.path());
    QTRY_VERIFY_WITH_TIMEOUT(transfer.progress().fileBytes > 10000, kTransferMs);
    peer.process.kill();
    QVERIFY(!finished.isEmpty() || finished.wait(kTransferMs));
    QCOMPARE(finished.first().at(0).toBool(), false);
    const QString message = finished.first().at(1).toString();
    QVERIFY2(message.contains("发送方没有应答") && message.contains("字节"), qPrintable(message));
    QCOMPARE(QDir(ours.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList());
    // The port stays open and usable.
    QVERIFY(s.session.isOpen());
}

void TestFileTransfer::cancelReachesThePeer() {
    for (bool sending : {true, false}) {
        QTemporaryDir ours;
        QTemporaryDir theirs;
        const QString file = (sending ? ours : theirs).filePath("big.bin");
        writeFile(file, randomBytes(400000, 9));
        PtySession s;
        FileTransfer transfer(s.session);
        QSignalSpy finished(&transfer, &FileTransfer::finished);
        TransferOptions options;
        options.protocol = TransferProtocol::Ymodem;
        PeerProcess peer;
        if (sending) {
            peer.start(s.pty.masterFd(), "rb", {"-b"}, theirs.path());
            QVERIFY(transfer.send({file}, options));
        } else {
            QVERIFY(transfer.receive(ours.path(), options));
            peer.start(s.pty.masterFd(), "sb", {"-b", file}, theirs.path());
        }
        QTRY_VERIFY_WITH_TIMEOUT(transfer.progress().fileBytes > 20000, kTransferMs);
        transfer.cancel();
        // A sender's cancel goes out with the peer's answer to the block in flight.
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toBool(), false);
        QVERIFY2(finished.first().at(1).toString().contains("取消"),
                 qPrintable(finished.first().at(1).toString()));
        // The peer hears the CANs and ends unsuccessfully, on its own.
        QVERIFY(!peer.succeeded(kTransferMs));
        QVERIFY(!QFileInfo::exists(ours.filePath("big.bin")) || sending);
    }
}

// A receiving rz that has answered the sender's ZFIN waits only for "OO", which a sender may
// never send (sz on a pseudo-terminal flushes it away as it exits). The stand-in for rz here
// writes its file and that ZFIN, then reads until its input ends: the transfer ends, with the
// file kept, only when the relay closes the child's input after its ZFIN.
void TestFileTransfer::zmodemReceiveEndsWithoutOverAndOut() {
    QTemporaryDir programs;
    QTemporaryDir ours;
    const QString rz = programs.filePath("rz");
    writeFile(rz, "#!/bin/sh\n"
                  "printf 'done' > firmware.bin\n"
                  "printf '**\\030B0800000000022d\\r\\212'\n"
                  "cat > /dev/null\n");
    QVERIFY(QFile::setPermissions(rz, QFile::ReadOwner | QFile::ExeOwner));
    PtySession s;
    FileTransfer transfer(s.session);
    transfer.setProgramFolder(programs.path());
    QSignalSpy finished(&transfer, &FileTransfer::finished);
    TransferOptions options;
    options.protocol = TransferProtocol::Zmodem;
    QVERIFY(transfer.receive(ours.path(), options));
    QVERIFY(finished.wait(kTransferMs));
    QVERIFY2(finished.first().at(0).toBool(), qPrintable(finished.first().at(1).toString()));
    QCOMPARE(transfer.savedFiles(), QStringList{ours.filePath("firmware.bin")});
    QCOMPARE(contents(ours.filePath("firmware.bin")), QByteArray("done"));
}

void TestFileTransfer::onlyRegularFilesAreSent() {
    PtySession s;
    FileTransfer transfer(s.session);
    QSignalSpy finished(&transfer, &FileTransfer::finished);
    TransferOptions options;
    QVERIFY(!transfer.send({"/dev/null"}, options));
    QVERIFY(!transfer.send({"/nonexistent/file"}, options));
    QVERIFY(!transfer.send({QDir::tempPath()}, options));
    QCOMPARE(finished.size(), 3);
    QVERIFY(finished.at(0).at(1).toString().contains("不是普通文件"));
    QVERIFY(finished.at(1).at(1).toString().contains("不存在"));
    QVERIFY(finished.at(2).at(1).toString().contains("不是普通文件"));
    QVERIFY(!transfer.isRunning());
    QCOMPARE(s.pty.readAtMaster(), QByteArray());
}

void TestFileTransfer::rawSendIsExact_data() {
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("paceBytes");
    QTest::newRow("as fast as the port takes") << 0 << 1;
    QTest::newRow("paced, blocks of 64") << 1 << 64;
}

void TestFileTransfer::rawSendIsExact() {
    QFETCH(int, delayMs);
    QFETCH(int, paceBytes);
    QTemporaryDir ours;
    // Every byte value, CR, LF and NUL among them, several times over.
    QByteArray data;
    for (int i = 0; i < 8 * 256; ++i)
        data += char(i % 256);
    writeFile(ours.filePath("raw.bin"), data);
    PtySession s;
    FileTransfer transfer(s.session);
    QSignalSpy finished(&transfer, &FileTransfer::finished);
    TransferOptions options;
    options.protocol = TransferProtocol::Raw;
    options.delayMs = delayMs;
    options.paceBytes = paceBytes;
    QVERIFY(transfer.send({ours.filePath("raw.bin")}, options));
    QCOMPARE(s.pty.readAtMaster(data.size(), kTransferMs), data);
    QVERIFY(!finished.isEmpty() || finished.wait(kTransferMs));
    QVERIFY2(finished.first().at(0).toBool(), qPrintable(finished.first().at(1).toString()));
    QCOMPARE(transfer.progress().totalBytes, data.size());
}

QTEST_GUILESS_MAIN(TestFileTransfer)
#include "tst_file_transfer.moc"
