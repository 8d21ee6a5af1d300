// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/appended_units.h"
#include "core/receive/line_limits.h"
#include "core/receive/receive_decoder.h"
#include "core/receive/receive_lines.h"

#include <QTest>

// Lets rows hold a TextEncoding in addColumn and QFETCH. It has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(TextEncoding)

namespace {

// Column widths: one for a single-byte character, two for anything wider.
ReceiveLines columnLines(int columns, bool colours = true) {
    // Fixed widths make the wrapping independent of any font. They go by the character drawn, so
    // the marks for control bytes, such as □ and ←, take two columns as well.
    ReceiveLines lines(UnitWidths([](char32_t character) { return character < 0x80 ? 1 : 2; }),
                       columns);
    lines.setAnsiColours(colours);
    return lines;
}

QString colour(std::uint32_t value) {
    // The kind bits tell a 24-bit colour from a palette one. The six digits are padded with zeros,
    // so 1;2;3 reads "#010203"; a palette colour is its low byte in decimal, such as 208.
    if ((value & TextStyle::kKindMask) == TextStyle::kRgbColour)
        return QStringLiteral("#%1").arg(value & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    return QString::number(value & 0xFF);
}

// A look as "[f1 b#010203 BFIUR]": foreground, background, attributes; "[]" the default.
QString describe(const TextStyle& style) {
    QStringList parts;
    if (style.foreground != TextStyle::kDefaultColour)
        parts << "f" + colour(style.foreground);
    if (style.background != TextStyle::kDefaultColour)
        parts << "b" + colour(style.background);
    QString attributes;
    // The letter at index n stands for attribute bit n, so the string has to follow the order of
    // the bits in TextStyle.
    const char* letters = "BFIUR";
    for (int bit = 0; bit < 5; ++bit)
        if (style.attributes & (1 << bit))
            attributes += QLatin1Char(letters[bit]);
    if (!attributes.isEmpty())
        parts << attributes;
    return "[" + parts.join(' ') + "]";
}

// Each line as drawn: hidden units left out, a change of look written where it happens.
QStringList drawn(const ReceiveLines& lines) {
    QStringList result;
    for (int i = 0; i < lines.count(); ++i) {
        QString text;
        // Starts at the default look on each line, so a colour carried over from the line before
        // is written again: "[f1]abcd", "[f1]efgh".
        TextStyle shownStyle;
        lines.forEachStyledUnit(
            lines.line(i), [&](QByteArrayView unit, bool hidden, const TextStyle& style) {
                // Leaving before the styles are compared means that a change with nothing drawn
                // after it is not written. A reset at the very end of a stream therefore adds no
                // "[]".
                if (hidden)
                    return;
                if (style != shownStyle) {
                    text += describe(style);
                    shownStyle = style;
                }
                text.append(QChar::fromUcs4(unitGlyph(lines.encoding(), unit).character));
            });
        result << text;
    }
    return result;
}

void feed(ReceiveLines& lines, const QByteArray& stream, qsizetype chunkSize = 0,
          bool autoClear = false) {
    ReceiveDecoder decoder;
    decoder.setAutoClear(autoClear);
    // A chunk size of 0 means the whole stream in one read.
    if (chunkSize <= 0)
        chunkSize = stream.size();
    for (qsizetype at = 0; at < stream.size(); at += chunkSize) {
        // One decoder takes all the pieces, since a sequence or a two-byte character may be cut
        // between them. The last piece may be shorter than the rest.
        decoder.feed(lines,
                     QByteArrayView(stream).sliced(at, std::min(chunkSize, stream.size() - at)));
    }
    // The stream has ended, so the first byte of a two-byte character that still waits for its
    // second is shown by itself.
    if (decoder.waitsForPartner())
        decoder.showLeadAlone(lines);
}

// A boot log in the style of an ESP32's: a colour per level, reset before each line's end.
const QByteArray kBootLog = "\x1b[0;32mI (29) boot: ESP-IDF v5.1 2nd stage bootloader\x1b[0m\r\n"
                            "\x1b[0;33mW (31) spi_flash: Detected size(4096k) larger\x1b[0m\r\n"
                            "\x1b[0;31mE (40) wifi: connect failed, reason 201\x1b[0m\r\n"
                            "\x1b[1;36mshell> \x1b[0m\x1b[2K\x1b[1G\x1b]0;esp32\x07ok\r\n";

} // namespace

// The receive model reading escape sequences: colour runs and hidden sequences.
class TestReceiveColours : public QObject {
    Q_OBJECT
  private slots:
    void drawnLines_data();
    void drawnLines();
    void splitAnywhereColoursAsWhole_data();
    void splitAnywhereColoursAsWhole();
    void coloursSurviveRewrapAndEncoding();
    void limitsKeepTheLook();
    void bytesStayAsReceived_data();
    void bytesStayAsReceived();
    void turnedOffShowsSequencesAsBefore();
    void editKeepsTheLookAfterIt();
    void runsPlaceAsUnitsDo_data();
    void runsPlaceAsUnitsDo();
};

void TestReceiveColours::drawnLines_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("lines");

