// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp936.h"
#include "core/plot/plot_line_reader.h"
#include "core/plot/plot_samples.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

namespace {

// The reader gets this as its start, and sample times come out relative to it: a chunk fed at
// kStartMs + 10 is expected at time 10. An origin other than zero shows up a time that was stored
// without subtracting it.
constexpr qint64 kStartMs = 1'000'000;

// A channel's samples as "line@ms:value" items.
QStringList samplesOf(const PlotSamples& samples, int channel) {
    // The line number comes from the sample, not from the index i, so a channel missing from a
    // line shows as a jump such as "0@7:1", "2@7:4". Values print in the shortest form that reads
    // back as the same double (12.0 as "12", 21.5 as "21.5"), which makes comparing the strings as
    // strict as comparing the numbers.
    QStringList items;
    for (qsizetype i = 0; i < samples.sampleCount(channel); ++i)
        items << QStringLiteral("%1@%2:%3")
                     .arg(samples.line(channel, i))
                     .arg(samples.timeMs(channel, i))
                     .arg(QString::number(samples.value(channel, i), 'g',
                                          QLocale::FloatingPointShortest));
    return items;
}

// Names come in channel order, so a comparison with this list also checks the index each channel
// was given.
QStringList namesOf(const PlotSamples& samples) {
    QStringList names;
    for (int channel = 0; channel < samples.channelCount(); ++channel)
        names << samples.channelName(channel);
    return names;
}

} // namespace

// Each test builds its own PlotSamples, so nothing carries over between them. Qt Test runs a slot
// that has a _data twin once for each row of it, and QFETCH picks the row's values by column name,
// so the names in both must match.
class TestPlotSamples : public QObject {
    Q_OBJECT
  private slots:
    void linesFromChunks_data();
    void linesFromChunks();
    void absentChannelHasAGap();
    void channelsAreTheFirstNamesSeen();
    void limitDropsTheOldestSamples();
    void clearForgetsEverything();
    void clockSetBackKeepsTimeInOrder();
    void overlongLineIsDroppedUpToItsEnd();
    void lineCutByLostBytesIsDropped();
    void offsetsMoveUpWhenTheyWouldOverflow();
    void channelsShareTheMemoryLimit();
    void noiseLinesAreSkipped_data();
    void noiseLinesAreSkipped();
    void binaryNoiseMakesNoChannels();
    void namesOnlyTakesPairsOnly();
    void searchByTimeAndLine();
};

void TestPlotSamples::linesFromChunks_data() {
    QTest::addColumn<QByteArrayList>("chunks"); // chunk i arrives at kStartMs + 10 * (i + 1)
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("firstChannel");

    QTest::newRow("LF") << QByteArrayList{"1\n2\n"} << int(TextEncoding::Gb) << QStringList{"1"}
                        << QStringList{"0@10:1", "1@10:2"};
    QTest::newRow("CR LF") << QByteArrayList{"1\r\n2\r\n"} << int(TextEncoding::Gb)
                           << QStringList{"1"} << QStringList{"0@10:1", "1@10:2"};
    QTest::newRow("CR") << QByteArrayList{"1\r2\r"} << int(TextEncoding::Gb) << QStringList{"1"}
                        << QStringList{"0@10:1", "1@10:2"};
    QTest::newRow("unfinished line waits for its end")
        << QByteArrayList{"1\n2"} << int(TextEncoding::Gb) << QStringList{"1"}
        << QStringList{"0@10:1"};
    QTest::newRow("line split over chunks is timed by its end")
        << QByteArrayList{"a=1", "2\r", "\nb=3\n"} << int(TextEncoding::Gb) << QStringList{"a", "b"}
        << QStringList{"0@20:12"};
    QTest::newRow("CR LF split over chunks")
        << QByteArrayList{"5\r", "\n6\n"} << int(TextEncoding::Gb) << QStringList{"1"}
        << QStringList{"0@10:5", "1@20:6"};
    QTest::newRow("lines without numbers count no line")
        << QByteArrayList{"hello\n7\n\n"} << int(TextEncoding::Gb) << QStringList{"1"}
        << QStringList{"0@10:7"};
    QTest::newRow("GB name") << QByteArrayList{toCp936(QString::fromUtf8("温度=21\n"))}
                             << int(TextEncoding::Gb) << QStringList{QString::fromUtf8("温度")}
                             << QStringList{"0@10:21"};
    // 0xCE 0xC2 is one character in CP936. Its first byte has to wait undecoded for the next
    // chunk; decoded chunk by chunk, the name would be lost. The time is again that of the chunk
    // with the line end.
    QTest::newRow("GB name split between its bytes")
        << QByteArrayList{QByteArray("\xce"), QByteArray("\xc2=3\n")} << int(TextEncoding::Gb)
        << QStringList{QString::fromUtf8("温")} << QStringList{"0@20:3"};
    QTest::newRow("UTF-8 name") << QByteArrayList{QString::fromUtf8("温度=21\n").toUtf8()}
                                << int(TextEncoding::Utf8) << QStringList{QString::fromUtf8("温度")}
                                << QStringList{"0@10:21"};
    // Latin-1 maps byte 0xB5 straight to U+00B5, the micro sign. The hex escape stops before the s
    // because s is no hex digit; a name starting with a to f would be swallowed by it.
    QTest::newRow("Latin-1 name") << QByteArrayList{"\xb5s=4\n"} << int(TextEncoding::Latin1)
                                  << QStringList{QString::fromUtf8("µs")} << QStringList{"0@10:4"};
}

