// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/auto_log_writer.h"
#include "core/receive/timestamp.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives an AutoLogWriter against a real temporary folder and judges it by the files found there
// afterwards. A test fills in Settings, hands them over with setSettings() before start(), then
// passes chunks to write() with explicit times, so the expected names, stamps and midnight follow
// from those times and not from the wall clock. The shared start time lies two seconds before
// midnight, which lets a rotation by date be reached with a small step. Signal spies are attached
// before start(), because their counts are checked right after it returns.
const QDateTime kStart(QDate(2027, 1, 2), QTime(23, 59, 58));

// Sorting by name makes the lists comparable with literals. '-' sorts before '.', so
// "p_20270102-235958-2.log" comes ahead of "p_20270102-235958.log" although it was started later.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// The automatic log's files on a real folder: named from the template, rotated by size or at
// midnight with nothing lost or doubled, the oldest removed beyond those kept, and a folder
// that cannot be made reported.
class TestAutoLogWriter : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each test function and each data row. Replacing the pointer
    // deletes the previous folder with its contents, so files of one row cannot change the names
    // or counts of the next.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void fileIsNamedAndHoldsTheBytes_data();
    void fileIsNamedAndHoldsTheBytes();
    void sizeRotationCutsWithoutLoss_data();
    void sizeRotationCutsWithoutLoss();
    void midnightStartsTheNextFileWhereALineStarts();
    void onlyTheNewestOfTheLogsFilesAreKept();
    void eachStartIsANewFileNeverAnOldOneOverwritten();
    void folderThatCannotBeMadeEndsTheLog();

  private:
    // The "logs" folder is only named here and not created, so a start with these settings also
    // shows that the writer makes it. Fields not set here keep the defaults of Settings.
    [[nodiscard]] AutoLogWriter::Settings settings() const {
        AutoLogWriter::Settings s;
        s.folder = m_dir->filePath("logs");
        return s;
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestAutoLogWriter::fileIsNamedAndHoldsTheBytes_data() {
    QTest::addColumn<AutoLogWriter::Form>("form");
    QTest::addColumn<QByteArray>("expected");
    const qint64 t = kStart.toMSecsSinceEpoch();
    // The length is given because the data holds a NUL, at which a plain C string would end.
    QTest::newRow("bytes") << AutoLogWriter::Form::Bytes << QByteArray("ok\r\n\0\xFF", 6);
    // The second chunk follows a line end, so it opens a line of its own and carries the time of
    // its own read, 500 ms later. The NUL and 0xFF after the stamp are expected unchanged.
    QTest::newRow("stamped text") << AutoLogWriter::Form::StampedText
                                  << timestampPrefix(t) + QByteArray("ok\r\n", 4) +
                                         timestampPrefix(t + 500) + QByteArray("\0\xFF", 2);
}

void TestAutoLogWriter::fileIsNamedAndHoldsTheBytes() {
    QFETCH(AutoLogWriter::Form, form);
    QFETCH(QByteArray, expected);
    AutoLogWriter writer;
    AutoLogWriter::Settings s = settings();
    s.form = form;
    writer.setSettings(s);
    QSignalSpy started(&writer, &AutoLogWriter::fileStarted);
    QVERIFY(writer.start(QStringLiteral("ttyUSB0"), kStart));
    const QString path = QDir(s.folder).filePath("ttyUSB0_20270102-235958.log");
    QCOMPARE(writer.path(), path);
    // Counted with no event loop run in between, so the signal has to be emitted within start()
    // itself.
    QCOMPARE(started.size(), 1);
    writer.write("ok\r\n", kStart.toMSecsSinceEpoch());
    writer.write(QByteArray("\0\xFF", 2), kStart.toMSecsSinceEpoch() + 500);
    writer.stop();
    QVERIFY(!writer.isRunning());
    // Read after stop(), so the comparison does not depend on how soon write() reaches the disk.
    QCOMPARE(contents(path), expected);
}

void TestAutoLogWriter::sizeRotationCutsWithoutLoss_data() {
    QTest::addColumn<AutoLogWriter::Form>("form");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("largest");
    // 80 bytes: two files of exactly 40.
    QTest::newRow("bytes at the limit") << AutoLogWriter::Form::Bytes << 2 << 40;
    // A stamped line takes 25 bytes: one whole line to a file, none divided.
    QTest::newRow("text at line ends") << AutoLogWriter::Form::StampedText << 8 << 25;
}

void TestAutoLogWriter::sizeRotationCutsWithoutLoss() {
    QFETCH(AutoLogWriter::Form, form);
    QFETCH(int, files);
    QFETCH(int, largest);
    AutoLogWriter writer;
    AutoLogWriter::Settings s = settings();
    s.form = form;
    // The limit is 40 bytes. For bytes, the read covering 35 to 41 straddles it and has to be
    // divided, 5 bytes to the first file and 2 to the second. For stamped text a full line makes
    // 25 bytes, and a 15-byte stamp with even one byte of the next line would make 41.
    s.rotation = {LogRotation::Kind::Size, 40};
    writer.setSettings(s);
    QSignalSpy started(&writer, &AutoLogWriter::fileStarted);
    QVERIFY(writer.start(QStringLiteral("p"), kStart));
    // Eight lines of 10 bytes, in reads of 7 that end anywhere.
    QByteArray sent;
    for (int i = 0; i < 8; ++i)
        sent += "line " + QByteArray::number(i) + "...\n";
    // The last read is short: eleven reads of 7 cover 77 bytes, and mid() returns the 3 that are
    // left.
    for (qsizetype at = 0; at < sent.size(); at += 7)
        writer.write(sent.mid(at, 7), kStart.toMSecsSinceEpoch());
    writer.stop();
    QCOMPARE(started.size(), files);
    // One second's files: the first, then "-2", "-3"... in the order they were started.
    const QDir folder(s.folder);
    // Counting the folder's files as well as the signals catches a stray file that was never
    // announced.
    QCOMPARE(namesIn(s.folder).size(), files);
    QByteArray joined;
    // Walks the files by number and not through namesIn(), whose order would put "-2" before the
    // first file and join the pieces wrongly.
    for (int i = 1; i <= files; ++i) {
        const QByteArray file =
            contents(folder.filePath(i == 1 ? QStringLiteral("p_20270102-235958.log")
                                            : QStringLiteral("p_20270102-235958-%1.log").arg(i)));
        // The lower bound matters in the bytes case: 80 bytes end exactly on the limit, and no
        // empty third file may follow.
        QVERIFY2(file.size() > 0 && file.size() <= largest, file.constData());
        if (form == AutoLogWriter::Form::StampedText)
            QVERIFY2(file.endsWith('\n') && file.startsWith('['), file.constData());
        joined += file;
    }
    if (form == AutoLogWriter::Form::StampedText) {
        // Each 10-byte line is longer than a 7-byte read and so arrives in at least two pieces.
        // Eight stamps mean that a line gets its stamp once, not again for each piece or after a
        // change of file.
        QCOMPARE(joined.count(timestampPrefix(kStart.toMSecsSinceEpoch())), 8);
        joined.replace(timestampPrefix(kStart.toMSecsSinceEpoch()), "");
    }
    // With the stamps taken out, the files in order must equal what was sent, which shows a lost,
    // doubled or reordered byte in either form.
    QCOMPARE(joined, sent);
}

void TestAutoLogWriter::midnightStartsTheNextFileWhereALineStarts() {
    AutoLogWriter writer;
    AutoLogWriter::Settings s = settings();
    s.form = AutoLogWriter::Form::StampedText;
    s.rotation = {LogRotation::Kind::Midnight, 0};
    writer.setSettings(s);
    QVERIFY(writer.start(QStringLiteral("p"), kStart));
    const qint64 before = kStart.toMSecsSinceEpoch();
    // One second past midnight, so that the next file's name shows the time of the read that
    // opened it, 000001, and not midnight itself.
    const qint64 after = QDateTime(kStart.date().addDays(1), QTime(0, 0, 1)).toMSecsSinceEpoch();
    writer.write("evening ", before);
    writer.write("line\nnext", after); // the line under way at midnight ends in its file
    // Continues the line "next" a second later. No stamp is expected before " morning", since a
    // stamp belongs to the start of a line.
    writer.write(" morning\n", after + 1000);
    writer.stop();
    QCOMPARE(namesIn(s.folder), (QStringList{"p_20270102-235958.log", "p_20270103-000001.log"}));
    QCOMPARE(contents(QDir(s.folder).filePath("p_20270102-235958.log")),
             timestampPrefix(before) + "evening line\n");
    QCOMPARE(contents(QDir(s.folder).filePath("p_20270103-000001.log")),
             timestampPrefix(after) + "next morning\n");

    // Bytes as received go on to the next file with the first read after midnight.
    AutoLogWriter bytes;
    // A separate folder, because both writers start at kStart with the same port name and would
    // otherwise meet each other's files. The midnight rotation set above stays in force.
    s.folder = m_dir->filePath("bytes");
    s.form = AutoLogWriter::Form::Bytes;
    bytes.setSettings(s);
    QVERIFY(bytes.start(QStringLiteral("p"), kStart));
    bytes.write("abc", before);
    bytes.write("def", after);
    bytes.stop();
    // "abc" ends no line, yet "def" goes to the next file: waiting for a line start applies to
    // stamped text only.
    QCOMPARE(contents(QDir(s.folder).filePath("p_20270102-235958.log")), "abc");
    QCOMPARE(contents(QDir(s.folder).filePath("p_20270103-000001.log")), "def");
}

void TestAutoLogWriter::onlyTheNewestOfTheLogsFilesAreKept() {
    AutoLogWriter::Settings s = settings();
    s.keep = 2;
    // Created by hand here, since the older files have to be in place before the writer starts.
    QVERIFY(QDir().mkpath(s.folder));
    const QDir folder(s.folder);
    // Older logs of this port, one of another port and a file of the user's.
    const QStringList others{"p_20261231-100000.log", "p_20270101-100000.log",
                             "q_20261231-100000.log", "p_notes.log"};
    for (int i = 0; i < others.size(); ++i) {
        writeFile(folder.filePath(others[i]), "old");
        QFile file(folder.filePath(others[i]));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The times run from three days before kStart up to kStart itself, so the older log is
        // also the older one by modification time. "p_20261231-100000.log" gets 30 December,
        // "p_20270101-100000.log" the 31st.
        QVERIFY(file.setFileTime(kStart.addDays(-3 + i), QFileDevice::FileModificationTime));
    }
    AutoLogWriter writer;
    writer.setSettings(s);
    QVERIFY(writer.start(QStringLiteral("p"), kStart));
    writer.write("new", kStart.toMSecsSinceEpoch());
    writer.stop();
    // The limit of two counts the file just written, so one older log of "p" stays. The other
    // port's log and "p_notes.log" take no place in the count and are not removed.
    QCOMPARE(namesIn(s.folder), (QStringList{"p_20270101-100000.log", "p_20270102-235958.log",
                                             "p_notes.log", "q_20261231-100000.log"}));
    // Keeping one leaves the file being written, named as the older ones sort.
    s.keep = 1;
    writer.setSettings(s);
    // An hour earlier gives the name "p_20270102-225958.log", which sorts before the existing
    // "p_20270102-235958.log". Choosing by name alone would remove the file in use.
    QVERIFY(writer.start(QStringLiteral("p"), kStart.addSecs(-3600)));
    // The oldest go once the new file holds bytes: an open that brings none removes nothing.
    QCOMPARE(namesIn(s.folder).size(), 5);
    writer.write("newer", kStart.toMSecsSinceEpoch());
    // Checked without a stop(), so the removal has to happen while the log is still being written.
    QCOMPARE(namesIn(s.folder),
             (QStringList{"p_20270102-225958.log", "p_notes.log", "q_20261231-100000.log"}));
}

void TestAutoLogWriter::eachStartIsANewFileNeverAnOldOneOverwritten() {
    AutoLogWriter writer;
    writer.setSettings(settings());
    QVERIFY(writer.start(QStringLiteral("p"), kStart));
    writer.write("first", kStart.toMSecsSinceEpoch());
    // Starts again without a stop() while the first log is running. The name for that second is
    // taken, so the new file gets "-2" and "first" stays whole.
    QVERIFY(writer.start(QStringLiteral("p"), kStart));
    writer.write("second", kStart.toMSecsSinceEpoch());
    // A start that gets no bytes leaves nothing.
    QVERIFY(writer.start(QStringLiteral("p"), kStart));
    // The file is there as soon as start() returns, so its absence below means that stop() removed
    // it for being empty.
    QVERIFY(QFile::exists(writer.path()));
    writer.stop();
    const QDir folder(settings().folder);
    QCOMPARE(namesIn(folder.path()),
             (QStringList{"p_20270102-235958-2.log", "p_20270102-235958.log"}));
    QCOMPARE(contents(folder.filePath("p_20270102-235958.log")), "first");
    QCOMPARE(contents(folder.filePath("p_20270102-235958-2.log")), "second");
}

void TestAutoLogWriter::folderThatCannotBeMadeEndsTheLog() {
    writeFile(m_dir->filePath("plain"), "a file where the folder would be");
    AutoLogWriter writer;
    AutoLogWriter::Settings s = settings();
    // A folder cannot be made below a plain file, which gives a failure that does not depend on
    // the user's rights.
    s.folder = m_dir->filePath("plain/logs");
    writer.setSettings(s);
    QSignalSpy failed(&writer, &AutoLogWriter::failed);
    QVERIFY(!writer.start(QStringLiteral("p"), kStart));
    QCOMPARE(failed.size(), 1);
    // The signal's first argument is a message for the user, and it has to name the folder
    // concerned.
    QVERIFY2(failed.front().front().toString().contains(s.folder),
             qPrintable(failed.front().front().toString()));
    QVERIFY(!writer.isRunning());
    // A write after a failed start is ignored and raises no second report, so incoming data does
    // not repeat the message.
    writer.write("nothing", kStart.toMSecsSinceEpoch());
    QCOMPARE(failed.size(), 1);
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestAutoLogWriter)
#include "tst_auto_log_writer.moc"