    // The carriage return is drawn as ← in the default look because the reset comes before it. The
    // last line feed opens the empty third line.
    QTest::newRow("levels") << QByteArray("\x1b[0;32mI (1) ok\x1b[0m\r\n\x1b[0;31mE (2)\x1b[0m\r\n")
                            << 40 << QStringList{"[f2]I (1) ok[]←", "[f1]E (2)[]←", ""};
    QTest::newRow("colour goes on after a wrap")
        << QByteArray("\x1b[31mabcdefgh\x1b[m") << 4 << QStringList{"[f1]abcd", "[f1]efgh"};
    // 24 ends the underline alone, so the colour 5 stays: "[f5 U]" becomes "[f5]" in the middle of
    // the line.
    QTest::newRow("colour goes on past a line feed")
        << QByteArray("\x1b[4;35mab\ncd\x1b[24mef") << 40
        << QStringList{"[f5 U]ab", "[f5 U]cd[f5]ef"};
    // The sequences between ab and cd must not use up columns: abcd fills the four, and ef wraps.
    QTest::newRow("sequences take no room")
        << QByteArray("ab\x1b[2Kcd\x1b[1Gef\x1b[K") << 4 << QStringList{"abcd", "ef"};
    // An OSC string may end with BEL or with ESC and a backslash; both are used here. The literal
    // is split before the 7, which would otherwise be read as another digit of the hex escape.
    QTest::newRow("osc and two-byte escapes") << QByteArray("\x1b]0;title\x07o\x1b]8;;u\x1b\\k\x1b"
                                                            "7!")
                                              << 40 << QStringList{"ok!"};
    // Each sequence changes its own part of the look and keeps the rest, so C has both colours and
    // the reverse attribute.
    QTest::newRow("256 and 24-bit") << QByteArray("\x1b[38;5;208mA\x1b[48;2;1;2;3mB\x1b[7mC") << 40
                                    << QStringList{"[f208]A[f208 b#010203]B[f208 b#010203 R]C"};
    // The line feed takes effect at once and does not break the sequence, whose remaining bytes
    // still set the colour on the new line.
    QTest::newRow("line feed inside a sequence")
        << QByteArray("\x1b[3\n1mx") << 40 << QStringList{"", "[f1]x"};
    // CAN cancels the sequence. The bytes hidden so far become visible, and the m after it is
    // ordinary text.
    QTest::newRow("broken by CAN shows as marks")
        << QByteArray("\x1b[31\x18mx") << 40 << QStringList{"□[31□mx"};
    QTest::newRow("broken by a GB character")
        << QByteArray("\x1b[3\xb7\xa2") << 40 << QStringList{"□[3发"};
    // The hidden bytes took no room, so they must be wrapped once they show. □ takes two columns:
    // after abc it would make five of four, so it starts a line with [ and 1. Then ";2;3" fills
    // four, and ";□" is left.
    QTest::newRow("broken sequence wraps again")
        << QByteArray("abc\x1b[1;2;3;\x18") << 4 << QStringList{"abc", "□[1", ";2;3", ";□"};
    QTest::newRow("over-long shows as marks") << QByteArray("\x1b[" + QByteArray(70, '1') + "mx")
                                              << 80 << QStringList{"□[" + QString(70, u'1') + "mx"};
    // More bytes may still complete the sequence, so it stays hidden instead of being shown as
    // marks.
    QTest::newRow("waiting escape at the end draws nothing")
        << QByteArray("ok\x1b[3") << 40 << QStringList{"ok"};
    // The character needs two columns but still gets the one-column line to itself. The carriage
    // return stays beside x although it passes the width.
    QTest::newRow("sequence after a character wider than the line")
        << QByteArray("\xb7\xa2\x1b[33mx\r\n") << 1 << QStringList{"发", "[f3]x←", ""};
}

