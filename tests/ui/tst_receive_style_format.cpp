// SPDX-License-Identifier: GPL-3.0-or-later
// The colours and formats that escape sequences' styles are drawn in, without a widget.
#include "ui/receive/style_format.h"

#include <QPen>
#include <QTest>

namespace {

// Checks, against tables of expected values, which colours and text formats come out of a text
// style. The helpers at the top build the inputs: encoded colours, an area's palette and a style.
// The tests go from the small step to the whole one: a single encoded colour, then the correction
// of a colour that is hard to read on its background, then the full format, where some expected
// values are computed with that same correction. They share no state, so each row stands alone.
constexpr std::uint32_t palette(int index) {
    return TextStyle::kPaletteColour | std::uint32_t(index);
}
// The mask drops the alpha byte of a QRgb so that its bits cannot mix with the flag: an opaque
// 0xFF123456 is kept as 0x123456 plus the flag.
constexpr std::uint32_t rgb(QRgb value) {
    return TextStyle::kRgbColour | (value & 0xFFFFFF);
}

// An area's palette: text on base.
QPalette areaPalette(const QColor& text, const QColor& base) {
    QPalette result;
    // Given no colour group, setColor sets the role for the active, inactive and disabled groups
    // alike, so it does not matter which of them is read.
    result.setColor(QPalette::Text, text);
    result.setColor(QPalette::Base, base);
    return result;
}

TextStyle style(std::uint32_t foreground, std::uint32_t background = TextStyle::kDefaultColour,
                std::uint8_t attributes = 0) {
    TextStyle result;
    result.foreground = foreground;
    result.background = background;
    result.attributes = attributes;
    return result;
}

} // namespace

// Qt Test runs a _data slot before the slot it is named after, then runs that slot once per row.
// QFETCH looks a column up by name and type, so both must agree with addColumn.
class TestReceiveStyleFormat : public QObject {
    Q_OBJECT
  private slots:
    void paletteColours_data();
    void paletteColours();
    void readableOnItsBackground_data();
    void readableOnItsBackground();
    void formatOfAStyle_data();
    void formatOfAStyle();
};

void TestReceiveStyleFormat::paletteColours_data() {
    QTest::addColumn<std::uint32_t>("colour");
    QTest::addColumn<QString>("drawn"); // empty: none, the area's own colour
    QTest::newRow("default") << TextStyle::kDefaultColour << QString();
    QTest::newRow("red") << palette(1) << "#cd0000";
    QTest::newRow("white") << palette(7) << "#e5e5e5";
    QTest::newRow("bright black") << palette(8) << "#7f7f7f";
    QTest::newRow("bright white") << palette(15) << "#ffffff";
    QTest::newRow("cube's first") << palette(16) << "#000000";
    QTest::newRow("cube's blue") << palette(21) << "#0000ff";
    // The cube starts at 16 and counts 36 per red step, 6 per green and 1 per blue, so 16 + 36 +
    // 12 + 3 = 67 is red 1, green 2, blue 3. Those steps are drawn as 5f, 87 and af.
    QTest::newRow("cube's 1,2,3") << palette(16 + 36 + 12 + 3) << "#5f87af";
    QTest::newRow("cube's last") << palette(231) << "#ffffff";
    QTest::newRow("first grey") << palette(232) << "#080808";
    // The greys rise by 10 from 8 at index 232, so index 255 is 8 + 23 * 10 = 238, which is ee.
    QTest::newRow("last grey") << palette(255) << "#eeeeee";
    QTest::newRow("true colour") << rgb(0x123456) << "#123456";
}

void TestReceiveStyleFormat::paletteColours() {
    QFETCH(std::uint32_t, colour);
    QFETCH(QString, drawn);
    const std::optional<QColor> found = styleColour(colour);
    // An absent colour turns into an empty string, which no real colour's "#rrggbb" name can
    // equal, so one column covers both results.
    QCOMPARE(found ? found->name() : QString(), drawn);
}

void TestReceiveStyleFormat::readableOnItsBackground_data() {
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");
    // True where the colour must come back exactly as it went in, false where it must have been
    // changed.
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << true;
    QTest::newRow("red on white") << QColor(0xCD, 0, 0) << QColor(Qt::white) << true;
    QTest::newRow("yellow on white") << QColor(0xCD, 0xCD, 0) << QColor(Qt::white) << false;
    QTest::newRow("white on white") << QColor(Qt::white) << QColor(Qt::white) << false;
    QTest::newRow("cyan on white") << QColor(0, 0xFF, 0xFF) << QColor(Qt::white) << false;
    QTest::newRow("blue on black") << QColor(0, 0, 0xEE) << QColor(Qt::black) << false;
    QTest::newRow("black on black") << QColor(Qt::black) << QColor(Qt::black) << false;
    QTest::newRow("green on black") << QColor(0, 0xCD, 0) << QColor(Qt::black) << true;
}

