// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/format_received_byte.h"
#include "core/receive/line_limits.h"
#include "core/receive/receive_decoder.h"
#include "core/receive/receive_lines.h"
#include "tests/support/test_files.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

namespace {

// Every unit one pixel wide: a displayed line holds this many units.
constexpr int kColumns = 80;

// Widths are counted in 64ths of a pixel, so a unit of 64 is one pixel and a line is 80 * 64 =
// 5120 wide. With equal units the expected breaks can be worked out by hand: a hex item such as
// "5A" with its two spaces takes four units, so 20 of them fill a line.
ReceiveLines makeLines() {
    return ReceiveLines(UnitWidths([](char32_t) { return 64; }), kColumns * 64);
}

// An area without lines gives an empty list, while an area with one empty line gives a list
// holding one empty array. The expected values rely on this difference to tell an emptied area
// from a fresh line.
QList<QByteArray> lineBytes(const ReceiveLines& lines) {
    QList<QByteArray> result;
    for (int i = 0; i < lines.count(); ++i)
        result << QByteArray::fromStdString(lines.line(i).bytes);
    return result;
}

// The bytes of a line cannot tell a lead byte standing alone from one paired with the byte after
// it: B7 41 looks the same either way. The count, summed over the lines, makes the difference
// visible.
int loneLeads(const ReceiveLines& lines) {
    int count = 0;
    for (int i = 0; i < lines.count(); ++i)
        count += int(lines.line(i).loneLeads.size());
    return count;
}

// Needed beside the bytes because an item "43" with its spaces has the same bytes as those four
// characters received as text.
int items(const ReceiveLines& lines) {
    int count = 0;
    for (int i = 0; i < lines.count(); ++i)
        count += int(lines.line(i).items.size());
    return count;
}

QList<QByteArray> repeated(const QByteArray& line, int count) {
    return QList<QByteArray>(count, line);
}

// Lines 10 columns wide in which the symbols of control bytes take two columns and a tab
// three, so that runs meet the edge at every kind of unit.
ReceiveLines narrowLines() {
    return ReceiveLines(UnitWidths([](char32_t character) {
                            // The function is given the character drawn, not the byte received. A
                            // tab is drawn as the arrow U+2192, so the test is against that symbol
                            // and not against '\t'.
                            if (character == u'\u2192')
                                return 3 * 64;
                            // Widths of one, two and three in a line of 10 let a line end with
                            // columns left over: after 9 columns a unit of two must wrap, after 8
                            // a unit of three.
                            return character < 0x80 ? 64 : 2 * 64;
                        }),
                        10 * 64);
}

// The rule itself, one byte (or lead byte with its partner) at a time: its rendering goes onto
// the lines and the limits apply after it.
void showEachByte(ReceiveLines& lines, DisplayFormat format, bool autoClear,
                  const QByteArray& stream) {
    // The index also moves inside the body when a lead byte takes its partner, so one turn of the
    // loop handles one or two bytes.
    for (qsizetype i = 0; i < stream.size(); ++i) {
        const auto byte = uint8_t(stream[i]);
        // A lead byte at the very end of the stream has no partner to take. It is formatted with a
        // zero partner instead, which leaves it alone, just as showLeadAlone does for a decoder.
        const bool paired = takesPartner(format, byte) && i + 1 < stream.size();
        // The increment runs only when a partner is taken. Without it the partner would be
        // formatted a second time as a byte of its own.
        const FormattedByte shown =
            formatReceivedByte(format, byte, paired ? uint8_t(stream[++i]) : uint8_t(0));
        if (shown.newLine)
            lines.addLine();
        else if (shown.item)
            lines.appendItem(shown.text());
        else
            lines.append(shown.text());
        // This runs once per pair, not between its two bytes, so a limit can never part a lead
        // byte from its partner.
        applyLineLimits(lines, autoClear);
    }
}

// Text with long and short lines, carriage returns, tabs, zero bytes, GB pairs, the single
// byte 128 and bytes above 128 next to zero bytes.
QByteArray mixedStream(qsizetype size) {
    // Pieces that hold a zero byte give their length, since a plain literal would end at the zero.
    // In the piece of three bytes the zero follows a lead byte, which leaves that lead alone and
    // the A after it a character of its own.
    static const QList<QByteArray> pieces = {"line",     "\n",       "a longer stretch of text",
                                             "\r\n",     "\r",       "\t",
                                             {"\0", 1},  "\x80",     "\x1B",
                                             "\xB7\xA2", "\xCA\xFD", {"\xB7\0A", 3},
                                             "x"};
    // The fixed seed gives the same stream on every run, so a failure can be repeated.
    QRandomGenerator random(936);
    QByteArray stream;
    while (stream.size() < size)
        stream += pieces[random.bounded(int(pieces.size()))];
    // Pieces are not cut to fit: the longest has 24 bytes, so the stream can be up to 23 bytes
    // longer than asked.
    return stream;
}

} // namespace