void TestReceiveColours::drawnLines() {
    QFETCH(QByteArray, stream);
    QFETCH(int, columns);
    QFETCH(QStringList, lines);
    // The encoding is not set, so the streams are read as GB, the one that ReceiveLines starts
    // with.
    ReceiveLines shown = columnLines(columns);
    feed(shown, stream);
    QCOMPARE(drawn(shown), lines);
}

void TestReceiveColours::splitAnywhereColoursAsWhole_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("columns");
    QTest::newRow("boot log, wide") << kBootLog << 80;
    // Seven columns make the coloured text wrap many times, so cuts fall near wraps as well as
    // inside sequences.
    QTest::newRow("boot log, narrow") << kBootLog << 7;
    // Has a cancelled sequence, one of 66 bytes that is too long, and two-byte characters, one of
    // which breaks a sequence.
    QTest::newRow("broken and long")
        << QByteArray("a\x1b[3\x18\x1b[" + QByteArray(63, '2') + "m\x1b[32m\xb7\xa2\x1b[1\xb7\xa2z")
        << 9;
}

// Cut into two reads at every place, or read a byte at a time, the stream gives the same lines.
void TestReceiveColours::splitAnywhereColoursAsWhole() {
    QFETCH(QByteArray, stream);
    QFETCH(int, columns);
    ReceiveLines whole = columnLines(columns);
    feed(whole, stream);
    // From 1 to size - 1, so that neither read is empty.
    for (qsizetype cut = 1; cut < stream.size(); ++cut) {
        ReceiveLines split = columnLines(columns);
        // The same decoder has to take both reads, as it keeps what the first one left unfinished.
        ReceiveDecoder decoder;
        decoder.feed(split, QByteArrayView(stream).first(cut));
        decoder.feed(split, QByteArrayView(stream).sliced(cut));
        QVERIFY2(drawn(split) == drawn(whole), qPrintable(QString::number(cut)));
        // drawn() leaves hidden units out, so the lines themselves are compared as well. The equal
        // drawings above already show that both have the same number of lines, which keeps the
        // index in range.
        for (int i = 0; i < whole.count(); ++i)
            QVERIFY2(split.line(i) == whole.line(i), qPrintable(QString::number(cut)));
    }
    ReceiveLines bytewise = columnLines(columns);
    feed(bytewise, stream, 1);
    QCOMPARE(drawn(bytewise), drawn(whole));
}

// The lines wrapped again for a width or read in another encoding look as if received so.
void TestReceiveColours::coloursSurviveRewrapAndEncoding() {
    ReceiveLines lines = columnLines(80);
    feed(lines, kBootLog);
    // The same lines are wrapped again from one width to the next, so damage done by one wrap
    // would show in the following ones. They end at 80 columns, where they began.
    for (const int columns : {9, 23, 80}) {
        lines.setWrapWidth(columns);
        ReceiveLines fresh = columnLines(columns);
        feed(fresh, kBootLog);
        QCOMPARE(drawn(lines), drawn(fresh));
    }
    const QStringList before = drawn(lines);
    // The log is plain ASCII, which reads the same in these encodings; what is tested is that
    // colours and hidden sequences are found again.
    lines.setEncoding(TextEncoding::Latin1);
    QCOMPARE(drawn(lines), before);
    lines.setEncoding(TextEncoding::Utf8);
    QCOMPARE(drawn(lines).first(), QStringLiteral("[f2]I (29) boot: ESP-IDF v5.1 2nd stage "
                                                  "bootloader[]←"));
    lines.setEncoding(TextEncoding::Gb);
    QCOMPARE(drawn(lines), before);
}

