// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/hex_dump_row.h"
#include "core/receive/line_limits.h"
#include "core/receive/receive_decoder.h"
#include "core/receive/receive_lines.h"

#include <QTest>

namespace {

// Every unit one column wide.
ReceiveLines makeLines(int columns) {
    // Each unit measures 64 and the area is columns * 64 wide, so the number passed is exactly how
    // many units fit before a line wraps: makeLines(40) gives 2560, which is 40 units.
    return ReceiveLines(UnitWidths([](char32_t) { return 64; }), columns * 64);
}

QList<QByteArray> textLines(const ReceiveLines& lines) {
    // An empty text still splits into one empty line, so the list has a last element in any case
    // and callers may use last() without a check.
    QList<QByteArray> result = lines.text().split('\n');
    // Carriage returns are dropped so that the expected rows can be written without line ends.
    for (QByteArray& line : result)
        line.replace('\r', QByteArray());
    return result;
}

// Consecutive values from first on: bytesFrom('A', 20) gives 0x41 to 0x54, the letters A to T. The
// sum is cast to char, so first + count has to stay within a byte.
QByteArray bytesFrom(int first, int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += char(first + i);
    return bytes;
}

// Feeds the chunks to a decoder in the hex dump view; a chunk whose index is in frameStarts
// begins a frame.
void feedDump(ReceiveLines& lines, ReceiveDecoder& decoder, const QList<QByteArray>& chunks,
              const QList<int>& frameStarts = {}) {
    // The frame is announced before its chunk is fed. The other way round, the chunk's bytes would
    // still join the row of the frame before.
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        if (frameStarts.contains(int(i)))
            decoder.startFrame(lines);
        decoder.feed(lines, chunks[i]);
    }
}

} // namespace

// Checks the hex dump view from two sides. The static functions of HexDump are called directly:
// they build a row, choose a row width, find the bytes under a selection and write bytes in the
// forms for copying. The other tests send chunks through a ReceiveDecoder set to the HexDump
// format into a ReceiveLines area, and compare the area's text with the expected rows. Those rows
// are often built with HexDump::row itself, so its exact layout is pinned by the literal strings
// in rows and writtenRows. Qt Test runs each test once per row of the function that has its name
// plus _data.
class TestHexDump : public QObject {
    Q_OBJECT
  private slots:
    void rows_data();
    void rows();
    void rowWidthsOutsideTheChoicesGiveTheDefault();
    void writtenRows_data();
    void writtenRows();
    void aRowWiderThanTheAreaWrapsAndSavesAsOneLine();
    void theLineLimitsCountRows_data();
    void theLineLimitsCountRows();
    void anEditedAreaGetsTheRowUnderWayWrittenAnew();
    void selectedBytes_data();
    void selectedBytes();
    void copyForms_data();
    void copyForms();
};

void TestHexDump::rows_data() {
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rowBytes");
    QTest::addColumn<QByteArray>("row");

    QTest::newRow("a full row of sixteen") << qint64(0) << QByteArray("0123456789ABCDEF") << 16
                                           << QByteArray("00000000  30 31 32 33 34 35 36 37  "
                                                         "38 39 41 42 43 44 45 46  "
                                                         "|0123456789ABCDEF|");
    // Missing bytes are padded with spaces. In a row of sixteen the first bar thus stands at
    // column 60 whatever the number of bytes: 8 for the offset, 2 spaces, 48 for two groups and
    // the gap between them, 2 spaces.
    QTest::newRow("a row not yet full keeps its ASCII column in place")
        << qint64(0x10) << QByteArray("Hi\n") << 16
        << QByteArray("00000010  48 69 0A                                          |Hi.|");
    // The printing range runs from 0x20 to 0x7E. 0x1F and 0x7F, just outside it, become dots, and
    // so do bytes from 0x80 up, which a signed char would hold as negative numbers.
    QTest::newRow("non-printing bytes as dots, space and tilde as themselves")
        << qint64(0) << QByteArray::fromHex("001f207e7f80ff09") << 8
        << QByteArray("00000000  00 1F 20 7E 7F 80 FF 09  |.. ~....|");
    // This offset is larger than a 32-bit int can hold, so the row also shows that the offset is
    // not narrowed to a signed int.
    QTest::newRow("thirty-two a row in four groups")
        << qint64(0xABCDEF12) << bytesFrom('a', 26) + "012345" << 32
        << QByteArray("ABCDEF12  61 62 63 64 65 66 67 68  69 6A 6B 6C 6D 6E 6F 70  "
                      "71 72 73 74 75 76 77 78  79 7A 30 31 32 33 34 35  "
                      "|abcdefghijklmnopqrstuvwxyz012345|");
    // The leading 1 of 123456789 is dropped and the offset column stays eight wide, which keeps
    // the later columns where they are in other rows.
    QTest::newRow("an offset past eight digits keeps its last eight")
        << qint64(0x123456789) << QByteArray("A") << 8
        << QByteArray("23456789  41                       |A|");
}

