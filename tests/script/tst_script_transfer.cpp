// SPDX-License-Identifier: GPL-3.0-or-later
// port.send_file and port.receive_file on a real pseudo-terminal against the real other ends
// (lrzsz's sx/rx, sb/rb, sz/rz and gkermit): each protocol in both directions, byte for byte;
// the bad arguments a script is told of; the refusals it is given as nil and the reason; and
// a stop of the script during a transfer, which the peer hears as a cancel.
#include "script_fixture.h"
#include "support/modem_padding.h"
#include "support/peer_process.h"
#include "support/pty_session.h"
#include "support/test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/stat.h>

namespace {

// How long a transfer may take at most: a stop for a hang, not a measure.
constexpr int kTransferMs = 120'000;

// The script of a transfer: the function, the file or folder in arg[1], the protocol in
// arg[2], the options as Lua text; it logs "= " and what the call gave.
QByteArray transferScript(const char* function, const QByteArray& options) {
    return QByteArray("local ok, why = port.") + function + "(arg[1], arg[2]" +
           (options.isEmpty() ? QByteArray() : ", " + options) +
           ")\n"
           "log('= ' .. tostring(ok) .. ' ' .. tostring(why))";
}

// What the call gave, as the script logged it.
QString outcome(const QStringList& log) {
    for (const QString& line : log)
        if (line.startsWith(QStringLiteral("= ")))
            return line.mid(2);
    return QStringLiteral("<no outcome in the log: %1>").arg(log.join(u'|'));
}

QStringList withFile(QStringList arguments, const QString& path) {
    for (QString& argument : arguments)
        if (argument == QStringLiteral("FILE"))
            argument = path;
    return arguments;
}

// Bytes that do not end in XMODEM's padding, so that a trimmed file must be them exactly.
QByteArray fileBytes(qsizetype size, quint32 seed) {
    QByteArray bytes = randomBytes(size, seed);
    if (!bytes.isEmpty() && bytes.back() == '\x1a')
        bytes.back() = 'x';
    return bytes;
}

} // namespace

class TestScriptTransfer : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void sendToPeer_data();
    void sendToPeer();
    void receiveFromPeer_data();
    void receiveFromPeer();
    void rawSendIsExact();
    void badArgumentsAreErrors_data();
    void badArgumentsAreErrors();
    void refusalsAreGivenAsNilAndReason_data();
    void refusalsAreGivenAsNilAndReason();
    void existingFileIsReplacedOnlyWhenAsked();
    void stopCancelsTheTransferOnBothSides_data();
    void stopCancelsTheTransferOnBothSides();
};

void TestScriptTransfer::initTestCase() {
    for (const char* program : {"sx", "rx", "sb", "rb", "sz", "rz", "gkermit"})
        if (QStandardPaths::findExecutable(program).isEmpty())
            QSKIP("lrzsz or gkermit is not installed (scripts/install-deps.sh)");
}

// The protocol and options as the script names them, the peer that receives (FILE stands for
// its file), and the size the peer's file must have: the file's own, or XMODEM's padded one.
void TestScriptTransfer::sendToPeer_data() {
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("keptSize");

    const QStringList rx{"-b", "-c", "FILE"};
    QTest::newRow("xmodem to rx: 128-byte blocks")
        << "xmodem" << QByteArray() << "rx" << rx << 1536;
    QTest::newRow("xmodem, block = 1024, to rx")
        << "xmodem" << QByteArray("{block = 1024}") << "rx" << rx << 2048;
    QTest::newRow("xmodem-1k to rx") << "xmodem-1k" << QByteArray() << "rx" << rx << 2048;
    QTest::newRow("xmodem-1k, block = 128, to rx")
        << "xmodem-1k" << QByteArray("{block = 128}") << "rx" << rx << 1536;
    QTest::newRow("xmodem to rx asking for the sum")
        << "xmodem" << QByteArray("{retries = 3, timeout_ms = 5000}") << "rx"
        << QStringList{"-b", "FILE"} << 1536;
    QTest::newRow("ymodem to rb") << "ymodem" << QByteArray() << "rb" << QStringList{"-b"} << 1500;
    QTest::newRow("zmodem to rz") << "zmodem" << QByteArray() << "rz" << QStringList{"-b"} << 1500;
    QTest::newRow("kermit to gkermit")
        << "kermit" << QByteArray() << "gkermit" << QStringList{"-i", "-r"} << 1500;
}

