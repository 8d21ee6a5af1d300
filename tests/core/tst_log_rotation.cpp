// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/log_rotation.h"
#include "core/receive/stamped_lines.h"
#include "core/receive/timestamp.h"

#include <QTest>

// Checks the decisions behind splitting and clearing up an automatic log, with bytes, dates and
// file lists made in memory. One group asks how many pending bytes the current file still takes
// and whether its day has ended, another which old files are dropped. The last feeds reads through
// StampedLines, which carries the state of an unfinished line from one read to the next. The
// declarations here let the two nested enums be table columns.
Q_DECLARE_METATYPE(LogRotation::Cut)
Q_DECLARE_METATYPE(LogRotation::Kind)

// When an automatic log goes on to its next file, which old files go, and the form of its
// text with a time per line.
class TestLogRotation : public QObject {
    Q_OBJECT
  private slots:
    void cutBySize_data();
    void cutBySize();
    void midnight_data();
    void midnight();
    void newestFilesAreKept_data();
    void newestFilesAreKept();
    void linesAreStampedOnceWhereverReadsEnd_data();
    void linesAreStampedOnceWhereverReadsEnd();
};

void TestLogRotation::cutBySize_data() {
    QTest::addColumn<LogRotation::Kind>("kind");
    QTest::addColumn<QByteArray>("pending");
    // "written" is what the file already holds, and "midLine" says that its last line is still
    // unfinished. The cells for "written" carry the LL suffix because Qt Test wants the exact
    // column type, and a plain int is not a qint64.
    QTest::addColumn<qint64>("written");
    QTest::addColumn<LogRotation::Cut>("cut");
    QTest::addColumn<bool>("midLine");
    QTest::addColumn<int>("taken");
    using K = LogRotation::Kind;
    const auto any = LogRotation::Cut::Anywhere;
    const auto lines = LogRotation::Cut::AtLineEnds;
    // The limit is 10 bytes.
    QTest::newRow("fits") << K::Size << QByteArray("abcd") << 6LL << any << false << 4;
    // 6 + 4 = 10 reaches the limit without passing it, so everything is taken and the line ends do
    // not matter.
    QTest::newRow("fits exactly") << K::Size << QByteArray("abcd") << 6LL << lines << true << 4;
    // 10 - 6 leaves room for 4 bytes, so "ef" is left for the next file.
    QTest::newRow("bytes cut at the limit")
        << K::Size << QByteArray("abcdef") << 6LL << any << false << 4;
    // A result of 0 with bytes pending means that the next file has to begin first.
    QTest::newRow("full file takes nothing")
        << K::Size << QByteArray("ab") << 10LL << any << false << 0;
    QTest::newRow("empty file takes the limit")
        << K::Size << QByteArray(25, 'x') << 0LL << any << false << 10;
    // "a\nbc\n" is 5 bytes; the next line would bring the file to 11, so it is left whole for the
    // next file.
    QTest::newRow("text at the last line end within")
        << K::Size << QByteArray("a\nbc\ndefgh\n") << 0LL << lines << false << 5;
    // The 7 bytes do not fit into the 4 that remain, and the file ends at a line end, so nothing
    // is taken and the line is not split.
    QTest::newRow("text: whole last line starts anew")
        << K::Size << QByteArray("abcdef\n") << 6LL << lines << false << 0;
    // Here the file already holds the start of the line, so the rest is taken up to its line end.
    // The file grows to 13 bytes, past the limit, and "gh" waits for the next one.
    QTest::newRow("text: a line under way is finished")
        << K::Size << QByteArray("abcdef\ngh") << 6LL << lines << true << 7;
    // Taking nothing into an empty file would only lead to another empty file, so a line of 31
    // bytes goes in whole despite the limit of 10.
    QTest::newRow("text: one long line stays whole") << K::Size << QByteArray(30, 'x') + '\n'
                                                     << 0LL << lines << false << 31;
    // Without a line end there is no place to cut, so all the bytes are taken.
    QTest::newRow("text: no line end at all")
        << K::Size << QByteArray(30, 'x') << 0LL << lines << false << 30;
    QTest::newRow("no rotation") << K::None << QByteArray(30, 'x') << 6LL << any << false << 30;
    // A log that changes files at midnight ignores the size limit; dayEnded() decides for it
    // instead.
    QTest::newRow("midnight is not by size")
        << K::Midnight << QByteArray(30, 'x') << 6LL << any << false << 30;
}

void TestLogRotation::cutBySize() {
    QFETCH(LogRotation::Kind, kind);
    QFETCH(QByteArray, pending);
    QFETCH(qint64, written);
    QFETCH(LogRotation::Cut, cut);
    QFETCH(bool, midLine);
    QFETCH(int, taken);
    const LogRotation rotation{kind, 10};
    QCOMPARE(int(rotation.takes(pending, written, cut, midLine)), taken);
}