void TestHexDump::rows() {
    QFETCH(qint64, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(int, rowBytes);
    QFETCH(QByteArray, row);
    QCOMPARE(HexDump::row(offset, bytes, rowBytes), row);
}

void TestHexDump::rowWidthsOutsideTheChoicesGiveTheDefault() {
    for (const int width : HexDump::kRowWidths)
        QCOMPARE(HexDump::validRowBytes(width), width);
    // Too small, between two choices and too large: none of them is rounded to a neighbour, all
    // give 16.
    QCOMPARE(HexDump::validRowBytes(0), 16);
    QCOMPARE(HexDump::validRowBytes(12), 16);
    QCOMPARE(HexDump::validRowBytes(64), 16);
}

void TestHexDump::writtenRows_data() {
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<int>>("frameStarts");
    QTest::addColumn<int>("rowBytes");
    QTest::addColumn<QList<QByteArray>>("expected");

    const QByteArray twenty = bytesFrom('A', 20);
    const QList<QByteArray> twentyRows{
        "00000000  41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  |ABCDEFGHIJKLMNOP|",
        "00000010  51 52 53 54                                       |QRST|"};
    QTest::newRow("one chunk over two rows")
        << QList<QByteArray>{twenty} << QList<int>{} << 16 << twentyRows;
    QList<QByteArray> single;
    for (const char byte : twenty)
        single << QByteArray(1, byte);
    QTest::newRow("a byte a chunk rewrites the row under way")
        << single << QList<int>{} << 16 << twentyRows;
    // The cuts give chunks of 15, 2 and 3 bytes. The second chunk ends one row with its first byte
    // and begins the next with its second, so a single feed both completes a row and opens
    // another.
    QTest::newRow("chunks cut across the rows' ends")
        << QList<QByteArray>{twenty.first(15), twenty.sliced(15, 2), twenty.sliced(17)}
        << QList<int>{} << 16 << twentyRows;
    QTest::newRow("a chunk that fills its row exactly starts no empty row")
        << QList<QByteArray>{bytesFrom('a', 8)} << QList<int>{} << 8
        << QList<QByteArray>{"00000000  61 62 63 64 65 66 67 68  |abcdefgh|"};
    // Chunks 0 and 1 start frames and chunk 2 does not, so 05 is added to the second frame's row.
    // The offset counts from the start of the frame, not of the stream.
    QTest::newRow("a frame starts a row of its own at offset 0")
        << QList<QByteArray>{QByteArray::fromHex("010300"), QByteArray::fromHex("0103"),
                             QByteArray::fromHex("05")}
        << QList<int>{0, 1} << 8
        << QList<QByteArray>{"00000000  01 03 00                 |...|",
                             "00000000  01 03 05                 |...|"};
    // The first row is already full when the frame starts. Ending it again would leave a blank
    // line between the two rows.
    QTest::newRow("a frame at a row's end leaves no empty row")
        << QList<QByteArray>{bytesFrom('a', 8), "z"} << QList<int>{1} << 8
        << QList<QByteArray>{"00000000  61 62 63 64 65 66 67 68  |abcdefgh|",
                             "00000000  7A                       |z|"};
}

void TestHexDump::writtenRows() {
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<int>, frameStarts);
    QFETCH(int, rowBytes);
    QFETCH(QList<QByteArray>, expected);
    // The widest row here has 78 columns, so nothing wraps at 200 and the count of displayed lines
    // equals the count of rows.
    ReceiveLines lines = makeLines(200);
    ReceiveDecoder decoder;
    decoder.setFormat(DisplayFormat::HexDump);
    decoder.hexDump().setRowBytes(rowBytes);
    feedDump(lines, decoder, chunks, frameStarts);
    QCOMPARE(textLines(lines), expected);
    QCOMPARE(lines.count(), expected.size());
}