void TestScriptTransfer::sendToPeer() {
    QFETCH(QString, protocol);
    QFETCH(QByteArray, options);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, keptSize);
    QTemporaryDir ours;
    QTemporaryDir theirs;
    const QByteArray data = fileBytes(1500, quint32(qHash(protocol + options)));
    writeFile(ours.filePath("image.bin"), data);

    ScriptFixture fixture;
    PeerProcess peer;
    peer.start(fixture.pty.masterFd(), program, withFile(arguments, "image.bin"), theirs.path());
    ScriptOptions script = ScriptFixture::optionsFor(transferScript("send_file", options));
    script.arguments = {ours.filePath("image.bin"), protocol};
    fixture.start(script);
    QVERIFY(fixture.waitForEnd(kTransferMs));
    QVERIFY2(!fixture.run.result().scriptError, qPrintable(fixture.run.result().message));
    QCOMPARE(outcome(fixture.log), QStringLiteral("true nil"));
    QVERIFY2(peer.succeeded(kTransferMs), qPrintable(peer.log()));
    const QByteArray kept = contents(theirs.filePath("image.bin"));
    QCOMPARE(kept.size(), keptSize);
    QVERIFY(keptSize == data.size() ? kept == data : keptWithPadding(kept, data, 1024));
}

// The protocol and options, the peer that sends (FILE stands for its file), whether the
// script names a file to receive into rather than a folder, and the name the file must have
// in the folder (a prefix) and whether it holds the bytes exactly.
void TestScriptTransfer::receiveFromPeer_data() {
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("intoFile");
    QTest::addColumn<QString>("keptName");
    QTest::addColumn<bool>("exact");

    QTest::newRow("xmodem from sx, into a folder")
        << "xmodem" << QByteArray() << "sx" << QStringList{"-b", "FILE"} << false << "received-"
        << false;
    QTest::newRow("xmodem from sx, the sum asked for, into a file named")
        << "xmodem" << QByteArray("{checksum = 'sum'}") << "sx" << QStringList{"-b", "FILE"} << true
        << "named.bin" << false;
    QTest::newRow("xmodem-1k from sx -k, the padding trimmed")
        << "xmodem-1k" << QByteArray("{checksum = 'crc', trim = true}") << "sx"
        << QStringList{"-b", "-k", "FILE"} << false << "received-" << true;
    QTest::newRow("ymodem from sb") << "ymodem" << QByteArray() << "sb" << QStringList{"-b", "FILE"}
                                    << false << "firmware.bin" << true;
    QTest::newRow("zmodem from sz") << "zmodem" << QByteArray() << "sz" << QStringList{"-b", "FILE"}
                                    << false << "firmware.bin" << true;
    QTest::newRow("kermit from gkermit")
        << "kermit" << QByteArray() << "gkermit" << QStringList{"-i", "-s", "FILE"} << false
        << "firmware.bin" << true;
}

void TestScriptTransfer::receiveFromPeer() {
    QFETCH(QString, protocol);
    QFETCH(QByteArray, options);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, intoFile);
    QFETCH(QString, keptName);
    QFETCH(bool, exact);
    QTemporaryDir ours;
    QTemporaryDir theirs;
    const QByteArray data = fileBytes(3000, quint32(qHash(protocol + options)));
    const QString sent = theirs.filePath("firmware.bin");
    writeFile(sent, data);

    ScriptFixture fixture;
    ScriptOptions script = ScriptFixture::optionsFor(transferScript("receive_file", options));
    script.arguments = {intoFile ? ours.filePath(keptName) : ours.path(), protocol};
    fixture.start(script);
    PeerProcess peer;
    peer.start(fixture.pty.masterFd(), program, withFile(arguments, sent), theirs.path());
    QVERIFY(fixture.waitForEnd(kTransferMs));
    QVERIFY2(!fixture.run.result().scriptError, qPrintable(fixture.run.result().message));
    QCOMPARE(outcome(fixture.log), QStringLiteral("true nil"));
    QVERIFY2(peer.succeeded(kTransferMs), qPrintable(peer.log()));
    // The file alone is in the folder: no temporary file is left beside it.
    const QStringList names =
        QDir(ours.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    QCOMPARE(names.size(), 1);
    QVERIFY2(names.first().startsWith(keptName), qPrintable(names.first()));
    const QByteArray kept = contents(ours.filePath(names.first()));
    QVERIFY(exact ? kept == data : keptWithPadding(kept, data, 128));
}

