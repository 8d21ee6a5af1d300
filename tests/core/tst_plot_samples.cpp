// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp936.h"
#include "core/plot/plot_line_reader.h"
#include "core/plot/plot_samples.h"

#include <QLocale>
#include <QTest>

namespace {

// Feeds bytes to a PlotLineReader with made-up arrival times and checks what it leaves in the
// PlotSamples it was built on: channel names, line numbers, times and values. Tests of the store's
// own rules (sample limit, offset span, searches) skip the reader and call addLine with a time and
// the fields of one line. samplesOf and namesOf turn the store into string lists, so a whole
// channel is compared at once. Each test builds its own store, so none depends on another having
// run.
constexpr qint64 kStartMs = 1'000'000;

// A channel's samples as "line@ms:value" items.
QStringList samplesOf(const PlotSamples& samples, int channel) {
    QStringList items;
    // Times come back relative to the start time given to the reader: a feed at kStartMs + 10
    // shows as "@10". The shortest exact form is used for values, so 12 prints as "12" and 0.5 as
    // "0.5".
    for (qsizetype i = 0; i < samples.sampleCount(channel); ++i)
        items << QStringLiteral("%1@%2:%3")
                     .arg(samples.line(channel, i))
                     .arg(samples.timeMs(channel, i))
                     .arg(QString::number(samples.value(channel, i), 'g',
                                          QLocale::FloatingPointShortest));
    return items;
}

QStringList namesOf(const PlotSamples& samples) {
    QStringList names;
    for (int channel = 0; channel < samples.channelCount(); ++channel)
        names << samples.channelName(channel);
    return names;
}

} // namespace

class TestPlotSamples : public QObject {
    Q_OBJECT
  private slots:
    // QTest runs this slot first to fill the table, then linesFromChunks once for each row.
    void linesFromChunks_data();
    void linesFromChunks();
    void absentChannelHasAGap();
    void channelsAreTheFirstNamesSeen();
    void limitDropsTheOldestSamples();
    void clearForgetsEverything();
    void clockSetBackKeepsTimeInOrder();
    void overlongLineIsDroppedUpToItsEnd();
    void offsetsMoveUpWhenTheyWouldOverflow();
    void searchByTimeAndLine();
};

void TestPlotSamples::linesFromChunks_data() {
    QTest::addColumn<QByteArrayList>("chunks"); // chunk i arrives at kStartMs + 10 * (i + 1)
    // Passed as an int and cast back to TextEncoding in linesFromChunks.
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QStringList>("names");
    // Samples of channel 0 only; further channels are checked by name and through the line count.
    QTest::addColumn<QStringList>("firstChannel");

    // A number without a name goes to a channel named after its place in the line, here "1". Both
    // lines come in one chunk, so both have time 10.
    QTest::newRow("LF") << QByteArrayList{"1\n2\n"} << int(TextEncoding::Gb) << QStringList{"1"}
                        << QStringList{"0@10:1", "1@10:2"};
    QTest::newRow("CR LF") << QByteArrayList{"1\r\n2\r\n"} << int(TextEncoding::Gb)
                           << QStringList{"1"} << QStringList{"0@10:1", "1@10:2"};
    QTest::newRow("CR") << QByteArrayList{"1\r2\r"} << int(TextEncoding::Gb) << QStringList{"1"}
                        << QStringList{"0@10:1", "1@10:2"};
    // The "2" stays in the reader: no sample, and the line count remains 1.
    QTest::newRow("unfinished line waits for its end")
        << QByteArrayList{"1\n2"} << int(TextEncoding::Gb) << QStringList{"1"}
        << QStringList{"0@10:1"};
    QTest::newRow("line split over chunks is timed by its end")
        << QByteArrayList{"a=1", "2\r", "\nb=3\n"} << int(TextEncoding::Gb) << QStringList{"a", "b"}
        << QStringList{"0@20:12"};
    // The CR ends the line at once, at time 10, without waiting to see whether an LF follows. The
    // late LF must not end a second line.
    QTest::newRow("CR LF split over chunks")
        << QByteArrayList{"5\r", "\n6\n"} << int(TextEncoding::Gb) << QStringList{"1"}
        << QStringList{"0@10:5", "1@20:6"};
    QTest::newRow("lines without numbers count no line")
        << QByteArrayList{"hello\n7\n\n"} << int(TextEncoding::Gb) << QStringList{"1"}
        << QStringList{"0@10:7"};
    QTest::newRow("GB name") << QByteArrayList{toCp936(QString::fromUtf8("温度=21\n"))}
                             << int(TextEncoding::Gb) << QStringList{QString::fromUtf8("温度")}
                             << QStringList{"0@10:21"};
    // CE C2 is one GB character. Decoding each chunk alone would spoil it, so the bytes have to be
    // joined first.
    QTest::newRow("GB name split between its bytes")
        << QByteArrayList{QByteArray("\xce"), QByteArray("\xc2=3\n")} << int(TextEncoding::Gb)
        << QStringList{QString::fromUtf8("温")} << QStringList{"0@20:3"};
    QTest::newRow("UTF-8 name") << QByteArrayList{QString::fromUtf8("温度=21\n").toUtf8()}
                                << int(TextEncoding::Utf8) << QStringList{QString::fromUtf8("温度")}
                                << QStringList{"0@10:21"};
    // The escape \xb5 ends before the "s", which is no hex digit. Byte B5 is the micro sign in
    // Latin-1.
    QTest::newRow("Latin-1 name") << QByteArrayList{"\xb5s=4\n"} << int(TextEncoding::Latin1)
                                  << QStringList{QString::fromUtf8("µs")} << QStringList{"0@10:4"};
}