// The row wraps where text would, and the area's text, which 保存 writes, keeps it one line.
void TestHexDump::aRowWiderThanTheAreaWrapsAndSavesAsOneLine() {
    ReceiveLines lines = makeLines(40);
    ReceiveDecoder decoder;
    // The area already holds text without a line break when the view changes. The dump has to
    // begin on a line of its own and must leave "ok" as it is.
    decoder.setFormat(DisplayFormat::Text);
    decoder.feed(lines, "ok");
    decoder.setFormat(DisplayFormat::HexDump);
    const QByteArray bytes = bytesFrom('0', 20);
    // Fed one byte at a time, the row under way is rewritten while it is already wrapped, so both
    // of its displayed lines have to be replaced.
    for (const char byte : bytes)
        decoder.feed(lines, QByteArrayView(&byte, 1));
    const QByteArray first = HexDump::row(0, bytes.first(16), 16);
    const QByteArray second = HexDump::row(16, bytes.sliced(16), 16);
    QCOMPARE(textLines(lines), (QList<QByteArray>{"ok", first, second}));
    // 78 and 66 columns: two displayed lines each at 40 columns, beside the text's one.
    QCOMPARE(lines.count(), 5);
    QVERIFY(lines.line(1).wrapped);
    QCOMPARE(QByteArray::fromStdString(lines.line(1).bytes), first.first(40));
    // The two displayed parts of one row carry the same time, as they are one line of the text.
    QCOMPARE(lines.line(1).time, lines.line(2).time);
}

void TestHexDump::theLineLimitsCountRows_data() {
    QTest::addColumn<bool>("autoClear");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<QByteArray>>("expected");

    const int limit = kAutoClearLines;
    // Two rows more than the limit force a clear. The last row has the index limit + 1 and its
    // offset is still (limit + 1) * 8, because clearing the area does not restart the count of
    // bytes.
    QTest::newRow("auto-clear empties the area after 62 rows, the offset counting on")
        << true << limit + 2
        << QList<QByteArray>{HexDump::row(qint64(limit + 1) * 8, bytesFrom(0, 8), 8)};
    QTest::newRow("62 rows stay") << true << limit
                                  << QList<QByteArray>{
                                         HexDump::row(qint64(limit - 1) * 8, bytesFrom(0, 8), 8)};
    QTest::newRow("without auto-clear the hard limit leaves its message")
        << false << kMaxLines + 1 << QList<QByteArray>{hardLimitMessage()};
}

void TestHexDump::theLineLimitsCountRows() {
    QFETCH(bool, autoClear);
    QFETCH(int, rows);
    QFETCH(QList<QByteArray>, expected);
    ReceiveLines lines = makeLines(200);
    ReceiveDecoder decoder;
    decoder.setAutoClear(autoClear);
    decoder.setFormat(DisplayFormat::HexDump);
    decoder.hexDump().setRowBytes(8);
    QByteArray stream;
    for (int i = 0; i < rows; ++i)
        stream += bytesFrom(0, 8);
    // The whole stream goes in with one call, so the limits have to be kept in the middle of a
    // chunk and not just between chunks.
    decoder.feed(lines, stream);
    // Just the last line is compared. The bound below covers how many lines may stay in the area.
    QCOMPARE(textLines(lines).last(), expected.last());
    QVERIFY(lines.count() <= (autoClear ? kAutoClearLines : kMaxLines));
}

void TestHexDump::anEditedAreaGetsTheRowUnderWayWrittenAnew() {
    ReceiveLines lines = makeLines(200);
    ReceiveDecoder decoder;
    decoder.setFormat(DisplayFormat::HexDump);
    decoder.feed(lines, "AB");
    // The user types at the end of the row.
    const int units = lines.line(0).units;
    // The range to replace is empty and lies at the row's end, so this inserts "x" as typing
    // would.
    lines.replace({0, units}, {0, units}, {"x"});
    decoder.feed(lines, "C");
    // The edited row is left with the user's "x". The decoder holds the row's bytes itself and
    // writes them all again, A and B included, on a new line at the same offset.
    QCOMPARE(textLines(lines),
             (QList<QByteArray>{HexDump::row(0, "AB", 16) + "x", HexDump::row(0, "ABC", 16)}));
    // Cleared, the row under way comes back whole with the next byte.
    lines.clear();
    decoder.feed(lines, "D");
    QCOMPARE(textLines(lines), (QList<QByteArray>{HexDump::row(0, "ABCD", 16)}));
}