// A raw send is the file's bytes exactly, every value among them, paced or not.
void TestScriptTransfer::rawSendIsExact() {
    QTemporaryDir ours;
    QByteArray data;
    for (int i = 0; i < 256; ++i)
        data.append(char(i));
    data = data.repeated(4);
    writeFile(ours.filePath("raw.bin"), data);
    for (const QByteArray& options : {QByteArray(), QByteArray("{delay_ms = 1}")}) {
        ScriptFixture fixture;
        ScriptOptions script = ScriptFixture::optionsFor(transferScript("send_file", options));
        script.arguments = {ours.filePath("raw.bin"), QStringLiteral("raw")};
        fixture.start(script);
        QCOMPARE(fixture.pty.readAtMaster(data.size(), kTransferMs), data);
        QVERIFY(fixture.waitForEnd(kTransferMs));
        QCOMPARE(outcome(fixture.log), QStringLiteral("true nil"));
    }
}

// A call the script got wrong, and what the error names.
void TestScriptTransfer::badArgumentsAreErrors_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("named");

    QTest::newRow("an unknown protocol")
        << QByteArray("port.send_file('f.bin', 'ftp')") << "unknown protocol 'ftp'";
    QTest::newRow("no protocol") << QByteArray("port.receive_file('.')") << "bad argument #2";
    QTest::newRow("a path that is no string")
        << QByteArray("port.receive_file(42, 'ymodem')") << "a folder or a file's path";
    QTest::newRow("a list of paths holding a number")
        << QByteArray("port.send_file({'a.bin', 7}, 'ymodem')") << "a file's path is a string";
    QTest::newRow("an unknown option")
        << QByteArray("port.send_file('f.bin', 'ymodem', {speed = 9600})")
        << "unknown option 'speed'";
    QTest::newRow("options that are no table")
        << QByteArray("port.send_file('f.bin', 'ymodem', 'fast')") << "table expected";
    QTest::newRow("a checksum of another name")
        << QByteArray("port.receive_file('.', 'xmodem', {checksum = 'md5'})")
        << "option checksum is \"auto\", \"crc\" or \"sum\"";
    QTest::newRow("a block of another size")
        << QByteArray("port.send_file('f.bin', 'xmodem', {block = 512})")
        << "option block is 128 or 1024";
    QTest::newRow("128-byte blocks for a ymodem send")
        << QByteArray("port.send_file('f.bin', 'ymodem', {block = 128})")
        << "option block = 128 is for xmodem";
    QTest::newRow("retries as text")
        << QByteArray("port.send_file('f.bin', 'xmodem', {retries = '10'})")
        << "option retries is a whole number of at least 0";
    QTest::newRow("negative retries")
        << QByteArray("port.send_file('f.bin', 'xmodem', {retries = -1})")
        << "option retries is a whole number of at least 0";
    QTest::newRow("a time-out of no time")
        << QByteArray("port.send_file('f.bin', 'xmodem', {timeout_ms = 0})")
        << "option timeout_ms is a whole number of at least 1";
    QTest::newRow("a fractional delay")
        << QByteArray("port.send_file('f.bin', 'raw', {delay_ms = 0.5})")
        << "option delay_ms is a whole number of at least 0";
    QTest::newRow("trim as a number") << QByteArray("port.receive_file('.', 'xmodem', {trim = 1})")
                                      << "option trim is true or false";
    QTest::newRow("replace as text")
        << QByteArray("port.receive_file('.', 'ymodem', {replace = 'yes'})")
        << "option replace is true or false";
}

void TestScriptTransfer::badArgumentsAreErrors() {
    QFETCH(QByteArray, source);
    QFETCH(QString, named);
    ScriptFixture fixture;
    const ScriptResult& result = fixture.runToEnd(source + "\nlog('after')");
    QVERIFY(result.scriptError);
    QVERIFY2(result.message.contains(named), qPrintable(result.message));
    QVERIFY(fixture.log.isEmpty());
    // Nothing started: nothing reached the device.
    QCOMPARE(fixture.pty.readAtMaster(), QByteArray());
}

