// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/capture_writer.h"
#include "tests/support/test_files.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray allByteValues() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    return bytes;
}

} // namespace

// Capture to a file: every byte raw and in order, on disk soon after it came, failures
// reported once.
class TestCaptureWriter : public QObject {
    Q_OBJECT
  private slots:
    void init() { dir_ = std::make_unique<QTemporaryDir>(); }
    void bytesReachTheFileSoonWithoutAFlush();
    void appendOrReplace_data();
    void appendOrReplace();
    void stopWritesWhatWaits();
    void manyBytesAreWrittenWithoutWaitingForTheTimer();
    void unopenableFileGivesItsReason();
    void failedWriteEndsTheCaptureAndIsReportedOnce_data();
    void failedWriteEndsTheCaptureAndIsReportedOnce();

  private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestCaptureWriter::bytesReachTheFileSoonWithoutAFlush() {
    const QString path = dir_->filePath("capture.bin");
    CaptureWriter writer;
    QVERIFY(writer.start(path, CaptureWriter::Mode::Replace).isEmpty());
    QSignalSpy progressed(&writer, &CaptureWriter::progressed);
    QByteArray sent;
    for (int i = 0; i < 3; ++i) {
        writer.write(allByteValues());
        sent += allByteValues();
    }
    QElapsedTimer clock;
    clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(contents(path), sent, 1000);
    QVERIFY(clock.elapsed() >= CaptureWriter::kFlushMs / 2); // gathered, not written per call
    QCOMPARE(writer.bytesWritten(), sent.size());
    QCOMPARE(progressed.size(), 1);
    QCOMPARE(progressed.front().front().toLongLong(), sent.size());
}

void TestCaptureWriter::appendOrReplace_data() {
    QTest::addColumn<CaptureWriter::Mode>("mode");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("append") << CaptureWriter::Mode::Append << QByteArray("old\nnew\0\xFF", 9);
    QTest::newRow("replace") << CaptureWriter::Mode::Replace << QByteArray("new\0\xFF", 5);
}

void TestCaptureWriter::appendOrReplace() {
    QFETCH(CaptureWriter::Mode, mode);
    QFETCH(QByteArray, expected);
    const QString path = dir_->filePath("existing.log");
    writeFile(path, "old\n");
    CaptureWriter writer;
    QVERIFY(writer.start(path, mode).isEmpty());
    writer.write(QByteArray("new\0\xFF", 5));
    writer.stop();
    QVERIFY(!writer.isRunning());
    QCOMPARE(contents(path), expected);
}

void TestCaptureWriter::stopWritesWhatWaits() {
    const QString path = dir_->filePath("stop.bin");
    CaptureWriter writer;
    QVERIFY(writer.start(path, CaptureWriter::Mode::Replace).isEmpty());
    writer.write("abc");
    writer.stop();
    QCOMPARE(contents(path), QByteArray("abc"));
    // Bytes after the stop go nowhere, not even when what waits is written.
    writer.write("def");
    QVERIFY(writer.flush());
    QCOMPARE(contents(path), QByteArray("abc"));
}

void TestCaptureWriter::manyBytesAreWrittenWithoutWaitingForTheTimer() {
    const QString path = dir_->filePath("many.bin");
    CaptureWriter writer;
    QVERIFY(writer.start(path, CaptureWriter::Mode::Replace).isEmpty());
    const QByteArray many(CaptureWriter::kFlushBytes, 'm');
    writer.write(many);
    QSignalSpy progressed(&writer, &CaptureWriter::progressed);
    QVERIFY(progressed.wait(CaptureWriter::kFlushMs / 2));
    QCOMPARE(contents(path), many);
}

void TestCaptureWriter::unopenableFileGivesItsReason() {
    const QString path = dir_->filePath("no/such/folder/capture.bin");
    CaptureWriter writer;
    const QString failure = writer.start(path, CaptureWriter::Mode::Replace);
    QVERIFY2(failure.contains(path) && failure.contains("No such file"), qPrintable(failure));
    QVERIFY(!writer.isRunning());
}

// A full device, and a file removed while the capture runs.
void TestCaptureWriter::failedWriteEndsTheCaptureAndIsReportedOnce_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("cause");
    QTest::newRow("full") << "/dev/full"
                          << "No space left on device";
    QTest::newRow("removed") << "removed.bin"
                             << "文件已被删除";
}

void TestCaptureWriter::failedWriteEndsTheCaptureAndIsReportedOnce() {
    QFETCH(QString, target);
    QFETCH(QString, cause);
    const QString path = target.startsWith('/') ? target : dir_->filePath(target);
    CaptureWriter writer;
    QVERIFY(writer.start(path, CaptureWriter::Mode::Append).isEmpty());
    QSignalSpy failed(&writer, &CaptureWriter::failed);
    if (!target.startsWith('/'))
        QVERIFY(QFile::remove(path));
    writer.write("lost");
    QTRY_COMPARE(failed.size(), 1);
    const QString message = failed.front().front().toString();
    QVERIFY2(message.contains(path) && message.contains(cause), qPrintable(message));
    QVERIFY(!writer.isRunning());
    writer.write("more");
    QVERIFY(writer.flush());
    writer.stop();
    QCOMPARE(failed.size(), 1);
}

QTEST_GUILESS_MAIN(TestCaptureWriter)
#include "tst_capture_writer.moc"