// Received bytes fed in chunks, as the pump reads them, shown by the display format.
class TestReceiveDecoder : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs a slot ending in _data first to fill a table, then calls the slot without that
    // ending once for each row.
    void showsChunks_data();
    void showsChunks();
    void leadAtTheEndWaitsForItsPartner();
    void droppedLeadIsNeverShown();
    void formatSwitchBetweenChunksContinuesTheLine();
    void waitingLeadPairsAsTextAfterAFormatSwitch();
    void brokenCharacterAfterAFormatSwitchShowsAsItsReadsDidNotMatter_data();
    void brokenCharacterAfterAFormatSwitchShowsAsItsReadsDidNotMatter();
    void limitsApplyWithoutBytes_data();
    void limitsApplyWithoutBytes();
    void chunksShowAsTheirBytesOneAtATime_data();
    void chunksShowAsTheirBytesOneAtATime();
    void limitPassedBeforeAChunkAppliesAfterItsFirstByte_data();
    void limitPassedBeforeAChunkAppliesAfterItsFirstByte();
};

// A row must stream its values in the order and with the types of these columns. Qt Test checks
// this when the test runs, not when it is compiled.
void TestReceiveDecoder::showsChunks_data() {
    QTest::addColumn<DisplayFormat>("format");
    QTest::addColumn<bool>("autoClear");
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<int>("loneLeads");
    QTest::addColumn<int>("items");

    const auto text = DisplayFormat::Text;
    const auto hex = DisplayFormat::Hex;
    QTest::newRow("line feeds make lines")
        << text << false << QList<QByteArray>{"AB\nC"} << QList<QByteArray>{"AB", "C"} << 0 << 0;
    QTest::newRow("carriage return stays in the line")
        << text << false << QList<QByteArray>{"A\r\nB"} << QList<QByteArray>{"A\r", "B"} << 0 << 0;
    // A line feed on an area without lines makes one line, not two. From an empty area, n line
    // feeds therefore give n lines, which the limit cases below count on.
    QTest::newRow("line feed on an empty area")
        << text << false << QList<QByteArray>{"\n"} << QList<QByteArray>{""} << 0 << 0;
    QTest::newRow("zero byte adds nothing")
        << text << false << QList<QByteArray>{{"A\0B", 3}} << QList<QByteArray>{"AB"} << 0 << 0;
    // The A is written as \x41 because a hex escape takes in as many hex digits as follow it:
    // "\x80A" would be read as a single escape.
    QTest::newRow("128 is a single byte") << text << false << QList<QByteArray>{"\x80\x41"}
                                          << QList<QByteArray>{"\x80\x41"} << 0 << 0;
    QTest::newRow("pair in one chunk") << text << false << QList<QByteArray>{"\xB7\xA2"}
                                       << QList<QByteArray>{"\xB7\xA2"} << 0 << 0;
    QTest::newRow("pair split across chunks")
        << text << false << QList<QByteArray>{"A\xB7", "\xA2\x42"}
        << QList<QByteArray>{"A\xB7\xA2\x42"} << 0 << 0;
    QTest::newRow("pairs in chunks of one byte")
        << text << false << QList<QByteArray>{"\xB7", "\xA2", "\xCA", "\xFD"}
        << QList<QByteArray>{"\xB7\xA2\xCA\xFD"} << 0 << 0;
    // A feed without bytes must neither end the wait nor count as a zero partner.
    QTest::newRow("empty chunk keeps the lead waiting")
        << text << false << QList<QByteArray>{"\xB7", "", "\xA2"} << QList<QByteArray>{"\xB7\xA2"}
        << 0 << 0;
    // The byte after a waiting lead is taken as its partner before it can act as a line feed, so
    // no second line begins and the A follows in the same line.
    QTest::newRow("line feed as partner across chunks stays in the line")
        << text << false << QList<QByteArray>{"\xB7", "\nA"} << QList<QByteArray>{"\xB7\nA"} << 0
        << 0;
    // The zero byte is used up without being shown, and the A after it must not become the partner
    // instead. The bytes B7 41 would be the same for a pair, so the count of one lone lead carries
    // the check.
    QTest::newRow("zero partner leaves the lead alone")
        << text << false << QList<QByteArray>{{"\xB7\0A", 3}} << QList<QByteArray>{"\xB7\x41"} << 1
        << 0;
    QTest::newRow("zero partner across chunks")
        << text << false << QList<QByteArray>{"\xB7", {"\0A", 2}} << QList<QByteArray>{"\xB7\x41"}
        << 1 << 0;
    // In hex a line feed is an item like any other and starts no line, and B7 is shown at once
    // instead of waiting for A2: four bytes give four items.
    QTest::newRow("hex items, lead bytes included")
        << hex << false << QList<QByteArray>{"C\n", "\xB7", "\xA2"}
        << QList<QByteArray>{"43  0A  B7  A2  "} << 0 << 4;
    QTest::newRow("decimal items")
        << DisplayFormat::Decimal << false << QList<QByteArray>{"\x0A\xFF"}
        << QList<QByteArray>{"010  255  "} << 0 << 2;

    // The limits after every byte inside one chunk: checked only after the chunk, they would
    // leave different lines.
    QTest::newRow("62 lines stay")
        << text << true << QList<QByteArray>{QByteArray(62, '\n')} << repeated("", 62) << 0 << 0;
    // The 63rd line feed makes the 63rd line, which empties the area. The A then starts a new
    // first line, and the line feed after it works as usual.
    QTest::newRow("the 63rd line empties the area and the next byte starts afresh")
        << text << true << QList<QByteArray>{QByteArray(63, '\n') + "A\nB"}
        << QList<QByteArray>{"A", "B"} << 0 << 0;
    QTest::newRow("without auto-clear the lines stay")
        << text << false << QList<QByteArray>{QByteArray(100, '\n')} << repeated("", 100) << 0 << 0;
    // The message stays as an open line, so X is appended to it and does not start a second line.
    // One line feed more than kMaxLines is what passes the limit.
    QTest::newRow("the hard limit leaves the message and the next byte joins it")
        << text << false << QList<QByteArray>{QByteArray(kMaxLines + 1, '\n') + "X"}
        << QList<QByteArray>{hardLimitMessage() + "X"} << 0 << 0;
    // 20 items fill a displayed line: the 1241st item wraps onto the 63rd line.
    QTest::newRow("hex: 62 full lines stay")
        << hex << true << QList<QByteArray>{QByteArray(1240, 'Z')}
        << repeated(QByteArray("5A  ").repeated(20), 62) << 0 << 1240;
    // The item that passes the limit goes with the rest, so 1241 items leave no line at all rather
    // than one holding the last item.
    QTest::newRow("hex: the item that wraps onto the 63rd line empties the area")
        << hex << true << QList<QByteArray>{QByteArray(1241, 'Z')} << QList<QByteArray>{} << 0 << 0;
    QTest::newRow("hex: the next item starts afresh")
        << hex << true << QList<QByteArray>{QByteArray(1242, 'Z')} << QList<QByteArray>{"5A  "} << 0
        << 1;
}

