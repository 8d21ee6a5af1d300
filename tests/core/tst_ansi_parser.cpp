// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/ansi_parser.h"

#include <QTest>

Q_DECLARE_METATYPE(TextStyle)

namespace {

constexpr std::uint32_t palette(int index) {
    return TextStyle::kPaletteColour | std::uint32_t(index);
}
constexpr std::uint32_t rgb(std::uint32_t value) {
    return TextStyle::kRgbColour | value;
}

TextStyle styleOf(std::uint32_t foreground, std::uint32_t background = 0,
                  std::uint8_t attributes = 0) {
    return {foreground, background, attributes};
}

// What a reader of the parser shows: text bytes, and the bytes of a broken sequence as text
// after all; a character per shown byte, and the style of each.
struct Shown {
    QByteArray text;
    QList<TextStyle> styles;
};

Shown show(AnsiParser& parser, QByteArrayView bytes) {
    Shown shown;
    QByteArray sequence;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = std::uint8_t(bytes[i]);
        switch (parser.feed(byte)) {
        case AnsiParser::Step::Text:
            shown.text += char(byte);
            shown.styles += parser.style();
            ++i;
            break;
        case AnsiParser::Step::Sequence:
            sequence += char(byte);
            if (!parser.inSequence())
                sequence.clear();
            ++i;
            break;
        case AnsiParser::Step::Broken:
            shown.text += sequence;
            for (qsizetype k = 0; k < sequence.size(); ++k)
                shown.styles += parser.style();
            sequence.clear();
            break;
        }
    }
    return shown;
}

} // namespace

class TestAnsiParser : public QObject {
    Q_OBJECT
  private slots:
    void renditions_data();
    void renditions();
    void hiddenAndBroken_data();
    void hiddenAndBroken();
    void styleFollowsEachCharacter();
    void sequenceLengthIsBounded();
    void plainSequencesTakenWhole_data();
    void plainSequencesTakenWhole();
};

void TestAnsiParser::renditions_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<TextStyle>("style");

    const auto bold = TextStyle::Bold;
    QTest::newRow("nothing") << QByteArray("abc") << TextStyle();
    QTest::newRow("8 colours") << QByteArray("\x1b[31m") << styleOf(palette(1));
    QTest::newRow("ESP-IDF green") << QByteArray("\x1b[0;32m") << styleOf(palette(2));
    QTest::newRow("bold and colour") << QByteArray("\x1b[1;33m") << styleOf(palette(3), 0, bold);
    QTest::newRow("background") << QByteArray("\x1b[44m") << styleOf(0, palette(4));
    QTest::newRow("bright") << QByteArray("\x1b[91;102m") << styleOf(palette(9), palette(10));
    QTest::newRow("256 colours") << QByteArray("\x1b[38;5;208;48;5;17m")
                                 << styleOf(palette(208), palette(17));
    QTest::newRow("256 with colons") << QByteArray("\x1b[38:5:196m") << styleOf(palette(196));
    QTest::newRow("24-bit") << QByteArray("\x1b[38;2;255;128;0m") << styleOf(rgb(0xFF8000));
    QTest::newRow("24-bit colons") << QByteArray("\x1b[48:2:1:2:3m") << styleOf(0, rgb(0x010203));
    QTest::newRow("24-bit colour space")
        << QByteArray("\x1b[38:2:0:10:20:30m") << styleOf(rgb(0x0A141E));
    QTest::newRow("24-bit clamped") << QByteArray("\x1b[38;2;999;0;0m") << styleOf(rgb(0xFF0000));
    QTest::newRow("extended cut short") << QByteArray("\x1b[31;38;5m") << styleOf(palette(1));
    QTest::newRow("attributes") << QByteArray("\x1b[1;2;3;4;7m") << styleOf(0, 0, 0x1F);
    QTest::newRow("double underline")
        << QByteArray("\x1b[21m") << styleOf(0, 0, TextStyle::Underline);
    QTest::newRow("underline off by 4:0") << QByteArray("\x1b[4m\x1b[4:0m") << TextStyle();
    QTest::newRow("reset 0") << QByteArray("\x1b[1;31;42m\x1b[0m") << TextStyle();
    QTest::newRow("reset empty") << QByteArray("\x1b[1;31;42m\x1b[m") << TextStyle();
    QTest::newRow("reset empty parameter") << QByteArray("\x1b[1;31m\x1b[;m") << TextStyle();
    QTest::newRow("reset terminal") << QByteArray("\x1b[1;31m\x1b"
                                                  "c")
                                    << TextStyle();
    QTest::newRow("22 ends bold and faint")
        << QByteArray("\x1b[1;2;3m\x1b[22m") << styleOf(0, 0, TextStyle::Italic);
    QTest::newRow("23 24 27") << QByteArray("\x1b[3;4;7;1m\x1b[23;24;27m") << styleOf(0, 0, bold);
    QTest::newRow("39 and 49") << QByteArray("\x1b[31;41;1m\x1b[39;49m") << styleOf(0, 0, bold);
    QTest::newRow("unknown codes ignored") << QByteArray("\x1b[5;31;60m") << styleOf(palette(1));
    QTest::newRow("private marker is no rendition") << QByteArray("\x1b[?31m") << TextStyle();
    QTest::newRow("intermediate is no rendition") << QByteArray("\x1b[31 m") << TextStyle();
    QTest::newRow("other finals keep the style")
        << QByteArray("\x1b[32m\x1b[2K\x1b[1G") << styleOf(palette(2));
    QTest::newRow("huge parameter") << QByteArray("\x1b[99999999999m") << TextStyle();
}