void TestLogRotation::midnight_data() {
    QTest::addColumn<LogRotation::Kind>("kind");
    QTest::addColumn<QDateTime>("arrival");
    QTest::addColumn<bool>("ended");
    const QDate day(2027, 1, 2);
    QTest::newRow("same day") << LogRotation::Kind::Midnight
                              << QDateTime(day, QTime(23, 59, 59, 999)) << false;
    // QDateTime turns a null time on a valid date into midnight, so the first moment of the next
    // day already ends the old one.
    QTest::newRow("next day") << LogRotation::Kind::Midnight << QDateTime(day.addDays(1), QTime())
                              << true;
    QTest::newRow("days later") << LogRotation::Kind::Midnight
                                << QDateTime(day.addDays(3), QTime(12, 0)) << true;
    // A log that is split by size runs on over midnight.
    QTest::newRow("by size") << LogRotation::Kind::Size << QDateTime(day.addDays(1), QTime())
                             << false;
}

void TestLogRotation::midnight() {
    QFETCH(LogRotation::Kind, kind);
    QFETCH(QDateTime, arrival);
    QFETCH(bool, ended);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE((LogRotation{kind, 10}.dayEnded(QDate(2027, 1, 2), arrival)), ended);
}

void TestLogRotation::newestFilesAreKept_data() {
    QTest::addColumn<int>("keep");
    QTest::addColumn<QStringList>("removed");
    // 0 stands for no limit, not for removing every file.
    QTest::newRow("keep all") << 0 << QStringList{};
    QTest::newRow("keep more than there are") << 9 << QStringList{};
    // "d" and "c-2" stay. The rest is listed from the newest to the oldest, and the comparison
    // checks that order too.
    QTest::newRow("keep two") << 2 << QStringList{"c", "b", "a"};
    QTest::newRow("keep one") << 1 << QStringList{"c-2", "c", "b", "a"};
}

void TestLogRotation::newestFilesAreKept() {
    QFETCH(int, keep);
    QFETCH(QStringList, removed);
    const QDateTime t(QDate(2027, 1, 2), QTime(12, 0));
    // Listed in no order; "c" and "c-2" were written in the same millisecond, "c-2" after.
    const QList<LogFileEntry> files{{"b", t.addSecs(1)},
                                    {"d", t.addSecs(3)},
                                    {"a", t},
                                    {"c-2", t.addSecs(2)},
                                    {"c", t.addSecs(2)}};
    QCOMPARE(logFilesToRemove(files, keep), removed);
}

void TestLogRotation::linesAreStampedOnceWhereverReadsEnd_data() {
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QByteArray>("expected");
    // Read i arrives at second i after 12:00:00.
    QTest::newRow("one line") << QList<QByteArray>{"hello\n"} << QByteArray("[0] hello\n");
    QTest::newRow("two lines in one read")
        << QList<QByteArray>{"a\r\nb\r\n"} << QByteArray("[0] a\r\n[0] b\r\n");
    // The stamp belongs to the read that began the line: "hello" keeps second 0 although it ends
    // in read 2, and "x" starts in read 2.
    QTest::newRow("a line over three reads")
        << QList<QByteArray>{"he", "ll", "o\nx"} << QByteArray("[0] hello\n[2] x");
    QTest::newRow("a read that ends a line")
        << QList<QByteArray>{"a\n", "b\n"} << QByteArray("[0] a\n[1] b\n");
    // The lengths are given because the data holds a zero byte, where a plain C string would end.
    // The expected text is 5 + 5 + 7 = 17 bytes.
    QTest::newRow("empty lines and bytes kept")
        << QList<QByteArray>{QByteArray("\n\n\xB7\xA2\0", 5)}
        << QByteArray("[0] \n[0] \n[0] \xB7\xA2\0", 17);
    // An empty read in the middle of a line neither ends it nor adds a second stamp.
    QTest::newRow("an empty read changes nothing")
        << QList<QByteArray>{"a", "", "b\n"} << QByteArray("[0] ab\n");
}

void TestLogRotation::linesAreStampedOnceWhereverReadsEnd() {
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QByteArray, expected);
    const qint64 noon = QDateTime(QDate(2027, 1, 2), QTime(12, 0)).toMSecsSinceEpoch();
    // One object takes all the reads of a row, since it has to remember between calls whether a
    // line is open.
    StampedLines lines;
    QByteArray out;
    for (qsizetype i = 0; i < reads.size(); ++i)
        out += lines.take(reads[i], noon + i * 1000);
    // Swaps the placeholders [0] to [2] for real prefixes, so the rows do not depend on the
    // prefix's form. A row with more than three reads would need a higher bound.
    for (int second = 0; second < 3; ++second)
        expected.replace("[" + QByteArray::number(second) + "] ",
                         timestampPrefix(noon + second * 1000));
    QCOMPARE(out, expected);
    QCOMPARE(lines.atLineStart(), out.endsWith('\n'));
}

QTEST_GUILESS_MAIN(TestLogRotation)
#include "tst_log_rotation.moc"
