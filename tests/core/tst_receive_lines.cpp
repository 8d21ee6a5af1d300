// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/format_received_byte.h"
#include "core/receive/printable_ascii.h"
#include "core/receive/receive_lines.h"

#include <QTest>

namespace {

// Column widths: one for a single-byte character, two for anything wider.
UnitWidths columns() {
    // The width is asked of the character shown, not of the received byte. A control byte shows as
    // a symbol above 0x7F, so it takes two columns here, as do the replacement character and the
    // euro sign; the expected wraps below count on this.
    return UnitWidths([](char32_t character) { return character < 0x80 ? 1 : 2; });
}

// Turns each displayed line into what a reader would see, one character per unit: the pair
// "\xB7\xA2" becomes the single "发", and bytes that form no character become U+FFFD. Different
// bytes can look alike here, so cases where the exact bytes matter use lineBytes() or text()
// instead.
QStringList shown(const ReceiveLines& lines) {
    QStringList result;
    for (int i = 0; i < lines.count(); ++i) {
        QString text;
        lines.forEachUnit(lines.line(i), [&](QByteArrayView unit) {
            text.append(QChar::fromUcs4(unitGlyph(lines.encoding(), unit).character));
        });
        result << text;
    }
    return result;
}

// Gives the raw bytes of each displayed line, so a carriage return can be compared as "\r" rather
// than as its symbol.
QList<QByteArray> lineBytes(const ReceiveLines& lines) {
    QList<QByteArray> result;
    for (int i = 0; i < lines.count(); ++i)
        result << QByteArray::fromStdString(lines.line(i).bytes);
    return result;
}

// One call per byte makes the lines decide on wrapping at every byte. It suits single-byte text
// only: a lead byte that ends a call stays a unit of its own and does not pair with the first byte
// of the next call.
void appendEach(ReceiveLines& lines, const QByteArray& bytes) {
    for (char byte : bytes)
        lines.append(QByteArrayView(&byte, 1));
}

// A received text stream: each line feed adds a line, the bytes between are appended.
void receive(ReceiveLines& lines, const QByteArray& stream) {
    // Splitting gives one part more than there are line feeds. An empty stream is one empty part
    // and adds no line, "\n" is two empty parts and adds one empty line, and "AB\n" ends with an
    // empty line after "AB".
    const QList<QByteArray> parts = stream.split('\n');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The first part has no line feed before it, so it goes straight onto the lines as they
        // stand.
        if (i > 0)
            lines.addLine();
        lines.append(parts[i]);
    }
}

// Appends each byte as the pump shows it in hex or decimal, one item each; returns the
// items' bytes.
QByteArray appendItems(ReceiveLines& lines, DisplayFormat format, const QByteArray& bytes) {
    // Collects the same text that goes into the lines, so a caller can compare it with text()
    // without knowing the format's digits and spacing.
    QByteArray appended;
    for (char byte : bytes) {
        const FormattedByte item = formatReceivedByte(format, uint8_t(byte), 0);
        lines.appendItem(item.text());
        appended += item.text().toByteArray();
    }
    return appended;
}

} // namespace

// The receive area's displayed lines: appending, wrapping, the saved text and edits.
class TestReceiveLines : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs these private slots and feeds a slot from the one with the same name plus
    // "_data". The two names have to change together, or the QFETCH calls find no data.
    void lineFeedsAndAppends();
    void emptyTextAndZeroBytesChangeNothing();
    void wrapsAtTheWidth_data();
    void wrapsAtTheWidth();
    void doubleByteUnitIsNeverSplit();
    void textJoinsWrappedLinesAndSeparatesOthersWithCrLf_data();
    void textJoinsWrappedLinesAndSeparatesOthersWithCrLf();
    void invalidBytesSurvive();
    void newWidthWrapsAgain();
    void editsRewrapTheirLine_data();
    void editsRewrapTheirLine();
    void editKeepsLoneLeadBytes();
    void deletingEverythingEmptiesTheArea();
    void reportsWhereLinesChanged();
    void itemsStayWhole_data();
    void itemsStayWhole();
    void itemsStayWholeWhenWrappedAgain_data();
    void itemsStayWholeWhenWrappedAgain();
    void editsKeepTheItemsTheyDoNotCut_data();
    void editsKeepTheItemsTheyDoNotCut();
    void returnStaysAtTheEndOfAFullLine_data();
    void returnStaysAtTheEndOfAFullLine();
    void findsCrLfLineEnds_data();
    void findsCrLfLineEnds();
    void runsTakeWhatStaysOnTheLastLine_data();
    void runsTakeWhatStaysOnTheLastLine();
    void itemRunsTakeWhatStaysOnTheLastLine_data();
    void itemRunsTakeWhatStaysOnTheLastLine();
    void asciiRunsFitInEveryFont_data();
    void asciiRunsFitInEveryFont();
    void printableAsciiPrefixStopsAtTheFirstOtherByte_data();
    void printableAsciiPrefixStopsAtTheFirstOtherByte();
    void clearedLinesStartAfresh();
    void itemsTakeTheDefaultLookAndMarkTheirChanges();
};