// One decoder takes all the chunks of a row, because a lead byte at the end of a chunk is held in
// the decoder until the next feed.
void TestReceiveDecoder::showsChunks() {
    QFETCH(DisplayFormat, format);
    QFETCH(bool, autoClear);
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(int, loneLeads);
    QFETCH(int, items);

    ReceiveLines shown = makeLines();
    ReceiveDecoder decoder;
    decoder.setFormat(format);
    decoder.setAutoClear(autoClear);
    for (const QByteArray& chunk : chunks)
        decoder.feed(shown, chunk);
    // No row ends in a waiting lead byte. This check comes first so that a byte still held back is
    // reported as such and not as a wrong line.
    QVERIFY(!decoder.waitsForPartner());
    QCOMPARE(lineBytes(shown), lines);
    // The local variable made by QFETCH hides the function of the same name, hence the leading
    // colons here and below.
    QCOMPARE(::loneLeads(shown), loneLeads);
    QCOMPARE(::items(shown), items);
}

void TestReceiveDecoder::leadAtTheEndWaitsForItsPartner() {
    ReceiveLines shown = makeLines();
    ReceiveDecoder decoder;
    // A decoder whose format was never set shows text, which is why the B7 is held back here.
    decoder.feed(shown, "A\xB7");
    QVERIFY(decoder.waitsForPartner());
    QCOMPARE(lineBytes(shown), QList<QByteArray>{"A"});

    decoder.showLeadAlone(shown);
    QVERIFY(!decoder.waitsForPartner());
    QCOMPARE(lineBytes(shown), QList<QByteArray>{"A\xB7"});
    QCOMPARE(loneLeads(shown), 1);

    // The lead byte stays alone: the next byte is no partner of it.
    decoder.feed(shown, "\xA2\x42");
    QCOMPARE(lineBytes(shown), QList<QByteArray>{"A\xB7\xA2\x42"});
    QCOMPARE(loneLeads(shown), 1);
    // Three units for four bytes: A, the lone B7, and A2 with 42 as a pair. Had B7 still taken A2
    // as its partner, the B would stand as a character of its own; that also makes three units, so
    // the lone lead count above is what tells the two apart.
    QCOMPARE(shown.line(0).units, 3);
}