// Emptied by the line limits, the area goes on in the look set before.
void TestReceiveColours::limitsKeepTheLook() {
    ReceiveLines lines = columnLines(40);
    QByteArray stream = "\x1b[33m";
    for (int i = 0; i < kAutoClearLines + 5; ++i)
        stream += "line " + QByteArray::number(i) + "\n";
    feed(lines, stream, 0, true);
    QCOMPARE(drawn(lines).first(), QStringLiteral("[f3]line 62"));
    QCOMPARE(lines.count(), 6);

    ReceiveLines hard = columnLines(40);
    // Without auto clear, kMaxLines line feeds pass the hard limit. The area is emptied and a
    // notice put in, and both the notice and the x after it are drawn in the colour set before.
    feed(hard, "\x1b[36m" + QByteArray(kMaxLines, '\n') + "x");
    QCOMPARE(hard.count(), 1);
    QCOMPARE(drawn(hard), QStringList{QStringLiteral("[f6]Velmora提醒您,数据太长,自动清空!x")});
}

void TestReceiveColours::bytesStayAsReceived_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("columns");
    QTest::addColumn<qsizetype>("chunkSize");
    // Reads of five bytes cut through sequences, and the stream ends inside an OSC string that is
    // not finished.
    QTest::newRow("boot log, broken and unfinished sequences")
        << QByteArray(kBootLog + "\x1b[3\x18\x1b]0;x") << 12 << qsizetype(5);
    // A character wider than the whole line with a sequence after it: the sequence's bytes
    // are no carriage return kept past the width, which would move on to the next line.
    QTest::newRow("sequences after a character wider than the line")
        << QByteArray("\xb7\xa2\x1b[0m\r\n") << 1 << qsizetype(0);
}

// The text holds the bytes received, and with colours turned off the lines are those of an
// area that never read them.
void TestReceiveColours::bytesStayAsReceived() {
    QFETCH(QByteArray, stream);
    QFETCH(int, columns);
    QFETCH(qsizetype, chunkSize);
    ReceiveLines lines = columnLines(columns);
    feed(lines, stream, chunkSize);
    QByteArray expected = stream;
    // text() joins lines with CR LF and keeps a received carriage return as part of its line. So
    // "a\r\nb\nc" is expected as "a\r\r\nb\r\nc". The byte 0x01 is a passing marker that occurs in
    // none of the streams.
    expected.replace("\r\n", "\r\x01").replace("\n", "\r\n").replace("\r\x01", "\r\r\n");
    QCOMPARE(lines.text(), expected);

    // The lines already received are laid out again, because sequences that took no room now need
    // columns. They must match an area that had colours off from the start.
    lines.setAnsiColours(false);
    ReceiveLines plain = columnLines(columns, false);
    feed(plain, stream, chunkSize);
    QCOMPARE(lines.count(), plain.count());
    for (int i = 0; i < plain.count(); ++i)
        QVERIFY2(lines.line(i) == plain.line(i), qPrintable(QString::number(i)));
}

void TestReceiveColours::turnedOffShowsSequencesAsBefore() {
    ReceiveLines lines = columnLines(20);
    feed(lines, kBootLog);
    lines.setAnsiColours(false);
    ReceiveLines plain = columnLines(20, false);
    feed(plain, kBootLog);
    QCOMPARE(drawn(lines), drawn(plain));
    // Guards against both areas being wrong in the same way: the escape has to show as a mark with
    // the rest of the sequence as text.
    QVERIFY(drawn(plain).first().startsWith(QStringLiteral("□[0;32mI")));
}

void TestReceiveColours::editKeepsTheLookAfterIt() {
    ReceiveLines lines = columnLines(40);
    feed(lines, "\x1b[31mred\x1b[32mgreen");
    lines.replace({0, 8}, {0, 8}, {"typed"});
    QCOMPARE(drawn(lines), QStringList{"[f1]red[]typed[f2]green"});
}