void TestReceiveLines::lineFeedsAndAppends() {
    ReceiveLines lines(columns(), 80);
    lines.append("AB");
    lines.addLine();
    lines.append("C");
    QCOMPARE(shown(lines), QStringList({"AB", "C"}));

    // On an empty area a line feed makes one empty line, not two, and the next append goes onto
    // that line.
    ReceiveLines fromEmpty(columns(), 80);
    fromEmpty.addLine();
    QCOMPARE(fromEmpty.count(), 1);
    fromEmpty.append("x");
    QCOMPARE(shown(fromEmpty), QStringList({"x"}));
}

// Neither an empty text nor one made only of zero bytes may create a line, so the count stays 0.
// Zero bytes inside a text are dropped, and the bytes around them become neighbours.
void TestReceiveLines::emptyTextAndZeroBytesChangeNothing() {
    ReceiveLines lines(columns(), 80);
    lines.append(QByteArrayView());
    // The length is given because a view made from the bare literal would end at its first zero
    // byte.
    lines.append(QByteArrayView("\0\0", 2));
    QCOMPARE(lines.count(), 0);
    lines.append(QByteArrayView("A\0B", 3));
    QCOMPARE(lines.line(0).bytes, std::string("AB"));
}

void TestReceiveLines::wrapsAtTheWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QList<int>>("lengths");
    QTest::newRow("exactly one line") << 10 << 10 << QList<int>{10};
    QTest::newRow("one more starts a line") << 10 << 11 << QList<int>{10, 1};
    // 25 bytes at width 10 fill two lines and leave 5 for the third.
    QTest::newRow("three lines") << 10 << 25 << QList<int>{10, 10, 5};
}

void TestReceiveLines::wrapsAtTheWidth() {
    QFETCH(int, width);
    QFETCH(int, bytes);
    QFETCH(QList<int>, lengths);
    ReceiveLines lines(columns(), width);
    appendEach(lines, QByteArray(bytes, 'x'));
    // A failed QCOMPARE returns from the function, so checking the count first keeps lengths[i]
    // within its list.
    QCOMPARE(lines.count(), lengths.size());
    for (int i = 0; i < lines.count(); ++i) {
        QCOMPARE(int(lines.line(i).bytes.size()), lengths[i]);
        // The wrapped flag sits on the line that continues, not on its continuation: it is set on
        // each line but the last, since no line feed came in between.
        QCOMPARE(lines.line(i).wrapped, i + 1 < lines.count());
    }
}

// At width 5, "AAAA" leaves one column free, but "发" needs two, so the whole unit moves on and
// that column stays empty. The second line then holds two such characters in four columns, and the
// next one moves on in the same way.
void TestReceiveLines::doubleByteUnitIsNeverSplit() {
    ReceiveLines lines(columns(), 5);
    lines.append("AAAA");
    lines.append("\xB7\xA2");
    QCOMPARE(shown(lines), QStringList({"AAAA", "发"}));
    lines.append("\xCB\xCD\xB7\xA2");
    QCOMPARE(shown(lines), QStringList({"AAAA", "发送", "发"}));
}

void TestReceiveLines::textJoinsWrappedLinesAndSeparatesOthersWithCrLf_data() {
    QTest::addColumn<QByteArray>("stream"); // '\n' is a line feed, the rest is appended
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty area") << QByteArray() << QByteArray();
    // Line ends are written between lines, not after each one, so a single empty line gives empty
    // text.
    QTest::newRow("one empty line") << QByteArray("\n") << QByteArray();
    QTest::newRow("two lines") << QByteArray("AB\nC") << QByteArray("AB\r\nC");
    // Only the line feed is taken out of the stream. The carriage return stays as a byte of the
    // first line, and text() adds its own CR LF after it, which makes two carriage returns.
    QTest::newRow("carriage return kept") << QByteArray("A\r\nB") << QByteArray("A\r\r\nB");
    QTest::newRow("ends with a line feed") << QByteArray("AB\n") << QByteArray("AB\r\n");
    // At width 6 the sixteen characters show as "012345", "6789ab" and "cdef". The text has no
    // break at those wraps, only at the real line feed.
    QTest::newRow("wrapped line written as one")
        << QByteArray("0123456789abcdef\nxy") << QByteArray("0123456789abcdef\r\nxy");
}

void TestReceiveLines::textJoinsWrappedLinesAndSeparatesOthersWithCrLf() {
    QFETCH(QByteArray, stream);
    QFETCH(QByteArray, text);
    ReceiveLines lines(columns(), 6);
    receive(lines, stream);
    QCOMPARE(lines.text(), text);
}

// Nothing that was received may be lost, even if it is no character. The four appends hold five
// bytes but show as four units: the lone lead byte, the "A", the pair \xFF\x01 as one U+FFFD, and
// \x80, which is a euro sign by itself.
void TestReceiveLines::invalidBytesSurvive() {
    ReceiveLines lines(columns(), 80);
    lines.append("\xB7"); // its partner never came
    lines.append("A");
    lines.append("\xFF\x01"); // no character, but a pair
    lines.append("\x80");
    // The literal is written in two parts because a hex escape takes every hex digit after it, and
    // the "A" would be read as part of \xB7.
    QCOMPARE(lines.text(), QByteArray("\xB7"
                                      "A\xFF\x01\x80"));
    QCOMPARE(shown(lines), QStringList({"\uFFFDA\uFFFD€"}));
}