void TestReceiveDecoder::droppedLeadIsNeverShown() {
    ReceiveLines shown = makeLines();
    ReceiveDecoder decoder;
    decoder.feed(shown, "A\xB7");
    // Unlike showLeadAlone, this ends the wait without putting the byte onto the lines, and B must
    // then not be taken as its partner.
    decoder.dropLead();
    QVERIFY(!decoder.waitsForPartner());
    decoder.feed(shown, "B");
    QCOMPARE(lineBytes(shown), QList<QByteArray>{"AB"});
}

void TestReceiveDecoder::formatSwitchBetweenChunksContinuesTheLine() {
    ReceiveLines shown = makeLines();
    ReceiveDecoder decoder;
    decoder.feed(shown, "AB");
    decoder.setFormat(DisplayFormat::Hex);
    decoder.feed(shown, "C\n");
    decoder.setFormat(DisplayFormat::Decimal);
    decoder.feed(shown, "\x0A");
    decoder.setFormat(DisplayFormat::Text);
    decoder.feed(shown, "D");
    // A switch of format neither starts a line nor changes what is already shown. The line feed 0A
    // arrived in hex and stays an item, so the later text D still lands on the first line. The
    // items are 43, 0A and 010.
    QCOMPARE(lineBytes(shown), QList<QByteArray>{"AB43  0A  010  D"});
    QCOMPARE(items(shown), 3);
}