// Too little contrast is darkened on light backgrounds and lightened on dark ones until it
// reads; a colour that reads already is kept.
void TestReceiveStyleFormat::readableOnItsBackground() {
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    QFETCH(bool, unchanged);
    const QColor drawn = readableColour(colour, background);
    // The contrast is measured on the result, so the rows need not state the corrected colour
    // itself, only whether it changed.
    QVERIFY2(contrastRatio(drawn, background) >= kReadableContrast, qPrintable(drawn.name()));
    QCOMPARE(drawn == colour, unchanged);
    // The hue must survive the correction, give or take 2 degrees for rounding to whole colour
    // values. Black, white and greys have no hue (hsvHue() is -1) and are left out.
    if (colour.hsvHue() >= 0 && !unchanged)
        QVERIFY2(qAbs(drawn.hsvHue() - colour.hsvHue()) <= 2, qPrintable(drawn.name()));
}

void TestReceiveStyleFormat::formatOfAStyle_data() {
    QTest::addColumn<TextStyle>("style");
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QString>("foreground"); // empty: the format sets none
    QTest::addColumn<QString>("background");
    QTest::addColumn<bool>("outlined");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underlined");
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    // A style with nothing set must leave both brushes out, so that the text follows the area's
    // own palette.
    QTest::newRow("default") << TextStyle{} << white << QString() << QString() << false << false
                             << false;
    QTest::newRow("red") << style(palette(1)) << white << "#cd0000" << QString() << false << false
                         << false;
    // Red does not read on blue: it is lightened as the rule says.
    QTest::newRow("red on blue") << style(palette(1), palette(4)) << white
                                 << readableColour(QColor(0xCD, 0, 0), QColor(0, 0, 0xEE)).name()
                                 << "#0000ee" << false << false << false;
    // Inverse: the area's text colour behind, the area's base colour in front.
    QTest::newRow("inverse") << style(TextStyle::kDefaultColour, TextStyle::kDefaultColour,
                                      TextStyle::Inverse)
                             << white << "#ffffff"
                             << "#000000" << false << false << false;
    // Only the foreground was given, so the swap puts red behind and the area's white base in
    // front.
    QTest::newRow("inverse red") << style(palette(1), TextStyle::kDefaultColour, TextStyle::Inverse)
                                 << white << "#ffffff"
                                 << "#cd0000" << false << false << false;
    // Faint: halfway to the background.
    QTest::newRow("faint red") << style(palette(1), TextStyle::kDefaultColour, TextStyle::Faint)
                               << white << "#e67f7f" << QString() << false << false << false;
    // Bold is looked for in the outlined column: the test expects a text outline for it.
    QTest::newRow("bold italic underlined")
        << style(palette(1), TextStyle::kDefaultColour,
                 TextStyle::Bold | TextStyle::Italic | TextStyle::Underline)
        << white << "#cd0000" << QString() << true << true << true;
    // Palette black would vanish on this base. The expected value comes from readableColour, whose
    // own result is checked in readableOnItsBackground.
    QTest::newRow("black on a black area")
        << style(palette(0)) << black << readableColour(black, black).name() << QString() << false
        << false << false;
}

void TestReceiveStyleFormat::formatOfAStyle() {
    QFETCH(TextStyle, style);
    QFETCH(QColor, base);
    QFETCH(QString, foreground);
    QFETCH(QString, background);
    QFETCH(bool, outlined);
    QFETCH(bool, italic);
    QFETCH(bool, underlined);
    // The text colour is the opposite of the base, which is why the inverse row on white expects
    // #000000 as its background.
    const QColor text = base == QColor(Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
    const QTextCharFormat format = styleFormat(style, areaPalette(text, base));
    // The property is asked for first because foreground() on a format without one still returns a
    // brush, whose colour reads as black and would look like a set colour.
    QCOMPARE(format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color().name()
                                                              : QString(),
             foreground);
    QCOMPARE(format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color().name()
                                                              : QString(),
             background);
    QCOMPARE(format.hasProperty(QTextFormat::TextOutline), outlined);
    // The outline has its own pen, so it must take the text's colour or the glyphs would show two
    // colours.
    if (outlined)
        QCOMPARE(format.textOutline().color(), format.foreground().color());
    QCOMPARE(format.fontItalic(), italic);
    QCOMPARE(format.fontUnderline(), underlined);
}

QTEST_MAIN(TestReceiveStyleFormat)
#include "tst_receive_style_format.moc"
