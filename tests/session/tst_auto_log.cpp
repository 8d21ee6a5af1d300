// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic log of a session on a real pseudo-terminal: a file for each open holding every
// byte, also while nothing else listens or an exchange claims the input, and a write that
// fails on a real file-size limit ends the log once while receiving goes on.
#include "session/auto_log.h"
#include "session/session.h"
#include "support/chunk_collector.h"
#include "support/file_size_limit.h"
#include "support/pty_session.h"
#include "support/test_files.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

namespace {

const qint64 kNow = QDateTime(QDate(2027, 1, 2), QTime(10, 20, 30)).toMSecsSinceEpoch();

// A session on a pseudo-terminal whose clock stands at kNow; the tests open it.
struct LogSession : PtySession {
    LogSession() : PtySession(Closed) {
        session.setClock([] { return kNow; });
    }
    // The name of the log file the default template gives at kNow.
    [[nodiscard]] QString logName(int number = 1) const {
        const QString base = pty.slavePath().section(u'/', -1) + "_20270102-102030";
        return number == 1 ? base + ".log" : base + QStringLiteral("-%1.log").arg(number);
    }
};

QByteArray numberedLines(qsizetype size) {
    QByteArray bytes;
    for (int i = 0; bytes.size() < size; ++i)
        bytes += "reading " + QByteArray::number(i).rightJustified(8, '0') + '\n';
    bytes.truncate(size);
    return bytes;
}

} // namespace

class TestAutoLog : public QObject {
    Q_OBJECT
  private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void eachOpenStartsAFileHoldingEveryByte();
    void logHearsWhatAClaimKeepsFromTheDisplay();
    void turningOnWhileOpenStartsAtOnceAndOffEndsTheFile();
    void failedWriteEndsTheLogOnceAndReceivingGoesOn();

  private:
    void setUp(AutoLog& log) {
        AutoLogWriter::Settings settings;
        settings.folder = m_dir->filePath("logs");
        log.setSettings(settings);
        log.setClock([] { return kNow; });
    }
    // The log set up and on, then the session opened: the log's first file is started.
    void openLogged(LogSession& device, AutoLog& log) {
        setUp(log);
        log.setOn(true);
        device.session.open();
    }
    [[nodiscard]] QString logPath(const QString& name) const {
        return QDir(m_dir->filePath("logs")).filePath(name);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Nothing else needs the chunks: the log's own demand has them handed on.
void TestAutoLog::eachOpenStartsAFileHoldingEveryByte() {
    LogSession device;
    AutoLog log(device.session);
    setUp(log);
    log.setOn(true);
    QVERIFY(!log.isWriting());
    QSignalSpy started(&log, &AutoLog::fileStarted);
    device.session.open();
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.front().front().toString(), logPath(device.logName()));
    const QByteArray first = numberedLines(300 * 1000);
    std::thread writer([&] { device.pty.writeAllAtMaster(first); });
    QTRY_COMPARE_WITH_TIMEOUT(device.session.bytesWaiting() == 0 &&
                                  QFileInfo(logPath(device.logName())).size() == first.size(),
                              true, 30000);
    writer.join();

    // Reopened with other settings, and opened again after a close: a new file each time.
    device.session.reopen();
    device.pty.writeAtMaster("second\n");
    QTRY_COMPARE(contents(logPath(device.logName(2))), "second\n");
    device.session.close();
    QVERIFY(!log.isWriting());
    device.session.open();
    device.pty.writeAtMaster("third\n");
    QTRY_COMPARE(contents(logPath(device.logName(3))), "third\n");
    device.session.close();
    QCOMPARE(contents(logPath(device.logName())), first);
    QCOMPARE(started.size(), 3);
}

void TestAutoLog::logHearsWhatAClaimKeepsFromTheDisplay() {
    LogSession device;
    AutoLog log(device.session);
    openLogged(device, log);
    ChunkCollector display(device.session);
    QObject claimant;
    QByteArray claimed;
    QVERIFY(device.session.claim(&claimant,
                                 [&](const ReceivedChunk& chunk) { claimed += chunk.bytes; }));
    device.pty.writeAtMaster("handshake\x06");
    QTRY_COMPARE(claimed, "handshake\x06");
    device.session.release(&claimant);
    device.pty.writeAtMaster("after\n");
    QTRY_COMPARE(display.bytes, "after\n");
    device.session.close();
    QCOMPARE(contents(logPath(device.logName())), "handshake\x06"
                                                  "after\n");
}

void TestAutoLog::turningOnWhileOpenStartsAtOnceAndOffEndsTheFile() {
    LogSession device;
    device.session.open();
    ChunkCollector display(device.session);
    AutoLog log(device.session);
    setUp(log);
    device.pty.writeAtMaster("before\n");
    QTRY_COMPARE(display.bytes, "before\n");
    log.setOn(true);
    QVERIFY(log.isWriting());
    device.pty.writeAtMaster("during\n");
    QTRY_COMPARE(display.bytes, "before\nduring\n");
    log.setOn(false);
    QVERIFY(!log.isWriting());
    device.pty.writeAtMaster("after\n");
    QTRY_COMPARE(display.bytes, "before\nduring\nafter\n");
    QCOMPARE(contents(logPath(device.logName())), "during\n");
    // Off, a new open starts nothing.
    device.session.reopen();
    QVERIFY(!log.isWriting());
    QCOMPARE(QDir(m_dir->filePath("logs")).entryList(QDir::Files).size(), 1);
}

void TestAutoLog::failedWriteEndsTheLogOnceAndReceivingGoesOn() {
    constexpr qsizetype kLimit = 64 * 1024;
    LogSession device;
    AutoLog log(device.session);
    openLogged(device, log);
    ChunkCollector display(device.session);
    QSignalSpy failed(&log, &AutoLog::failed);
    QSignalSpy changed(&log, &AutoLog::changed);
    const QByteArray flood = numberedLines(4 * kLimit);
    {
        const FileSizeLimit limit(kLimit);
        QVERIFY(limit.isSet());
        std::thread writer([&] { device.pty.writeAllAtMaster(flood); });
        QTRY_COMPARE_WITH_TIMEOUT(display.bytes.size(), flood.size(), 30000);
        writer.join();
        QTRY_COMPARE(failed.size(), 1);
        QTRY_VERIFY(!log.isWriting());
    }
    QCOMPARE(display.bytes, flood);
    const QString message = failed.front().front().toString();
    QVERIFY2(message.contains(logPath(device.logName())) && message.contains("File too large"),
             qPrintable(message));
    QVERIFY(!log.isOn());
    QVERIFY(changed.size() >= 1);
    // The file holds what went in before the limit, exactly.
    QCOMPARE(contents(logPath(device.logName())), flood.first(kLimit));
    // Off now: more bytes and another open write nothing and tell nothing more.
    device.pty.writeAtMaster("more\n");
    QTRY_COMPARE(display.bytes.size(), flood.size() + 5);
    device.session.reopen();
    QVERIFY(!log.isWriting());
    QCOMPARE(failed.size(), 1);
}

QTEST_GUILESS_MAIN(TestAutoLog)
#include "tst_auto_log.moc"