void TestPlotSamples::linesFromChunks() {
    QFETCH(QByteArrayList, chunks);
    QFETCH(int, encoding);
    QFETCH(QStringList, names);
    QFETCH(QStringList, firstChannel);

    PlotSamples samples;
    // The reader writes into samples, which is declared first and so outlives it.
    PlotLineReader reader(samples, kStartMs);
    reader.setEncoding(TextEncoding(encoding));
    for (qsizetype i = 0; i < chunks.size(); ++i)
        reader.feed(chunks[i], kStartMs + 10 * (i + 1));

    QCOMPARE(namesOf(samples), names);
    QCOMPARE(samplesOf(samples, 0), firstChannel);
    // In these rows each name after the first comes from exactly one line that has no sample in
    // channel 0. The row with a=12 and b=3 gives 1 + 2 - 1 = 2 lines. A new row has to keep to
    // this or the sum is wrong.
    QCOMPARE(samples.lineCount(), qint64(firstChannel.size() + names.size() - 1));
}

void TestPlotSamples::absentChannelHasAGap() {
    PlotSamples samples;
    PlotLineReader reader(samples, kStartMs);
    // A space and a comma both part the fields. The middle line has no a.
    reader.feed("a=1 b=2\nb=3\na=4,b=5\n", kStartMs + 7);

    QCOMPARE(namesOf(samples), QStringList({"a", "b"}));
    QCOMPARE(samplesOf(samples, 0), QStringList({"0@7:1", "2@7:4"}));
    QCOMPARE(samplesOf(samples, 1), QStringList({"0@7:2", "1@7:3", "2@7:5"}));
    QCOMPARE(samples.lineCount(), 3);
}