void TestReceiveLines::newWidthWrapsAgain() {
    ReceiveLines lines(columns(), 10);
    lines.append("\xB7"); // lone lead byte: must not pair with the byte after it
    appendEach(lines, QByteArray(24, 'x'));
    lines.addLine();
    lines.append("yy");
    const QByteArray text = lines.text();
    // The lone lead byte shows as a two-column U+FFFD, so it and the 24 letters need 26 columns:
    // 10, 10 and 6. With "yy" after the line feed that makes four lines.
    QCOMPARE(lines.count(), 4);

    // Wrapping again works across the old wraps but not across the line feed. At 20 the first line
    // takes the lead byte and 18 letters, 6 letters follow, and "yy" keeps its own line.
    lines.setWrapWidth(20);
    QCOMPARE(lines.count(), 3);
    QCOMPARE(lines.text(), text);
    QCOMPARE(shown(lines).front(), "\uFFFD" + QString(18, 'x'));

    lines.setWrapWidth(100);
    QCOMPARE(lines.count(), 2);
    QCOMPARE(lines.text(), text);
}

// A position is a displayed line and a unit within it. The pieces replace what lies between the
// two positions, with a line break between one piece and the next, so one empty piece deletes and
// two empty pieces only break the line.
void TestReceiveLines::editsRewrapTheirLine_data() {
    QTest::addColumn<UnitPosition>("from");
    QTest::addColumn<UnitPosition>("to");
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<UnitPosition>("end");

    // Before each edit: "0123456789" wrapped at 6 over "012345" and "6789", then "ab".
    QTest::newRow("type into a wrapped line")
        << UnitPosition{0, 2} << UnitPosition{0, 2} << QList<QByteArray>{"X"}
        << QStringList{"01X234", "56789", "ab"} << UnitPosition{0, 3};
    // The end of a full line and the start of its continuation are the same place in the text.
    // "XY" does not fit on the first line, so it leads the second, and the returned position
    // follows it there.
    QTest::newRow("type at the end of a full line moves on")
        << UnitPosition{0, 6} << UnitPosition{0, 6} << QList<QByteArray>{"XY"}
        << QStringList{"012345", "XY6789", "ab"} << UnitPosition{1, 2};
    // Units 1 to 3 go, and the rest is wrapped afresh over the old edge: "0456789" becomes
    // "045678" and "9".
    QTest::newRow("delete joins what follows")
        << UnitPosition{0, 1} << UnitPosition{0, 4} << QList<QByteArray>{""}
        << QStringList{"045678", "9", "ab"} << UnitPosition{0, 1};
    // The range holds no unit, only the line feed between "6789" and "ab". Taking it out makes
    // both one line, which fills exactly six columns.
    QTest::newRow("delete a line break joins two lines")
        << UnitPosition{1, 4} << UnitPosition{2, 0} << QList<QByteArray>{""}
        << QStringList{"012345", "6789ab"} << UnitPosition{1, 4};
    QTest::newRow("Enter splits a line")
        << UnitPosition{1, 1} << UnitPosition{1, 1} << QList<QByteArray>{"", ""}
        << QStringList{"012345", "6", "789", "ab"} << UnitPosition{2, 0};
    // The returned position counts units, not bytes: "\xB7\xA2Q" is three bytes but two units, so
    // the end is unit 2 of the second line. The "b" left from the old third line follows the last
    // piece.
    QTest::newRow("paste two lines over a selection")
        << UnitPosition{0, 3} << UnitPosition{2, 1} << QList<QByteArray>{"P", "\xB7\xA2Q"}
        << QStringList{"012P", "发Qb"} << UnitPosition{1, 2};
}

void TestReceiveLines::editsRewrapTheirLine() {
    QFETCH(UnitPosition, from);
    QFETCH(UnitPosition, to);
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QStringList, result);
    QFETCH(UnitPosition, end);
    ReceiveLines lines(columns(), 6);
    appendEach(lines, "0123456789");
    lines.addLine();
    lines.append("ab");
    // replace() returns the position just after the last piece, as it stands once the lines are
    // wrapped again.
    QCOMPARE(lines.replace(from, to, pieces), end);
    QCOMPARE(shown(lines), result);
}

// An edit wraps the whole line again, and the units must keep the bounds they were received with.
// Were the bytes read anew as one string, \xB7 would pair with the "A" after it, and two units
// would turn into one.
void TestReceiveLines::editKeepsLoneLeadBytes() {
    ReceiveLines lines(columns(), 80);
    lines.append("\xB7");
    lines.append("A\xFF");
    lines.replace({0, 0}, {0, 0}, {"Z"});
    QCOMPARE(lines.text(), QByteArray("Z\xB7"
                                      "A\xFF"));
    QCOMPARE(shown(lines), QStringList({"Z\uFFFDA\uFFFD"}));
}

void TestReceiveLines::deletingEverythingEmptiesTheArea() {
    ReceiveLines lines(columns(), 80);
    lines.append("AB");
    // With nothing left the area has no lines at all, rather than one empty line, and the position
    // returned is the default one.
    QCOMPARE(lines.replace({0, 0}, {0, 2}, {""}), UnitPosition{});
    QCOMPARE(lines.count(), 0);
}