void TestAnsiParser::renditions() {
    QFETCH(QByteArray, input);
    QFETCH(TextStyle, style);
    AnsiParser parser;
    show(parser, input);
    QVERIFY(!parser.inSequence());
    QCOMPARE(parser.style(), style);

    // Each sequence taken whole where it can be leaves the same look.
    AnsiParser whole;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.constData());
    for (qsizetype i = 0; i < input.size();)
        if (const int taken = whole.feedPlainSequence(bytes + i, size_t(input.size() - i)))
            i += taken;
        else if (whole.feed(bytes[i]) != AnsiParser::Step::Broken)
            ++i;
    QVERIFY(!whole.inSequence());
    QCOMPARE(whole.style(), style);
}

void TestAnsiParser::plainSequencesTakenWhole_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("length");
    QTest::newRow("a colour, text after it") << QByteArray("\x1b[0;32mX") << 7;
    QTest::newRow("an empty list") << QByteArray("\x1b[m") << 3;
    QTest::newRow("another final") << QByteArray("\x1b[2K") << 4;
    QTest::newRow("the longest") << QByteArray("\x1b[" + QByteArray(61, '1') + "m") << 64;
    QTest::newRow("too long") << QByteArray("\x1b[" + QByteArray(62, '1') + "m") << 0;
    QTest::newRow("a private marker") << QByteArray("\x1b[?25h") << 0;
    QTest::newRow("an intermediate") << QByteArray("\x1b[1 q") << 0;
    QTest::newRow("unfinished") << QByteArray("\x1b[12") << 0;
    QTest::newRow("a string") << QByteArray("\x1b]0;t\x07") << 0;
    QTest::newRow("DEL within") << QByteArray("\x1b[1\x7fm") << 0;
    QTest::newRow("text first") << QByteArray("x\x1b[1m") << 0;
}

// A whole sequence of digits and separators goes in one call; anything else is left, the
// parser untouched, to be fed byte by byte.
void TestAnsiParser::plainSequencesTakenWhole() {
    QFETCH(QByteArray, input);
    QFETCH(int, length);
    AnsiParser parser;
    parser.feed(0x1b);
    QCOMPARE(parser.feedPlainSequence(reinterpret_cast<const std::uint8_t*>(input.constData()),
                                      size_t(input.size())),
             0);
    parser.abandonSequence();
    QCOMPARE(parser.feedPlainSequence(reinterpret_cast<const std::uint8_t*>(input.constData()),
                                      size_t(input.size())),
             length);
    QVERIFY(!parser.inSequence());
    AnsiParser bytewise;
    show(bytewise, input.first(length));
    QCOMPARE(parser.style(), bytewise.style());
}