void TestHexDump::selectedBytes_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QByteArray>("bytes");

    // The data contains a bar and spaces, characters the row's own layout uses too, so looking for
    // the last bar or trimming spaces would give wrong bytes.
    const QString row = QString::fromLatin1(HexDump::row(0x20, "\x01\x03Hi|  z", 8));
    const int hex = 10;
    // The first bar in the row is the one that opens the ASCII column, since the offset and
    // hexadecimal columns contain none. With eight bytes it stands at 35, so the column's text
    // starts at 36.
    const int ascii = int(row.indexOf(u'|')) + 1;
    // The selection covers both columns, yet each byte comes back once.
    QTest::newRow("a whole row") << row << 0 << int(row.size()) << QByteArray("\x01\x03Hi|  z");
    // Byte i has its digits at hex + 3 * i and the position after. The range 13 to 21, its end
    // excluded, covers the digits at 13, 16 and 19: bytes 1, 2 and 3.
    QTest::newRow("part of the hexadecimal column")
        << row << hex + 3 << hex + 11 << QByteArray("\x03Hi");
    QTest::newRow("one digit of a byte takes the byte")
        << row << hex + 1 << hex + 2 << QByteArray("\x01");
    QTest::newRow("the spaces between bytes take none")
        << row << hex + 2 << hex + 3 << QByteArray();
    QTest::newRow("part of the ASCII column, a bar and spaces in it")
        << row << ascii + 3 << ascii + 7 << QByteArray("i|  ");
    QTest::newRow("the offset alone takes none") << row << 0 << 8 << QByteArray();
    QTest::newRow("items of the hexadecimal view")
        << QStringLiteral("0C  1B  FF  ") << 4 << 12 << QByteArray("\x1B\xFF");
    QTest::newRow("text is no bytes")
        << QStringLiteral("OK board ready") << 0 << 14 << QByteArray();
    // The cut keeps the offset and all the hexadecimal digits but loses the ASCII column, and
    // without that the line is not taken for a row. The end of 80 lies far past the line and has
    // to be harmless.
    QTest::newRow("a row cut short is no row") << row.first(ascii - 3) << 0 << 80 << QByteArray();
}

void TestHexDump::selectedBytes() {
    QFETCH(QString, line);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QByteArray, bytes);
    QCOMPARE(HexDump::selectedBytes(line, from, to), bytes);
}

void TestHexDump::copyForms_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("python");

    QTest::newRow("two bytes") << QByteArray("\x01\x03") << "01 03"
                               << "{0x01, 0x03}"
                               << "b'\\x01\\x03'";
    // The Python form escapes printable bytes as well: 0x41 is written \x41, not A. Its digits are
    // lower case, while the other two forms use upper case.
    QTest::newRow("high bytes and letters") << QByteArray::fromHex("ff0a41") << "FF 0A 41"
                                            << "{0xFF, 0x0A, 0x41}"
                                            << "b'\\xff\\x0a\\x41'";
    // The byte is built by count, because a QByteArray made from the literal "\0" would stop at
    // the zero and be empty.
    QTest::newRow("one byte") << QByteArray(1, '\0') << "00"
                              << "{0x00}"
                              << "b'\\x00'";
    QTest::newRow("none") << QByteArray() << ""
                          << "{}"
                          << "b''";
}

void TestHexDump::copyForms() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, hex);
    QFETCH(QString, c);
    QFETCH(QString, python);
    QCOMPARE(HexDump::hexText(bytes), hex);
    QCOMPARE(HexDump::cArray(bytes), c);
    QCOMPARE(HexDump::pythonBytes(bytes), python);
}

// The guiless main creates a QCoreApplication, so the test needs no display. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHexDump)
#include "tst_hex_dump.moc"