// The listener is called for the first change only and then stays quiet until takeChanges() is
// called, which returns the first changed line and resets it. Eight appends thus give one notice,
// and changedFrom() reads INT_MAX while there is nothing to report.
void TestReceiveLines::reportsWhereLinesChanged() {
    ReceiveLines lines(columns(), 4);
    int notices = 0;
    lines.setChangeListener([&notices] { ++notices; });
    appendEach(lines, "abcdefgh");
    QCOMPARE(notices, 1);
    QCOMPARE(lines.takeChanges(), 0);
    QCOMPARE(lines.changedFrom(), INT_MAX);

    lines.append("i");
    lines.append("j");
    QCOMPARE(notices, 2);
    QCOMPARE(lines.takeChanges(), 2);
    // A line feed changes how the line before it ends.
    lines.addLine();
    QCOMPARE(lines.takeChanges(), 2);
    appendEach(lines, "wxyz\r");
    QCOMPARE(lines.takeChanges(), 3);
    // The carriage return past the width moves on to the next line with what follows it.
    lines.append("!");
    QCOMPARE(lines.takeChanges(), 3);
    QCOMPARE(lineBytes(lines).mid(3), QList<QByteArray>({"wxyz", "\r!"}));
    lines.clear();
    QCOMPARE(lines.takeChanges(), 0);
}

// An item is a byte's digits with the spaces after them: four columns in hex, five in decimal. It
// moves to the next line as a whole if it does not fit, unless it is wider than the whole width,
// when it wraps like plain text.
void TestReceiveLines::itemsStayWhole_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("text"); // appended before the items
    QTest::addColumn<DisplayFormat>("format");
    QTest::addColumn<QByteArray>("bytes"); // each shown as one item
    QTest::addColumn<QStringList>("result");

    const QByteArray three("\x1B\x1C\x1D");
    QTest::newRow("hex, width a multiple of the item")
        << 8 << QByteArray() << DisplayFormat::Hex << three << QStringList{"1B  1C  ", "1D  "};
    // Two items take 8 of 10 columns. The third needs 4 and only 2 are left, so it starts a line
    // and the two columns stay empty.
    QTest::newRow("hex, an item would straddle the edge")
        << 10 << QByteArray() << DisplayFormat::Hex << three << QStringList{"1B  1C  ", "1D  "};
    QTest::newRow("hex, one column short of an item")
        << 7 << QByteArray() << DisplayFormat::Hex << three << QStringList{"1B  ", "1C  ", "1D  "};
    QTest::newRow("decimal, width a multiple of the item")
        << 10 << QByteArray() << DisplayFormat::Decimal << three
        << QStringList{"027  028  ", "029  "};
    QTest::newRow("decimal, an item would straddle the edge")
        << 13 << QByteArray() << DisplayFormat::Decimal << three
        << QStringList{"027  028  ", "029  "};
    // "AB" and the first item take 6 of 9 columns, so the second item, which needs 4, moves on.
    QTest::newRow("text then items on one line") << 9 << QByteArray("AB") << DisplayFormat::Hex
                                                 << three.first(2) << QStringList{"AB1B  ", "1C  "};
    QTest::newRow("text wraps by character, items after it whole")
        << 8 << QByteArray("ABCDEF\xB7\xA2") << DisplayFormat::Hex << three.first(2)
        << QStringList{"ABCDEF发", "1B  1C  "};
    // No line of 3 columns can hold a 4-column item, so the items flow on as characters: the last
    // space of "1B  " begins the second line, and "1C" follows right behind it.
    QTest::newRow("item wider than the width wraps by unit")
        << 3 << QByteArray() << DisplayFormat::Hex << three.first(2)
        << QStringList{"1B ", " 1C", "  "};
    // A carriage return is two columns wide here (its symbol).
    QTest::newRow("carriage return at the edge moves on before an item")
        << 6 << QByteArray("ABCDEF\r") << DisplayFormat::Hex << three.first(1)
        << QStringList{"ABCDEF", "\u21901B  "};
    // Here 2 and 4 columns are more than 5, so the carriage return is left alone on its line and
    // the item begins the one after it.
    QTest::newRow("item fits neither beside the moved carriage return")
        << 5 << QByteArray("ABCDE\r") << DisplayFormat::Hex << three.first(1)
        << QStringList{"ABCDE", "\u2190", "1B  "};
}

void TestReceiveLines::itemsStayWhole() {
    QFETCH(int, width);
    QFETCH(QByteArray, text);
    QFETCH(DisplayFormat, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, result);
    ReceiveLines lines(columns(), width);
    lines.append(text);
    const QByteArray items = appendItems(lines, format, bytes);
    QCOMPARE(shown(lines), result);
    for (int i = 0; i < lines.count(); ++i)
        QCOMPARE(lines.line(i).wrapped, i + 1 < lines.count());
    // The spaces at the end of a moved item's line are part of the text, and the wraps add nothing
    // to it.
    QCOMPARE(lines.text(), text + items);
}