void TestAnsiParser::hiddenAndBroken_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("colour") << QByteArray("\x1b[0;32mI (12) boot\x1b[0m")
                            << QByteArray("I (12) boot");
    QTest::newRow("erase line") << QByteArray("a\x1b[2Kb\x1b[Kc") << QByteArray("abc");
    QTest::newRow("cursor column") << QByteArray("\x1b[1Gprompt>") << QByteArray("prompt>");
    QTest::newRow("private mode") << QByteArray("\x1b[?25lx\x1b[?25h") << QByteArray("x");
    QTest::newRow("csi ignored to its end") << QByteArray("\x1b[1?2;3Hz") << QByteArray("z");
    QTest::newRow("osc ended by BEL") << QByteArray("\x1b]0;title\x07text") << QByteArray("text");
    QTest::newRow("osc ended by ST")
        << QByteArray("\x1b]8;;http://x\x1b\\link") << QByteArray("link");
    QTest::newRow("dcs string") << QByteArray("\x1bPq#0\x1b\\after") << QByteArray("after");
    QTest::newRow("two-byte escapes") << QByteArray("\x1b"
                                                    "7a\x1b"
                                                    "8b\x1b=c")
                                      << QByteArray("abc");
    QTest::newRow("charset escape") << QByteArray("\x1b(Bx") << QByteArray("x");
    QTest::newRow("delete inside ignored") << QByteArray("\x1b[3\x7f"
                                                         "1mx")
                                           << QByteArray("x");
    QTest::newRow("line feed inside acts") << QByteArray("\x1b[3\n1mx") << QByteArray("\nx");
    QTest::newRow("carriage return inside acts") << QByteArray("\x1b[\r1mx") << QByteArray("\rx");
    QTest::newRow("escape alone at the end waits") << QByteArray("ab\x1b") << QByteArray("ab");
    QTest::newRow("high byte breaks") << QByteArray("\x1b[3\xe4x") << QByteArray("\x1b[3\xe4x");
    QTest::newRow("CAN breaks") << QByteArray("\x1b[31\x18m") << QByteArray("\x1b[31\x18m");
    QTest::newRow("SUB breaks") << QByteArray("\x1b]0;t\x1a") << QByteArray("\x1b]0;t\x1a");
    QTest::newRow("escape breaks the one before")
        << QByteArray("\x1b[31\x1b[32mx") << QByteArray("\x1b[31x");
    QTest::newRow("double escape") << QByteArray("\x1b\x1b[1mx") << QByteArray("\x1bx");
    QTest::newRow("string escape then new sequence")
        << QByteArray("\x1b]0;t\x1b[31mx") << QByteArray("x");
}

void TestAnsiParser::hiddenAndBroken() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, shown);
    AnsiParser parser;
    QCOMPARE(show(parser, input).text, shown);
}

void TestAnsiParser::styleFollowsEachCharacter() {
    AnsiParser parser;
    const Shown shown =
        show(parser, "\x1b[31mR\x1b[1mB\x1b[0mN\x1b[38;5;33;48;2;9;9;9mX\x1b[7;39mI");
    QCOMPARE(shown.text, QByteArray("RBNXI"));
    const QList<TextStyle> expected{
        styleOf(palette(1)),
        styleOf(palette(1), 0, TextStyle::Bold),
        TextStyle(),
        styleOf(palette(33), rgb(0x090909)),
        styleOf(0, rgb(0x090909), TextStyle::Inverse),
    };
    QCOMPARE(shown.styles, expected);
}

// 64 bytes make a sequence; the 65th shows them all as text, and a broken one leaves the
// style as it was.
void TestAnsiParser::sequenceLengthIsBounded() {
    const QByteArray longest = "\x1b[" + QByteArray(61, '1') + "m";
    QCOMPARE(longest.size(), AnsiParser::kMaxSequenceBytes);
    AnsiParser parser;
    QCOMPARE(show(parser, longest + "x").text, QByteArray("x"));

    const QByteArray tooLong = "\x1b[32m\x1b[" + QByteArray(62, '1') + "mx";
    const Shown shown = show(parser, tooLong);
    QCOMPARE(shown.text, tooLong.mid(5));
    QCOMPARE(parser.style(), styleOf(palette(2)));
    const QByteArray longOsc = "\x1b]" + QByteArray(70, 'a') + "\x07";
    QCOMPARE(show(parser, longOsc).text, longOsc);
}

QTEST_GUILESS_MAIN(TestAnsiParser)
#include "tst_ansi_parser.moc"