// 10,000 names: the first 64 become channels, the others are dropped, and a line of dropped
// names only counts no line.
void TestPlotSamples::channelsAreTheFirstNamesSeen() {
    PlotSamples samples;
    PlotLineReader reader(samples, kStartMs);
    QByteArray lines;
    for (int i = 0; i < 10'000; ++i)
        lines += "n" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    reader.feed(lines, kStartMs);
    // Numbers without names need channels too ("1" and "2"), and by now none is free.
    reader.feed("1 2\n", kStartMs);

    QCOMPARE(samples.channelCount(), PlotSamples::kMaxChannels);
    QCOMPARE(samples.channelName(0), "n0");
    QCOMPARE(samples.channelName(63), "n63");
    QCOMPARE(samplesOf(samples, 63), QStringList({"63@0:63"}));
    QCOMPARE(samples.lineCount(), PlotSamples::kMaxChannels);
}

void TestPlotSamples::limitDropsTheOldestSamples() {
    constexpr qsizetype kLimit = PlotSamples::kMinLimit;
    PlotSamples samples(kLimit);
    // Enough lines for both channels to pass the limit: a gets 2 * kLimit + 500 samples, b gets
    // kLimit + 250.
    const qint64 lines = 2 * kLimit + 500;
    for (qint64 line = 0; line < lines; ++line) {
        const std::vector<PlotField> fields{{u"a", 0, double(line)}, {u"b", 0, -double(line)}};
        // b only on even lines: its last kLimit samples reach further back than a's.
        samples.addLine(line, line % 2 ? std::span(fields).first(1) : std::span(fields));
    }
    QCOMPARE(samples.sampleCount(0), kLimit);
    // a is on every line, so its oldest kept sample is kLimit lines from the end.
    QCOMPARE(samples.line(0, 0), lines - kLimit);
    QCOMPARE(samples.value(0, kLimit - 1), double(lines - 1));
    QCOMPARE(samples.sampleCount(1), kLimit);
    QCOMPARE(samples.line(1, 0), lines - 2 * kLimit);
    QCOMPARE(samples.value(1, 0), -double(lines - 2 * kLimit));

    samples.setLimit(kLimit / 2); // below the least: clamped to it
    QCOMPARE(samples.limit(), kLimit);
    QCOMPARE(samples.sampleCount(1), kLimit);
    // One above the greatest limit is brought down to it.
    samples.setLimit(PlotSamples::kMaxLimit + 1);
    QCOMPARE(samples.limit(), PlotSamples::kMaxLimit);
}

void TestPlotSamples::clearForgetsEverything() {
    PlotSamples samples;
    PlotLineReader reader(samples, kStartMs);
    reader.feed("a=1\n", kStartMs + 5);
    const quint64 before = samples.revision();
    samples.clear();
    // Only a change of the revision is asked for, not a direction or a step.
    QVERIFY(samples.revision() != before);
    QCOMPARE(samples.channelCount(), 0);
    QCOMPARE(samples.lineCount(), 0);

    // The same reader goes on after the clear. Lines count from 0 again and "a" no longer holds
    // channel 0, but times still run from kStartMs.
    reader.feed("7 8\n", kStartMs + 9);
    QCOMPARE(namesOf(samples), QStringList({"1", "2"}));
    QCOMPARE(samplesOf(samples, 1), QStringList({"0@9:8"}));
}

void TestPlotSamples::clockSetBackKeepsTimeInOrder() {
    PlotSamples samples;
    PlotLineReader reader(samples, kStartMs);
    reader.feed("1\n", kStartMs + 500);
    // A time earlier than the last sample's is raised to it, even one before the start as in the
    // next feed. Times that went back would leave a search by time without a clear answer.
    reader.feed("2\n", kStartMs + 100);
    reader.feed("3\n", kStartMs - 100);
    QCOMPARE(samplesOf(samples, 0), QStringList({"0@500:1", "1@500:2", "2@500:3"}));
}

void TestPlotSamples::overlongLineIsDroppedUpToItsEnd() {
    PlotSamples samples;
    PlotLineReader reader(samples, kStartMs);
    reader.feed("a=1\n", kStartMs);
    // Four parts reach the longest length exactly and the fifth passes it; the 256 parts make 64
    // times that length.
    const QByteArray digits(PlotLineReader::kMaxLineBytes / 4, '7');
    // A 1 MB line in parts, its end in the middle of a chunk with a good line after it.
    for (int i = 0; i < 256; ++i)
        reader.feed(digits, kStartMs);
    // "9" is still the tail of the overlong line and must not be read as a number. Reading starts
    // again after its LF, with b=2.
    reader.feed("9\nb=2\n", kStartMs);
    // A line of exactly the longest length is still read.
    reader.feed("c=3" + QByteArray(PlotLineReader::kMaxLineBytes - 3, ' ') + "\n", kStartMs);

    QCOMPARE(namesOf(samples), QStringList({"a", "b", "c"}));
    // The line counts as dropped once, however many chunks it came in, and it takes no line
    // number.
    QCOMPARE(reader.droppedLines(), 1);
    QCOMPARE(samples.lineCount(), 3);
}

// Offsets are kept in 32 bits; here the span is made small to cross it often. Samples more
// than half the span older than a new one that overflows go; the others keep their line, time
// and value.
void TestPlotSamples::offsetsMoveUpWhenTheyWouldOverflow() {
    PlotSamples samples;
    // Set before the first sample, so every offset is held to the small span.
    samples.setOffsetSpanForTest(100);
    for (qint64 line = 0; line < 250; ++line) {
        const std::vector<PlotField> fields{{u"a", 0, double(line)}, {u"b", 0, 0.5}};
        // b comes at lines 0, 40 and 249 only.
        const bool withB = line == 0 || line == 40 || line == 249;
        samples.addLine(line, withB ? std::span(fields) : std::span(fields).first(1));
    }
    // a moved at lines 100 (keeping 51 on), 151 (102 on) and 202 (153 on).
    QCOMPARE(samples.sampleCount(0), 97);
    // Steps of 8 from 0 end at 96, so the oldest and the newest sample are both checked.
    for (qsizetype i = 0; i < 97; i += 8) {
        QCOMPARE(samples.line(0, i), 153 + i);
        QCOMPARE(samples.timeMs(0, i), 153 + i);
        QCOMPARE(samples.value(0, i), double(153 + i));
    }
    QCOMPARE(samplesOf(samples, 1), QStringList({"249@249:0.5"}));
}

void TestPlotSamples::searchByTimeAndLine() {
    PlotSamples samples;
    for (qint64 line = 0; line < 10; ++line) {
        const std::vector<PlotField> fields{{u"a", 0, 1.0}};
        samples.addLine(line / 2 * 10, fields); // two lines a time: 0 0 10 10 20 20 ...
    }
    // Of two samples with the same time, the first is found.
    QCOMPARE(samples.firstAtOrAfterTime(0, 10), 2);
    // No sample has time 11, so the next later one is taken: time 20 at index 4.
    QCOMPARE(samples.firstAtOrAfterTime(0, 11), 4);
    QCOMPARE(samples.firstAtOrAfterTime(0, -5), 0);
    // Past the last sample the answer is the sample count, an end position that must not be read
    // as a sample.
    QCOMPARE(samples.firstAtOrAfterTime(0, 1000), 10);
    QCOMPARE(samples.firstFromLine(0, 7), 7);
    QCOMPARE(samples.firstFromLine(0, 99), 10);
}

QTEST_GUILESS_MAIN(TestPlotSamples)
#include "tst_plot_samples.moc"