void TestReceiveLines::itemsStayWholeWhenWrappedAgain_data() {
    QTest::addColumn<QList<int>>("widths"); // set in turn
    QTest::addColumn<QStringList>("result");

    // At width 10: "AB00  01  ", "02  03  ", "04  05  ", "06  ", then "000  001  ".
    QTest::newRow("wider") << QList<int>{13}
                           << QStringList{"AB00  01  ", "02  03  04  ", "05  06  ", "000  001  "};
    // At 4 columns "AB" leaves room for only half a hex item, so the first item moves on. A
    // decimal item takes 5 columns, more than the width, so those two are cut by character.
    QTest::newRow("one hex item a line, decimal ones by unit")
        << QList<int>{4} << QStringList{"AB",   "00  ", "01  ", "02  ", "03  ", "04  ",
                                        "05  ", "06  ", "000 ", " 001", "  "};
    // Width 3 cuts every item. Going back to 10 must still bring them back whole, so the bounds of
    // the items have to outlast the lines that cut them.
    QTest::newRow("narrower than every item and back")
        << QList<int>{3, 10}
        << QStringList{"AB00  01  ", "02  03  ", "04  05  ", "06  ", "000  001  "};
    QTest::newRow("all on one line")
        << QList<int>{100} << QStringList{"AB00  01  02  03  04  05  06  ", "000  001  "};
}

void TestReceiveLines::itemsStayWholeWhenWrappedAgain() {
    QFETCH(QList<int>, widths);
    QFETCH(QStringList, result);
    ReceiveLines lines(columns(), 10);
    lines.append("AB");
    appendItems(lines, DisplayFormat::Hex, QByteArray("\x00\x01\x02\x03\x04\x05\x06", 7));
    lines.addLine();
    appendItems(lines, DisplayFormat::Decimal, QByteArray("\x00\x01", 2));
    const QByteArray text = lines.text();
    for (int width : widths) {
        lines.setWrapWidth(width);
        // A new width may only move the wraps. The text is compared after every step, so a byte
        // lost at a width in between shows up there.
        QCOMPARE(lines.text(), text);
    }
    QCOMPARE(shown(lines), result);
}

void TestReceiveLines::editsKeepTheItemsTheyDoNotCut_data() {
    QTest::addColumn<UnitPosition>("from");
    QTest::addColumn<UnitPosition>("to");
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<QByteArray>("text");

    // Before each edit: "00  01  ", "02  03  ", "04  " at width 10.
    QTest::newRow("type before an item")
        << UnitPosition{1, 0} << UnitPosition{1, 0} << QList<QByteArray>{"XY"}
        << QStringList{"00  01  XY", "02  03  ", "04  "} << QByteArray("00  01  XY02  03  04  ");
    QTest::newRow("delete in the first item")
        << UnitPosition{0, 0} << UnitPosition{0, 1} << QList<QByteArray>{""}
        << QStringList{"0  01  ", "02  03  ", "04  "} << QByteArray("0  01  02  03  04  ");
    // Taking a digit out of "02  " leaves "0  ", which is no longer an item. Two of its characters
    // fill the first line and the last space goes on to the second; an item kept whole would have
    // moved there entirely.
    QTest::newRow("the item cut into wraps by unit")
        << UnitPosition{1, 1} << UnitPosition{1, 2} << QList<QByteArray>{""}
        << QStringList{"00  01  0 ", " 03  04  "} << QByteArray("00  01  0  03  04  ");
    // The displayed lines look the same as before, because the break falls where the wrap already
    // was. Only the CR LF in the text shows the difference.
    QTest::newRow("Enter between items")
        << UnitPosition{1, 0} << UnitPosition{1, 0} << QList<QByteArray>{"", ""}
        << QStringList{"00  01  ", "02  03  ", "04  "} << QByteArray("00  01  \r\n02  03  04  ");
}

void TestReceiveLines::editsKeepTheItemsTheyDoNotCut() {
    QFETCH(UnitPosition, from);
    QFETCH(UnitPosition, to);
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QStringList, result);
    QFETCH(QByteArray, text);
    ReceiveLines lines(columns(), 10);
    appendItems(lines, DisplayFormat::Hex, QByteArray("\x00\x01\x02\x03\x04", 5));
    lines.replace(from, to, pieces);
    QCOMPARE(shown(lines), result);
    QCOMPARE(lines.text(), text);
}

// One carriage return may stay on a full line past its edge, so a CR LF there does not leave a
// line with nothing but the CR. As soon as another byte follows on the same line, the carriage
// return moves to the next line with it.
void TestReceiveLines::returnStaysAtTheEndOfAFullLine_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<QByteArray>>("result");
    QTest::newRow("CR LF past the edge")
        << 5 << QByteArray("ABCDE\r\nF") << QList<QByteArray>{"ABCDE\r", "F"};
    QTest::newRow("CR that fits") << 5 << QByteArray("ABC\r\nD") << QList<QByteArray>{"ABC\r", "D"};
    QTest::newRow("text after it takes it along")
        << 5 << QByteArray("ABCDE\rF") << QList<QByteArray>{"ABCDE", "\rF"};
    // Only a single carriage return can stay past the edge. The two share the second line, and the
    // empty third one comes from the line feed.
    QTest::newRow("a second CR takes the first along")
        << 5 << QByteArray("ABCDE\r\r\n") << QList<QByteArray>{"ABCDE", "\r\r", ""};
    QTest::newRow("other control bytes wrap")
        << 5 << QByteArray("ABCDE\t\n") << QList<QByteArray>{"ABCDE", "\t", ""};
    // The moved CR takes two columns of three: a wide unit goes on to the line after it, and
    // every byte stays (once it was put beside the CR, and the next wrap cut its last byte off).
    QTest::newRow("a unit that does not fit beside the moved CR")
        << 3 << QByteArray("ABC\r\xb7\xa2G\xb7\xa2")
        << QList<QByteArray>{"ABC", "\r", "\xb7\xa2G", "\xb7\xa2"};
    // Each control byte takes two of three columns, so neither tab fits beside the symbol before
    // it. The "A" fits beside the second one.
    QTest::newRow("a control byte that does not fit beside it")
        << 3 << QByteArray("ABC\r\t\tA") << QList<QByteArray>{"ABC", "\r", "\t", "\tA"};
}