void TestReceiveDecoder::waitingLeadPairsAsTextAfterAFormatSwitch() {
    ReceiveLines shown = makeLines();
    ReceiveDecoder decoder;
    decoder.feed(shown, "\xB7");
    decoder.setFormat(DisplayFormat::Hex);
    // A2 completes the lead that began as text, so the pair is shown as text. Only 43, which
    // starts after the switch, is an item.
    decoder.feed(shown, "\xA2\x43");
    // The literal is in two parts because the digits of 43 would otherwise be read into the escape
    // \xA2.
    QCOMPARE(lineBytes(shown), QList<QByteArray>{"\xB7\xA2"
                                                 "43  "});
    QCOMPARE(items(shown), 1);
}

// A UTF-8 character begun in the text view and broken off after a switch to decimal: its lead
// stands alone as text and every byte after it is an item, wherever the reads ended.
void TestReceiveDecoder::brokenCharacterAfterAFormatSwitchShowsAsItsReadsDidNotMatter_data() {
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QByteArray>("third");
    QTest::newRow("continuation and break in one read") << QByteArray("\xB8"
                                                                      "A")
                                                        << QByteArray();
    QTest::newRow("continuation, then the break") << QByteArray("\xB8") << QByteArray("A");
}

void TestReceiveDecoder::brokenCharacterAfterAFormatSwitchShowsAsItsReadsDidNotMatter() {
    QFETCH(QByteArray, second);
    QFETCH(QByteArray, third);
    ReceiveLines shown = makeLines();
    // In GB, E4 and B8 would already be a complete pair. In UTF-8, E4 calls for two more bytes, so
    // the A after B8 is what breaks the character off.
    shown.setEncoding(TextEncoding::Utf8);
    ReceiveDecoder decoder;
    decoder.feed(shown, "\xE4");
    decoder.setFormat(DisplayFormat::Decimal);
    decoder.feed(shown, second);
    if (!third.isEmpty())
        decoder.feed(shown, third);
    // Only the lead keeps the text form it was received in. B8 was held as part of the character,
    // yet once that fails it appears in the format now in force, as 184, followed by 065 for A.
    QCOMPARE(lineBytes(shown), QList<QByteArray>{"\xE4"
                                                 "184  065  "});
    QCOMPARE(items(shown), 2);
}

void TestReceiveDecoder::limitsApplyWithoutBytes_data() {
    QTest::addColumn<bool>("autoClear");
    QTest::addColumn<int>("lineFeeds");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("auto-clear empties 70 lines") << true << 70 << QList<QByteArray>{};
    QTest::newRow("without auto-clear 70 lines stay") << false << 70 << repeated("", 70);
    QTest::newRow("the hard limit applies without auto-clear")
        << false << kMaxLines + 1 << QList<QByteArray>{hardLimitMessage()};
}

// The lines are added directly, since feeding line feeds would already have applied the limits
// byte by byte. Here applyLimits alone must bring the area to the expected state.
void TestReceiveDecoder::limitsApplyWithoutBytes() {
    QFETCH(bool, autoClear);
    QFETCH(int, lineFeeds);
    QFETCH(QList<QByteArray>, lines);
    ReceiveLines shown = makeLines();
    for (int i = 0; i < lineFeeds; ++i)
        shown.addLine();
    ReceiveDecoder decoder;
    decoder.setAutoClear(autoClear);
    decoder.applyLimits(shown);
    QCOMPARE(lineBytes(shown), lines);
}