// What the script asks for that the transfer refuses, and what the reason must hold; the
// script goes on after it. FOLDER stands for a folder of the test's, FIFO for a FIFO in it.
void TestScriptTransfer::refusalsAreGivenAsNilAndReason_data() {
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a FIFO to send")
        << QByteArray("port.send_file('FIFO', 'ymodem')") << "不是普通文件";
    QTest::newRow("a FIFO among the files of a batch")
        << QByteArray("port.send_file({'FOLDER/a.bin', 'FIFO'}, 'ymodem')") << "不是普通文件";
    QTest::newRow("a FIFO to receive into")
        << QByteArray("port.receive_file('FIFO', 'xmodem')") << "已存在";
    QTest::newRow("a folder to send")
        << QByteArray("port.send_file('FOLDER', 'xmodem')") << "不是普通文件";
    QTest::newRow("a file that is not there")
        << QByteArray("port.send_file('FOLDER/none.bin', 'kermit')") << "不存在";
    QTest::newRow("two files for xmodem")
        << QByteArray("port.send_file({'FOLDER/a.bin', 'FOLDER/a.bin'}, 'xmodem')")
        << "一次只能发送一个文件";
    QTest::newRow("a raw receive")
        << QByteArray("port.receive_file('FOLDER', 'raw')") << "原样传输只能发送";
    QTest::newRow("a zmodem receive into a file")
        << QByteArray("port.receive_file('FOLDER/a.bin', 'zmodem')") << "文件夹";
}

void TestScriptTransfer::refusalsAreGivenAsNilAndReason() {
    QFETCH(QByteArray, call);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    writeFile(folder.filePath("a.bin"), "a");
    const QString fifo = folder.filePath("fifo");
    QCOMPARE(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    call.replace("FIFO", fifo.toUtf8()).replace("FOLDER", folder.path().toUtf8());

    ScriptFixture fixture;
    const ScriptResult& result =
        fixture.runToEnd("local ok, why = " + call + "\nlog(ok, why)\nlog('after')");
    QVERIFY2(!result.scriptError, qPrintable(result.message));
    QCOMPARE(fixture.log.size(), 2);
    QVERIFY2(fixture.log.first().startsWith(QStringLiteral("nil ")) &&
                 fixture.log.first().contains(reason),
             qPrintable(fixture.log.first()));
    QCOMPARE(fixture.log.last(), QStringLiteral("after"));
    QCOMPARE(QDir(folder.path())
                 .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System),
             (QStringList{"a.bin", "fifo"}));
    QCOMPARE(contents(folder.filePath("a.bin")), QByteArray("a"));
    QCOMPARE(fixture.pty.readAtMaster(), QByteArray());
}