void TestReceiveLines::returnStaysAtTheEndOfAFullLine() {
    QFETCH(int, width);
    QFETCH(QByteArray, stream);
    QFETCH(QList<QByteArray>, result);
    ReceiveLines lines(columns(), width);
    receive(lines, stream);
    QCOMPARE(lineBytes(lines), result);
    // Wrapping again gives the same lines.
    lines.setWrapWidth(width + 2);
    // Two columns more give the carriage return room on its line, so coming back has to find its
    // place past the edge anew.
    lines.setWrapWidth(width);
    QCOMPARE(lineBytes(lines), result);
    // Each line feed of the stream comes back as CR LF, next to any carriage return received. The
    // stream is copied because replace() changes the array it is called on.
    QCOMPARE(lines.text(), QByteArray(stream).replace("\n", "\r\n"));
}

// A line ends with CR LF if a line feed ended it and its last unit is a carriage return. Both are
// needed: "A\r" with nothing after it does not count yet.
void TestReceiveLines::findsCrLfLineEnds_data() {
    QTest::addColumn<QByteArray>("stream"); // at width 5
    QTest::addColumn<QList<bool>>("ends");  // per displayed line
    QTest::newRow("CR LF") << QByteArray("A\r\nB") << QList<bool>{true, false};
    QTest::newRow("CR inside a line") << QByteArray("A\rB\n") << QList<bool>{false, false};
    QTest::newRow("CR still waiting for a line feed") << QByteArray("A\r") << QList<bool>{false};
    QTest::newRow("two CRs") << QByteArray("\r\r\nB") << QList<bool>{true, false};
    // The lead byte takes the carriage return as its second byte. The line then ends with one
    // two-byte unit and not with a carriage return, though its last byte is the same.
    QTest::newRow("CR as the partner of a lead byte")
        << QByteArray("\xB7\r\nB") << QList<bool>{false, false};
    QTest::newRow("CR past the edge") << QByteArray("ABCDE\r\n") << QList<bool>{true, false};
    // The carriage return does not fit beside "ABCD" and "E" takes it along, so the lines are
    // "ABCD", "\rE" and an empty one.
    QTest::newRow("CR before a wrap")
        << QByteArray("ABCD\rE\n") << QList<bool>{false, false, false};
}

void TestReceiveLines::findsCrLfLineEnds() {
    QFETCH(QByteArray, stream);
    QFETCH(QList<bool>, ends);
    ReceiveLines lines(columns(), 5);
    receive(lines, stream);
    QCOMPARE(lines.count(), ends.size());
    for (int i = 0; i < lines.count(); ++i)
        QCOMPARE(lines.endsWithCrLf(i), ends[i]);
}

// A run takes one-byte units onto the last line as long as they fit there: the count of
// lines stays, and what it leaves is for append().
void TestReceiveLines::runsTakeWhatStaysOnTheLastLine_data() {
    QTest::addColumn<QByteArray>("before"); // received first
    QTest::addColumn<QByteArray>("run");
    QTest::addColumn<int>("taken");
    QTest::addColumn<QStringList>("result");

    // Five columns; control bytes and carriage returns show as two-column symbols.
    QTest::newRow("nothing on an empty area")
        << QByteArray() << QByteArray("abc") << 0 << QStringList{};
    QTest::newRow("all that fits")
        << QByteArray("a") << QByteArray("bcd") << 3 << QStringList{"abcd"};
    QTest::newRow("up to the edge")
        << QByteArray("ab") << QByteArray("cdefg") << 3 << QStringList{"abcde"};
    // The run stops at the zero byte and does not skip it; dropping it is left to append().
    QTest::newRow("up to a zero byte")
        << QByteArray("a") << QByteArray("b\0c", 3) << 1 << QStringList{"ab"};
    QTest::newRow("up to a lead byte")
        << QByteArray("a") << QByteArray("b\xB7\xA2") << 1 << QStringList{"ab"};
    // "abc" and the first symbol fill 3 + 2 = 5 columns, so the second symbol is left over.
    QTest::newRow("a wide symbol that no longer fits")
        << QByteArray("abc") << QByteArray("\x01\x01") << 1 << QStringList{"abc\u25A1"};
    // Inside a run a line feed is no break but a unit with a symbol. Line breaks come from
    // addLine() alone.
    QTest::newRow("the line feed as a unit of its own")
        << QByteArray("a") << QByteArray("\nb") << 2 << QStringList{"a\u25A1b"};
    // append() would keep this carriage return past the edge. The run takes only what fits within
    // the width, so it leaves the byte alone.
    QTest::newRow("a carriage return past the edge")
        << QByteArray("abcde") << QByteArray("\r") << 0 << QStringList{"abcde"};
    QTest::newRow("128 is a single byte")
        << QByteArray("a") << QByteArray("\x80") << 1 << QStringList{"a\u20AC"};
}