void TestReceiveDecoder::chunksShowAsTheirBytesOneAtATime_data() {
    QTest::addColumn<DisplayFormat>("format");
    QTest::addColumn<bool>("autoClear");
    QTest::addColumn<QByteArray>("stream");

    // Without auto-clear the stream passes the hard limit several times.
    const QByteArray text = mixedStream(100'000);
    const QByteArray binary = randomBytes(20'000, 115200);
    QTest::newRow("text, auto-clear") << DisplayFormat::Text << true << text;
    QTest::newRow("text, hard limit") << DisplayFormat::Text << false << text;
    QTest::newRow("random bytes as text") << DisplayFormat::Text << true << binary;
    QTest::newRow("hex, auto-clear") << DisplayFormat::Hex << true << binary;
    QTest::newRow("hex, hard limit") << DisplayFormat::Hex << false << binary;
    QTest::newRow("decimal, auto-clear") << DisplayFormat::Decimal << true << binary;
}

// However a stream is cut into chunks, the lines are those its bytes make one at a time, with
// the limits applied after each.
void TestReceiveDecoder::chunksShowAsTheirBytesOneAtATime() {
    QFETCH(DisplayFormat, format);
    QFETCH(bool, autoClear);
    QFETCH(QByteArray, stream);

    // The expected lines do not depend on the chunk size, so they are built once and compared with
    // a fresh area and decoder for each size.
    ReceiveLines expected = narrowLines();
    showEachByte(expected, format, autoClear, stream);
    // Chunks of one byte separate each lead from its partner, while the whole stream as one chunk
    // separates none. The sizes between cut at changing places.
    for (const qsizetype chunkSize : {qsizetype(1), qsizetype(7), qsizetype(2048), stream.size()}) {
        ReceiveLines shown = narrowLines();
        ReceiveDecoder decoder;
        decoder.setFormat(format);
        decoder.setAutoClear(autoClear);
        for (qsizetype at = 0; at < stream.size(); at += chunkSize) {
            decoder.feed(
                shown, QByteArrayView(stream).sliced(at, std::min(chunkSize, stream.size() - at)));
        }
        // A random stream may end in a lead byte. showEachByte shows it alone, so the decoder must
        // be told to do so too, or the last line would lack a byte.
        decoder.showLeadAlone(shown);
        // Compared before the loop, which asks both areas for the same line numbers.
        QCOMPARE(shown.count(), expected.count());
        for (int i = 0; i < expected.count(); ++i) {
            QVERIFY2(shown.line(i) == expected.line(i),
                     qPrintable(QStringLiteral("chunks of %1, line %2").arg(chunkSize).arg(i)));
        }
    }
}

void TestReceiveDecoder::limitPassedBeforeAChunkAppliesAfterItsFirstByte_data() {
    QTest::addColumn<DisplayFormat>("format");
    QTest::addColumn<QList<QByteArray>>("lines");
    // The A is gone because it went onto the 70th line before the area emptied.
    QTest::newRow("text") << DisplayFormat::Text << QList<QByteArray>{"BC"};
    QTest::newRow("hex") << DisplayFormat::Hex << QList<QByteArray>{"42  43  "};
}

// Auto-clear turned on while the lines are past its limit: the first byte still goes onto the
// last line, then the area empties and the rest starts afresh.
void TestReceiveDecoder::limitPassedBeforeAChunkAppliesAfterItsFirstByte() {
    QFETCH(DisplayFormat, format);
    QFETCH(QList<QByteArray>, lines);
    ReceiveLines shown = makeLines();
    ReceiveDecoder decoder;
    // Auto-clear is off in a new decoder, so 70 lines can build up although its limit is 62.
    decoder.feed(shown, QByteArray(70, '\n'));
    QCOMPARE(shown.count(), 70);
    decoder.setFormat(format);
    decoder.setAutoClear(true);
    // The three bytes come in one chunk on purpose. Applying the limit before the chunk would
    // leave "ABC", applying it only at the end would leave nothing.
    decoder.feed(shown, "ABC");
    QCOMPARE(lineBytes(shown), lines);
}

// No application object is needed, as the widths come from a function and not from a font. The
// .moc include below is required because the class with Q_OBJECT is defined in a source file.
QTEST_APPLESS_MAIN(TestReceiveDecoder)
#include "tst_receive_decoder.moc"