// A file of the name sent that is there already stays as it was, unless replace = true.
void TestScriptTransfer::existingFileIsReplacedOnlyWhenAsked() {
    for (bool replace : {false, true}) {
        QTemporaryDir ours;
        QTemporaryDir theirs;
        writeFile(ours.filePath("f.bin"), "old");
        writeFile(theirs.filePath("f.bin"), "new contents");
        ScriptFixture fixture;
        ScriptOptions script = ScriptFixture::optionsFor(
            transferScript("receive_file", replace ? "{replace = true}" : "{replace = false}"));
        script.arguments = {ours.path(), QStringLiteral("ymodem")};
        fixture.start(script);
        PeerProcess peer;
        peer.start(fixture.pty.masterFd(), "sb", {"-b", theirs.filePath("f.bin")}, theirs.path());
        QVERIFY(fixture.waitForEnd(kTransferMs));
        const QString given = outcome(fixture.log);
        if (replace)
            QCOMPARE(given, QStringLiteral("true nil"));
        else
            QVERIFY2(given.startsWith(QStringLiteral("nil ")) && given.contains("已存在"),
                     qPrintable(given));
        QCOMPARE(contents(ours.filePath("f.bin")),
                 replace ? QByteArray("new contents") : QByteArray("old"));
        QCOMPARE(
            QDir(ours.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList{"f.bin"});
        peer.process.kill();
        peer.process.waitForFinished();
    }
}

// The direction, the protocol, the peer (FILE stands for its file), and how the script is
// stopped: by its stop, or by its run going away (the window closing).
void TestScriptTransfer::stopCancelsTheTransferOnBothSides_data() {
    QTest::addColumn<bool>("sending");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("destroyed");

    QTest::addColumn<QString>("peerSays");

    // -vv: lrzsz then says that the other side cancelled (its exit code is 128 for any
    // failure); sz, cancelled amid its stream, says only that the transfer is incomplete.
    QTest::newRow("ymodem send to rb, stopped")
        << true << QString("ymodem") << QString("rb") << QStringList{"-vv", "-b"} << false
        << QString("Sender Cancelled");
    QTest::newRow("ymodem receive from sb, stopped")
        << false << QString("ymodem") << QString("sb") << QStringList{"-vv", "-b", "FILE"} << false
        << QString("Cancelled");
    QTest::newRow("xmodem send to rx, the run destroyed")
        << true << QString("xmodem") << QString("rx") << QStringList{"-vv", "-b", "-c", "big.bin"}
        << true << QString("Sender Cancelled");
    QTest::newRow("zmodem receive from sz, stopped")
        << false << QString("zmodem") << QString("sz") << QStringList{"-vv", "-b", "FILE"} << false
        << QString("Transfer incomplete");
}

void TestScriptTransfer::stopCancelsTheTransferOnBothSides() {
    QFETCH(bool, sending);
    QFETCH(QString, protocol);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, destroyed);
    QFETCH(QString, peerSays);
    QTemporaryDir ours;
    QTemporaryDir theirs;
    const QString file = (sending ? ours : theirs).filePath("big.bin");
    writeFile(file, randomBytes(4 * 1024 * 1024, 9));

    PtySession s;
    auto run = std::make_unique<ScriptRun>(s.session);
    QStringList log;
    QObject::connect(run.get(), &ScriptRun::logged, run.get(),
                     [&log](const QString& line) { log << line; });
    ScriptOptions script = ScriptFixture::optionsFor(
        transferScript(sending ? "send_file" : "receive_file", QByteArray()));
    script.arguments = {sending ? file : ours.path(), protocol};
    PeerProcess peer;
    // The stop comes once the transfer is well under way: a receive is stopped as soon as
    // 64 KB came in (a ZMODEM transfer on a pseudo-terminal is over in a few polls), a send
    // once the peer has written 64 KB, while it waits for the next block.
    QSignalSpy finished(run.get(), &ScriptRun::finished);
    const auto stop = [&] {
        if (destroyed)
            run.reset();
        else
            run->stop(ScriptRun::StopReason::Signal);
    };
    qint64 heard = 0;
    QObject::connect(
        &s.session, &Session::rawReceived, &s.session, [&](const ReceivedChunk& chunk) {
            heard += chunk.bytes.size();
            if (!sending && heard > 64 * 1024 && heard - chunk.bytes.size() <= 64 * 1024)
                QTimer::singleShot(0, &s.session, stop);
        });
    if (sending)
        peer.start(s.pty.masterFd(), program, withFile(arguments, file), theirs.path());
    run->start(script);
    if (!sending)
        peer.start(s.pty.masterFd(), program, withFile(arguments, file), theirs.path());
    if (sending) {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(theirs.filePath("big.bin")).size() > 64 * 1024,
                                 kTransferMs);
        stop();
    }
    if (destroyed) {
        QTRY_VERIFY_WITH_TIMEOUT(!run, kTransferMs);
    } else {
        QVERIFY(finished.wait(kTransferMs));
        QVERIFY(run->result().stopped);
        QVERIFY(!run->result().scriptError);
        // The script never went past the call; the log says where the transfer was cancelled.
        QVERIFY2(outcome(log).startsWith("<no outcome"), qPrintable(log.join(u'|')));
        QTRY_VERIFY2(log.join(u'|').contains(QStringLiteral("取消")), qPrintable(log.join(u'|')));
    }
    // The peer hears the cancel: it ends unsuccessfully, on its own, saying so, and not after
    // waiting for an answer in vain.
    QVERIFY(!peer.succeeded(kTransferMs));
    const QString peerLog = peer.log();
    QVERIFY2(peer.process.exitStatus() == QProcess::NormalExit, qPrintable(peerLog));
    QVERIFY2(peerLog.contains(peerSays) && !peerLog.contains("timeout", Qt::CaseInsensitive),
             qPrintable(peerLog.right(400)));
    // No part of the file under its real name on our side.
    if (!sending)
        QVERIFY(!QFileInfo::exists(ours.filePath("big.bin")));
    QVERIFY(s.session.isOpen());
}

QTEST_GUILESS_MAIN(TestScriptTransfer)
#include "tst_script_transfer.moc"