void TestReceiveLines::runsTakeWhatStaysOnTheLastLine() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, run);
    QFETCH(int, taken);
    QFETCH(QStringList, result);
    ReceiveLines lines(columns(), 5);
    receive(lines, before);
    // The same bytes also go through append() in a second area. The lines are then compared as
    // whole objects and not just by their characters, so a run must leave the same state behind as
    // the slower way.
    ReceiveLines appended(columns(), 5);
    receive(appended, before);
    appended.append(run.first(taken));

    QCOMPARE(lines.appendWhileFitting(run), qsizetype(taken));
    QCOMPARE(shown(lines), result);
    QCOMPARE(lines.count(), appended.count());
    for (int i = 0; i < lines.count(); ++i)
        QVERIFY(lines.line(i) == appended.line(i));
}

// A run of ASCII takes as many characters as fit, whether they share one width or not, and
// the first of a line whatever its width.
void TestReceiveLines::asciiRunsFitInEveryFont_data() {
    QTest::addColumn<int>("narrow"); // the width of 'i'; every other character is 3 wide
    QTest::addColumn<int>("wrap");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("run");
    QTest::addColumn<int>("taken");
    const QByteArray long20("abcdefghijklmnopqrst");
    // The "x" takes 3 of 60 columns, and 57 are left for 19 characters of 3.
    QTest::newRow("fixed pitch, all fit") << 3 << 60 << QByteArray("x") << long20 << 19;
    QTest::newRow("fixed pitch, up to the edge") << 3 << 31 << QByteArray("x") << long20 << 9;
    QTest::newRow("fixed pitch, exactly to the edge") << 3 << 30 << QByteArray("x") << long20 << 9;
    QTest::newRow("fixed pitch, a full line takes none")
        << 3 << 30 << QByteArray("xxxxxxxxxx") << long20 << 0;
    // The line feed gives the run an empty line to work on. Its first character is taken though 3
    // is more than the width of 2, since it would fit no better on another line.
    QTest::newRow("fixed pitch, the first of a line wider than the whole")
        << 3 << 2 << QByteArray("\n") << long20 << 1;
    QTest::newRow("fixed pitch, past a control byte")
        << 3 << 60 << QByteArray("x") << QByteArray("abcdefghij\x01kl") << 13;
    // The "x" and ten letters take 33 of 34 columns; the control byte's symbol needs 3 more.
    QTest::newRow("fixed pitch, up to a control byte that does not fit")
        << 3 << 34 << QByteArray("x") << QByteArray("abcdefghij\x01kl") << 10;
    // With a narrow "i" the width has to be added up per character: 3 for "x", 24 for "a" to "h",
    // 1 for "i" and 3 for "j" make 31, so ten are taken.
    QTest::newRow("proportional, up to the edge") << 1 << 31 << QByteArray("x") << long20 << 10;
    QTest::newRow("proportional, narrow ones fit more")
        << 1 << 12 << QByteArray("x") << QByteArray("iiiiiiiiiiiiiii") << 9;
}

void TestReceiveLines::asciiRunsFitInEveryFont() {
    QFETCH(int, narrow);
    QFETCH(int, wrap);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, run);
    QFETCH(int, taken);
    const auto widths = [narrow](char32_t character) { return character == U'i' ? narrow : 3; };
    ReceiveLines lines(UnitWidths(widths), wrap);
    receive(lines, before);
    ReceiveLines oneByOne(UnitWidths(widths), wrap);
    receive(oneByOne, before);
    appendEach(oneByOne, run.first(taken));

    QCOMPARE(lines.appendWhileFitting(run), qsizetype(taken));
    QCOMPARE(lines.count(), oneByOne.count());
    for (int i = 0; i < lines.count(); ++i)
        QVERIFY(lines.line(i) == oneByOne.line(i));
}

void TestReceiveLines::printableAsciiPrefixStopsAtTheFirstOtherByte_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("prefix");
    const QByteArray letters("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QTest::newRow("empty") << QByteArray() << 0;
    // Space and tilde are the two ends of the printable range, and both belong to it.
    QTest::newRow("short, all") << QByteArray(" ~") << 2;
    QTest::newRow("one word, all") << letters.first(8) << 8;
    QTest::newRow("words and a tail, all") << letters << 26;
    // The places cover the start, the middle and the end of the first eight bytes, the start and
    // the middle of the next eight, and the last byte of the two-byte tail.
    for (const int at : {0, 3, 7, 8, 13, 25}) {
        // 0x1F and 0x7F lie just outside the range on either side. 0x80 and 0xFF have the top bit
        // set and are negative where char is signed, so a signed comparison would misplace them.
        for (const char other : {'\x1f', '\x7f', '\x80', '\x1b', '\0', '\xff'}) {
            QByteArray bytes = letters;
            bytes[at] = other;
            // Without the cast a negative char would be widened with its sign, and the row's name
            // would show more than two digits.
            QTest::addRow("0x%02x at %d", uint8_t(other), at) << bytes << at;
        }
    }
}