void TestPlotSamples::linesFromChunks() {
    QFETCH(QByteArrayList, chunks);
    QFETCH(int, encoding);
    QFETCH(QStringList, names);
    QFETCH(QStringList, firstChannel);

    PlotSamples samples;
    PlotLineReader reader(samples, kStartMs);
    reader.setEncoding(TextEncoding(encoding));
    for (qsizetype i = 0; i < chunks.size(); ++i)
        reader.feed(chunks[i], kStartMs + 10 * (i + 1));

    QCOMPARE(namesOf(samples), names);
    QCOMPARE(samplesOf(samples, 0), firstChannel);
    // This holds because a second name in these rows comes on a line of its own: one sample of a
    // and two names give 1 + 2 - 1 = 2 lines. A new row with two names on one line, or two samples
    // in a later channel, would need its own count.
    QCOMPARE(samples.lineCount(), qint64(firstChannel.size() + names.size() - 1));
}

void TestPlotSamples::absentChannelHasAGap() {
    PlotSamples samples;
    PlotLineReader reader(samples, kStartMs);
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
    // Name, value and line number are the same figure here, so channel 63 holding "63@0:63" proves
    // that its sample came from the right line.
    for (int i = 0; i < 10'000; ++i)
        lines += "n" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    reader.feed(lines, kStartMs);
    // Positions need channels too: "1" and "2" would be new names, and with all channels taken
    // they are dropped like n64 and the rest. The line count below therefore stays at 64.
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
    // Channel b gets a sample on every second line, kLimit + 250 in all, so this is long enough
    // for both channels to run past the limit.
    const qint64 lines = 2 * kLimit + 500;
    for (qint64 line = 0; line < lines; ++line) {
        // The values are the line number and its negative, so samples mixed up between the two
        // channels would show by their sign. The spans passed on below point into this vector,
        // which lives until the end of the turn.
        const std::vector<PlotField> fields{{u"a", 0, double(line)}, {u"b", 0, -double(line)}};
        // b only on even lines: its last kLimit samples reach further back than a's.
        samples.addLine(line, line % 2 ? std::span(fields).first(1) : std::span(fields));
    }
    QCOMPARE(samples.sampleCount(0), kLimit);
    QCOMPARE(samples.line(0, 0), lines - kLimit);
    QCOMPARE(samples.value(0, kLimit - 1), double(lines - 1));
    QCOMPARE(samples.sampleCount(1), kLimit);
    QCOMPARE(samples.line(1, 0), lines - 2 * kLimit);
    QCOMPARE(samples.value(1, 0), -double(lines - 2 * kLimit));

    samples.setLimit(kLimit / 2); // below the least: clamped to it
    QCOMPARE(samples.limit(), kLimit);
    QCOMPARE(samples.sampleCount(1), kLimit);
    samples.setLimit(PlotSamples::kMaxLimit + 1);
    QCOMPARE(samples.limit(), PlotSamples::kMaxLimit);
}

void TestPlotSamples::clearForgetsEverything() {
    PlotSamples samples;
    PlotLineReader reader(samples, kStartMs);
    reader.feed("a=1\n", kStartMs + 5);
    // Taken before the clear, so that the clear by itself has to change the revision; one that
    // only moved when lines are added would fail the next check.
    const quint64 before = samples.revision();
    samples.clear();
    QVERIFY(samples.revision() != before);
    QCOMPARE(samples.channelCount(), 0);
    QCOMPARE(samples.lineCount(), 0);

    reader.feed("7 8\n", kStartMs + 9);
    QCOMPARE(namesOf(samples), QStringList({"1", "2"}));
    QCOMPARE(samplesOf(samples, 1), QStringList({"0@9:8"}));
}

void TestPlotSamples::clockSetBackKeepsTimeInOrder() {
    PlotSamples samples;
    PlotLineReader reader(samples, kStartMs);
    // The clock goes back by 400 ms and then to before the start. Both later samples are expected
    // at 500, the latest time so far, because a search such as firstAtOrAfterTime() can only give
    // one dividing index while times do not decrease.
    reader.feed("1\n", kStartMs + 500);
    reader.feed("2\n", kStartMs + 100);
    reader.feed("3\n", kStartMs - 100);
    QCOMPARE(samplesOf(samples, 0), QStringList({"0@500:1", "1@500:2", "2@500:3"}));
}

void TestPlotSamples::overlongLineIsDroppedUpToItsEnd() {
    PlotSamples samples;
    PlotLineReader reader(samples, kStartMs);
    reader.feed("a=1\n", kStartMs);
    // Each part is a quarter of the longest line, so no single chunk is too long; the length has
    // to be added up over the chunks.
    const QByteArray digits(PlotLineReader::kMaxLineBytes / 4, '7');
    // A 1 MB line in parts, its end in the middle of a chunk with a good line after it.
    for (int i = 0; i < 256; ++i)
        reader.feed(digits, kStartMs);
    // The 9 still belongs to the overlong line. If dropping stopped at the chunk's start, it would
    // be read as a line of its own and make a channel "1".
    reader.feed("9\nb=2\n", kStartMs);
    // A line of exactly the longest length is still read.
    reader.feed("c=3" + QByteArray(PlotLineReader::kMaxLineBytes - 3, ' ') + "\n", kStartMs);

    QCOMPARE(namesOf(samples), QStringList({"a", "b", "c"}));
    // The count is of lines, not of chunks: the 257 pieces of the long line make one.
    QCOMPARE(reader.droppedLines(), 1);
    QCOMPARE(samples.lineCount(), 3);
}

// Bytes lost between "a=1" and "2": the line they cut would read a=12; it is dropped whole.
void TestPlotSamples::lineCutByLostBytesIsDropped() {
    PlotSamples samples;
    PlotLineReader reader(samples, kStartMs);
    // x=5 has its line end and is already stored when dropLine() is called; only the pending a=1
    // is affected.
    reader.feed("x=5\na=1", kStartMs);
    reader.dropLine();
    // The 2 is the rest of the cut line and goes with it, up to the LF. Reading resumes at b=3.
    reader.feed("2\nb=3\n", kStartMs);
    QCOMPARE(namesOf(samples), QStringList({"x", "b"}));
    QCOMPARE(reader.droppedLines(), 1);
    // Lost at a line's end, the next line is still read.
    reader.dropLine();
    // Here the LF is all that is left of the cut line, so dropping ends at once and c=4 is read.
    reader.feed("\nc=4\n", kStartMs);
    QCOMPARE(namesOf(samples), QStringList({"x", "b", "c"}));
}

// Offsets are kept in 32 bits: lines 2^25 ms apart cross that span every 128 lines. Samples
// more than half the span older than a new one that overflows go; the others keep their line,
// time and value.
void TestPlotSamples::offsetsMoveUpWhenTheyWouldOverflow() {
    // 128 steps of 2^25 ms make 2^32, the first offset that no longer fits in 32 bits.
    constexpr qint64 kStepMs = qint64(1) << 25;
    PlotSamples samples;
    for (qint64 line = 0; line < 300; ++line) {
        const std::vector<PlotField> fields{{u"a", 0, double(line)}, {u"b", 0, 0.5}};
        // b comes at lines 0, 40 and 299 only.
        const bool withB = line == 0 || line == 40 || line == 299;
        samples.addLine(line * kStepMs, withB ? std::span(fields) : std::span(fields).first(1));
    }
    // a moved at lines 128 (keeping 65 on), 193 (130 on) and 258 (195 on).
    QCOMPARE(samples.sampleCount(0), 105);
    for (qsizetype i = 0; i < 105; i += 8) {
        QCOMPARE(samples.line(0, i), 195 + i);
        QCOMPARE(samples.timeMs(0, i), (195 + i) * kStepMs);
        QCOMPARE(samples.value(0, i), double(195 + i));
    }
    QCOMPARE(samples.timeMs(0, 104), 299 * kStepMs);
    QCOMPARE(samplesOf(samples, 1), QStringList({QStringLiteral("299@%1:0.5").arg(299 * kStepMs)}));
    QCOMPARE(samples.firstAtOrAfterTime(0, 200 * kStepMs), 5);
}

// 16 MiB hold 2^20 samples of 16 bytes: one channel keeps them all, 64 channels 16,384 each. A
// channel that appears takes its share from the others, their oldest samples going.
void TestPlotSamples::channelsShareTheMemoryLimit() {
    PlotSamples samples(PlotSamples::kMaxLimit, PlotSamples::kMinMemoryMB);
    // With no channel yet, the share is that of a single one. The per-channel limit is set to its
    // largest here so that the memory alone decides.
    QCOMPARE(samples.channelLimit(), qsizetype(1) << 20);
    const qint64 lines = (qint64(1) << 20) + 5000;
    for (qint64 line = 0; line < lines; ++line) {
        const std::vector<PlotField> fields{{u"a", 0, double(line)}};
        samples.addLine(line, fields);
    }
    QCOMPARE(samples.sampleCount(0), qsizetype(1) << 20);
    QCOMPARE(samples.line(0, 0), 5000);

    // The value -1 marks the newest sample of a, as the earlier ones are line numbers from 0 up.
    // The 63 new names on the same line take the channel count from 1 to 64 in one step.
    QByteArray wide = "a=-1";
    for (int channel = 1; channel < PlotSamples::kMaxChannels; ++channel)
        wide += " n" + QByteArray::number(channel) + "=1";
    // Started at 0, the reader passes on the arrival time unchanged, so this line follows the
    // times 0 to lines - 1 added above.
    PlotLineReader reader(samples, 0);
    reader.feed(wide + "\n", lines);
    QCOMPARE(samples.channelCount(), PlotSamples::kMaxChannels);
    QCOMPARE(samples.channelLimit(), 16'384);
    QCOMPARE(samples.sampleCount(0), 16'384);
    // The wide line has number lines, so the oldest of the 16,384 samples that end there is on
    // line lines - 16,383.
    QCOMPARE(samples.line(0, 0), lines + 1 - 16'384);
    QCOMPARE(samples.value(0, 16'383), -1.0);
    QCOMPARE(samples.sampleCount(63), 1);

    samples.setMemoryLimit(32);
    QCOMPARE(samples.memoryLimit(), 32);
    QCOMPARE(samples.channelLimit(), 32'768);
    // Twice the memory doubles the share, but samples already dropped do not come back; there is
    // only room for new ones.
    QCOMPARE(samples.sampleCount(0), 16'384);
    samples.setMemoryLimit(1);
    QCOMPARE(samples.memoryLimit(), PlotSamples::kMinMemoryMB);
    samples.setMemoryLimit(PlotSamples::kMaxMemoryMB + 1);
    QCOMPARE(samples.memoryLimit(), PlotSamples::kMaxMemoryMB);
    // At the most memory a 64th part is no smaller than kMaxLimit, so the per-channel limit takes
    // over.
    QCOMPARE(samples.channelLimit(), PlotSamples::kMaxLimit);
    // The per-channel limit holds where it is the lower.
    samples.setLimit(PlotSamples::kMinLimit);
    QCOMPARE(samples.channelLimit(), PlotSamples::kMinLimit);
    QCOMPARE(samples.sampleCount(0), PlotSamples::kMinLimit);

    // Cleared, the one channel to come may take the whole memory again.
    samples.setMemoryLimit(PlotSamples::kMinMemoryMB);
    samples.setLimit(PlotSamples::kMaxLimit);
    samples.clear();
    QCOMPARE(samples.channelLimit(), qsizetype(1) << 20);
}

// Lines holding what is no text are skipped whole, in every encoding; tab and CR are text, and
// terminal colour sequences are read out of the line.
void TestPlotSamples::noiseLinesAreSkipped_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("lines");

    // The length is given because a QByteArray made from a plain C string would stop at the NUL.
    QTest::newRow("NUL") << QByteArray("1 2\0 3\n", 8) << int(TextEncoding::Gb) << QStringList()
                         << 0;
    QTest::newRow("colours are no part of the line")
        << QByteArray("\x1b[0;32mtemp=25\x1b[0m \x1b[1;31mload=7\x1b[0m\n") << int(TextEncoding::Gb)
        << QStringList({"temp", "load"}) << 1;
    QTest::newRow("a short line after a long coloured one")
        << QByteArray("\x1b[0;32mtemperature=21.5 humidity=40\x1b[0m\nb=2\n")
        << int(TextEncoding::Gb) << QStringList({"temperature", "humidity", "b"}) << 2;
    // ESC, the bracket, 61 digits and the m make 64 bytes, the longest sequence taken. The m is
    // its end and no part of the text, which leaves the name "v". One digit more, in the next row,
    // costs the whole line.
    QTest::newRow("colour sequence of the longest length")
        << QByteArray("\x1b[" + QByteArray(61, '0') + "mv=1\n") << int(TextEncoding::Gb)
        << QStringList({"v"}) << 1;
    QTest::newRow("colour sequence too long to be one")
        << QByteArray("\x1b[" + QByteArray(62, '0') + "mv=1\n") << int(TextEncoding::Gb)
        << QStringList() << 0;
    QTest::newRow("escape left unfinished")
        << QByteArray("a=1 \x1b[12\n") << int(TextEncoding::Gb) << QStringList() << 0;
    // The literal is in two parts because \x18 followed directly by b would be read as one longer
    // hex escape.
    QTest::newRow("escape broken by a control byte") << QByteArray("a=1 \x1b[1\x18"
                                                                   "b=2\n")
                                                     << int(TextEncoding::Gb) << QStringList() << 0;
    QTest::newRow("a line after one left in a sequence")
        << QByteArray("a=1 \x1b[12\nb=2\x1b[0m\n") << int(TextEncoding::Gb) << QStringList({"b"})
        << 1;
    QTest::newRow("a line after one whose sequence broke")
        << QByteArray("a=1 \x1b[1\x18\nb=2\x1b[0m\n") << int(TextEncoding::Gb) << QStringList({"b"})
        << 1;
    QTest::newRow("DEL") << QByteArray("a=1\x7f\n") << int(TextEncoding::Gb) << QStringList() << 0;
    // 0x81 can open a pair, but 0x20 is below the range of second bytes. In the row with 0xA1 0x40
    // both bytes are in range and still name no character, so checking ranges alone would not do.
    QTest::newRow("invalid GB pair")
        << QByteArray("a=1 \x81\x20\n") << int(TextEncoding::Gb) << QStringList() << 0;
    QTest::newRow("byte 0xFF in GB")
        << QByteArray("a=1 \xff\n") << int(TextEncoding::Gb) << QStringList() << 0;
    QTest::newRow("GB pair of no character")
        << QByteArray("a=1 \xa1\x40\n") << int(TextEncoding::Gb) << QStringList() << 0;
    QTest::newRow("invalid UTF-8")
        << QByteArray("a=1 \xc3\n") << int(TextEncoding::Utf8) << QStringList() << 0;
    QTest::newRow("C1 control in Latin-1")
        << QByteArray("a=1 \x85\n") << int(TextEncoding::Latin1) << QStringList() << 0;
    QTest::newRow("tab and CR are text")
        << QByteArray("a=1\tb=2\r\n") << int(TextEncoding::Gb) << QStringList({"a", "b"}) << 1;
    QTest::newRow("control byte in a long line")
        << QByteArray("temperature=21.5 \x01 humidity=40\n") << int(TextEncoding::Gb)
        << QStringList() << 0;
    QTest::newRow("DEL in a long line") << QByteArray("temperature=21.5\x7fhumidity=40\n")
                                        << int(TextEncoding::Gb) << QStringList() << 0;
    QTest::newRow("tab in a long line")
        << QByteArray("temperature=21.5\thumidity=40\n") << int(TextEncoding::Gb)
        << QStringList({"temperature", "humidity"}) << 1;
    // Space (0x20) and tilde (0x7E) are the first and last printable ASCII characters, right
    // beside the control bytes and DEL, so a bound off by one shows here.
    QTest::newRow("space and tilde are text")
        << QByteArray("~~~~~~~~ a=1 ~~~~~~~~ b=2\n") << int(TextEncoding::Gb)
        << QStringList({"a", "b"}) << 1;
    // The middle line has numbers after its control bytes. Were only those bytes left out, 7 8 9
    // would make three channels by position.
    QTest::newRow("noise line between good ones")
        << QByteArray("x=1\n\x01\x02\x03 7 8 9\ny=2\n") << int(TextEncoding::Gb)
        << QStringList({"x", "y"}) << 2;
}

void TestPlotSamples::noiseLinesAreSkipped() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QStringList, names);
    QFETCH(int, lines);

    PlotSamples samples;
    PlotLineReader reader(samples, kStartMs);
    reader.setEncoding(TextEncoding(encoding));
    reader.feed(bytes, kStartMs);
    QCOMPARE(namesOf(samples), names);
    QCOMPARE(samples.lineCount(), lines);
}

// Ten thousand lines of 100 random bytes each make no channel at all.
void TestPlotSamples::binaryNoiseMakesNoChannels() {
    QByteArray noise;
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int line = 0; line < 10'000; ++line) {
        for (int i = 0; i < 100; ++i) {
            char byte;
            // CR and LF are drawn again because they would end the line early, and a short random
            // line is far more likely to pass as text than one of 100 bytes.
            do
                byte = char(random.bounded(256));
            while (byte == '\n' || byte == '\r');
            noise += byte;
        }
        noise += '\n';
    }
    for (const TextEncoding encoding :
         {TextEncoding::Gb, TextEncoding::Utf8, TextEncoding::Latin1}) {
        PlotSamples samples;
        PlotLineReader reader(samples, kStartMs);
        reader.setEncoding(encoding);
        // The good line at the end shows that the reader still reads after the noise; without it,
        // a reader stuck for good would pass.
        reader.feed(noise + "ok=1\n", kStartMs);
        QCOMPARE(namesOf(samples), QStringList({"ok"}));
    }
}

void TestPlotSamples::namesOnlyTakesPairsOnly() {
    PlotSamples samples;
    PlotLineReader reader(samples, kStartMs);
    reader.setChannels(PlotChannels::NamesOnly);
    reader.feed("[0001] 12:00:01 boot 3\n[0002] 12:00:02 temp=21.5 rpm:900\n", kStartMs + 3);
    QCOMPARE(namesOf(samples), QStringList({"temp", "rpm"}));
    QCOMPARE(samplesOf(samples, 0), QStringList({"0@3:21.5"}));
    // Changing the mode keeps the channels there are; those by position are added after them.
    reader.setChannels(PlotChannels::NamesAndPositions);
    reader.feed("4 5\n", kStartMs + 4);
    QCOMPARE(namesOf(samples), QStringList({"temp", "rpm", "1", "2"}));
}

void TestPlotSamples::searchByTimeAndLine() {
    PlotSamples samples;
    for (qint64 line = 0; line < 10; ++line) {
        const std::vector<PlotField> fields{{u"a", 0, 1.0}};
        samples.addLine(line / 2 * 10, fields); // two lines a time: 0 0 10 10 20 20 ...
    }
    QCOMPARE(samples.firstAtOrAfterTime(0, 10), 2);
    QCOMPARE(samples.firstAtOrAfterTime(0, 11), 4);
    QCOMPARE(samples.firstAtOrAfterTime(0, -5), 0);
    QCOMPARE(samples.firstAtOrAfterTime(0, 1000), 10);
    QCOMPARE(samples.firstFromLine(0, 7), 7);
    QCOMPARE(samples.firstFromLine(0, 99), 10);
}

QTEST_GUILESS_MAIN(TestPlotSamples)
#include "tst_plot_samples.moc"