void TestReceiveColours::runsPlaceAsUnitsDo_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("columns");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<bool>("autoClear");
    QTest::newRow("boot log, wide") << kBootLog << 80 << TextEncoding::Gb << false;
    QTest::newRow("boot log, narrow") << kBootLog << 7 << TextEncoding::Gb << false;
    // With one column nearly each character drawn starts a line, while the hidden bytes between
    // them must not.
    QTest::newRow("boot log, a column, UTF-8") << kBootLog << 1 << TextEncoding::Utf8 << false;
    QTest::newRow("boot log, Latin-1") << kBootLog << 11 << TextEncoding::Latin1 << false;
    QTest::newRow("broken, cancelled and overlong sequences")
        << QByteArray("a\x1b[3\x18\x1b[" + QByteArray(63, '2') + "m\x1b[32m\xb7\xa2\x1b[1\xb7\xa2z")
        << 9 << TextEncoding::Gb << false;
    // abc fills the three columns and the carriage return stays on that line past the width. What
    // comes next is a sequence, not a line feed, first with text after it and then with a line
    // end.
    QTest::newRow("a carriage return kept past the width, then a sequence")
        << QByteArray("abc\r\x1b[31mdef\r\x1b[0m\r\n") << 3 << TextEncoding::Gb << false;
    // The sequences hold a carriage return and a tab. The literal is split before ef, as those
    // letters would be read as hex digits of the escape.
    QTest::newRow("control bytes within a sequence, at the end of full lines")
        << QByteArray("ab\x1b[3\r1mcd\x1b[\t4\x1b[0m\x1b]0;t\x07"
                      "ef\x1b\x1b[1m")
        << 2 << TextEncoding::Utf8 << false;
    // With ESC, [ and m, 61 digits make 64 bytes, the longest sequence taken, and 62 make one too
    // many.
    QTest::newRow("colour sequences of the longest length, too long, and of many parameters")
        << QByteArray("a\x1b[" + QByteArray(61, '1') + "mb\x1b[" + QByteArray(62, '2') +
                      "mc\x1b[38:5:196;48;2;1;2;3md\x1b[" + QByteArray("1;").repeated(33) +
                      "me\x1b[;m\x1b[m")
        << 6 << TextEncoding::Gb << false;
    QTest::newRow("a new sequence breaks one under way")
        << QByteArray("x\x1b[31\x1b[32my\x1b\x1bz\x1b"
                      "c\x1b[0")
        << 4 << TextEncoding::Latin1 << false;
    // The line that a sequence's byte starts takes the area past the auto clear's limit: the
    // area is emptied before the bytes after it come.
    const QByteArray almostFull = QByteArray("x\n").repeated(kAutoClearLines - 1);
    // almostFull has kAutoClearLines - 1 line feeds and so reaches the limit without passing it.
    // One more line triggers the clear, and here a byte of the sequence starts it.
    QTest::newRow("a carriage return moved on by a sequence, at the limit")
        << QByteArray(almostFull + "abc\r\x1b[31mdef") << 3 << TextEncoding::Gb << true;
    QTest::newRow("a tab within a sequence starts a line, at the limit")
        << QByteArray(almostFull + "ab\x1b[3\t1mcd") << 2 << TextEncoding::Gb << true;
}

// Read by the decoder in runs, the stream gives exactly the lines that the model gives when
// its text comes one unit at a time, the limits checked after each, as they are after each
// byte received.
void TestReceiveColours::runsPlaceAsUnitsDo() {
    QFETCH(QByteArray, stream);
    QFETCH(int, columns);
    QFETCH(TextEncoding, encoding);
    QFETCH(bool, autoClear);
    ReceiveLines runs = columnLines(columns);
    runs.setEncoding(encoding);
    feed(runs, stream, 0, autoClear);
    ReceiveLines units = columnLines(columns);
    units.setEncoding(encoding);
    // The counterpart of the decoder's own checks: limits are applied right after the unit or line
    // that passes them, so that later units land in the emptied area.
    const auto limit = [&] {
        if (passesLineLimit(units.count(), autoClear))
            applyLineLimits(units, autoClear);
    };
    // Line feeds become addLine() calls between the pieces, also where one falls inside a
    // sequence; n pieces stand for n - 1 line feeds.
    const QList<QByteArray> pieces = stream.split('\n');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            units.addLine();
            limit();
        }
        forEachAppendedUnit(encoding, pieces[i], [&](QByteArrayView unit, bool) {
            units.append(unit);
            limit();
        });
    }
    // The drawings are compared first because a difference is easiest to read there; the lines
    // compared after them include the hidden bytes.
    QCOMPARE(drawn(runs), drawn(units));
    QCOMPARE(runs.count(), units.count());
    for (int i = 0; i < units.count(); ++i)
        QVERIFY2(runs.line(i) == units.line(i), qPrintable(QString::number(i)));
}

QTEST_GUILESS_MAIN(TestReceiveColours)
#include "tst_receive_colours.moc"