void TestReceiveLines::printableAsciiPrefixStopsAtTheFirstOtherByte() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, prefix);
    QCOMPARE(printableAsciiPrefix(bytes), qsizetype(prefix));
}

// An item run takes the items of bytes onto the last line as long as they fit there, each
// kept whole as appendItem() keeps it.
void TestReceiveLines::itemRunsTakeWhatStaysOnTheLastLine_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("before"); // received first
    QTest::addColumn<DisplayFormat>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("taken");

    const QByteArray three("\x1B\x1C\x1D");
    const auto hex = DisplayFormat::Hex;
    QTest::newRow("nothing on an empty area") << 20 << QByteArray() << hex << three << 0;
    QTest::newRow("all that fit") << 20 << QByteArray("a") << hex << three << 3;
    // "a" and two items take 9 of 10 columns. The third is left whole for the caller, not begun.
    QTest::newRow("whole items only") << 10 << QByteArray("a") << hex << three << 2;
    QTest::newRow("none beside a full line") << 10 << QByteArray("abcdefgh") << hex << three << 0;
    QTest::newRow("decimal items") << 12 << QByteArray("a") << DisplayFormat::Decimal << three << 2;
    // Unlike the first character of an ASCII run, an item too wide for an empty line is not taken,
    // as it would have to be cut; appendItem() does that.
    QTest::newRow("an item wider than the whole width on an empty line")
        << 3 << QByteArray("\n") << hex << three << 0;
}

void TestReceiveLines::itemRunsTakeWhatStaysOnTheLastLine() {
    QFETCH(int, width);
    QFETCH(QByteArray, before);
    QFETCH(DisplayFormat, format);
    QFETCH(QByteArray, bytes);
    QFETCH(int, taken);
    ReceiveLines lines(columns(), width);
    receive(lines, before);
    ReceiveLines appended(columns(), width);
    receive(appended, before);
    appendItems(appended, format, bytes.first(taken));

    QCOMPARE(lines.appendItemsWhileFitting(format, bytes), qsizetype(taken));
    QCOMPARE(lines.count(), appended.count());
    for (int i = 0; i < lines.count(); ++i)
        QVERIFY(lines.line(i) == appended.line(i));
}

// The lines after a clear keep nothing of the lines before it: no lone lead bytes, items,
// width or wrap.
void TestReceiveLines::clearedLinesStartAfresh() {
    ReceiveLines lines(columns(), 4);
    // Fills the area with what must not carry over: "ab\xB7" takes exactly four columns, the item
    // a line of its own, "cdefgh\xCA" wraps over two lines, and the last item follows a line feed.
    // That makes five lines.
    lines.append("ab\xB7");
    lines.appendItem("1B  ");
    lines.append("cdefgh\xCA");
    lines.addLine();
    lines.appendItem("1C  ");
    const int before = lines.count();
    QVERIFY(before > 3);
    lines.clear();
    // One line of "x" for every line there was before, so each old line number is used again, and
    // an empty line at the end.
    receive(lines, QByteArray("x\n").repeated(before));

    // Only these fields differ from a new line; whatever else a line holds must be back at its
    // default, or the comparison fails.
    DisplayLine x;
    x.bytes = "x";
    x.width = 1;
    x.units = 1;
    QCOMPARE(lines.count(), before + 1);
    for (int i = 0; i < before; ++i)
        QVERIFY(lines.line(i) == x);
    QVERIFY(lines.line(before) == DisplayLine());
}

// An item is drawn in the default look whatever the text before it on its line had, and the
// lines it changes start at the one a carriage return moved on from.
void TestReceiveLines::itemsTakeTheDefaultLookAndMarkTheirChanges() {
    ReceiveLines coloured(columns(), 20);
    coloured.setAnsiColours(true);
    coloured.append("\x1b[31mred");
    coloured.appendItem("1B  ");
    const std::vector<StyleRun>& styles = coloured.line(0).styles;
    QCOMPARE(styles.size(), size_t(2));
    // The look changes where the item begins: the escape sequence counts with its five bytes and
    // "red" with three, so the item starts at 8.
    QCOMPARE(styles.back().start, 8);
    QVERIFY(styles.back().style == TextStyle());

    ReceiveLines lines(columns(), 5);
    lines.append("ABCDE\r");
    lines.takeChanges();
    lines.appendItem("1B  ");
    QCOMPARE(lines.count(), 3);
    QCOMPARE(lines.changedFrom(), 0);
    lines.takeChanges();
    lines.appendItem("1C  ");
    QCOMPARE(lines.count(), 4);
    QCOMPARE(lines.changedFrom(), 2);
}

// Makes a main() that runs the slots without creating an application object. The .moc include
// after it is needed because the Q_OBJECT class is declared in a source file.
QTEST_APPLESS_MAIN(TestReceiveLines)
#include "tst_receive_lines.moc"
