// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive_panel_fixture.h"
#include "ui/choices/settings_keys.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QTextCursor>

namespace {

using Fixture = ReceivePanelFixture;

// Opens the area's right-click menu and gives its entry with this text.
QAction* menuEntry(Fixture& f, const QString& text) {
    // The event goes straight to the viewport, with the same point given in local and global
    // coordinates, so no real mouse is needed.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                            f.view()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(f.view()->viewport(), &event);
    QMenu* menu = nullptr;
    // On failure QTRY_VERIFY executes a bare return, which a function returning a pointer cannot
    // contain. The lambda takes that return, and the menu may then still be null, which the loop
    // below allows for.
    [&] { QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))); }();
    for (QAction* action : menu ? menu->actions() : QList<QAction*>())
        if (action->text() == text)
            return action;
    // Null when no entry has this text or no menu opened; callers verify it before use.
    return nullptr;
}

// The format the character at this place of the first line is drawn with.
QTextCharFormat formatAt(ReceiveView* view, int column) {
    // The document is read only after the view has been told to show its changes, so that the
    // bytes just received are in it.
    view->showChanges();
    QTextCursor cursor(view->document());
    // charFormat() describes the character before the cursor, hence the + 1: column 0 is read from
    // position 1.
    cursor.setPosition(column + 1);
    return cursor.charFormat();
}

// Relative luminance as WCAG defines it: each channel is made linear, then weighted. The weights
// add up to 1, so black gives 0 and white 1.
double luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The contrast ratio of WCAG, the same whichever colour comes first. It runs from 1 for equal
// colours to 21 for black on white: 1.05 / 0.05.
double contrast(const QColor& a, const QColor& b) {
    const double x = luminance(a);
    const double y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

// The receive area drawing the colours of escape sequences, chosen in its right-click menu.
class TestReceiveColoursView : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each test and each data row, so a remembered choice does not leak into the next
    // panel.
    void init() { QSettings().clear(); }
    void choiceIsOffThenColoursAndIsRemembered();
    void colourAtADrawnCharacter_data();
    void colourAtADrawnCharacter();
    void readableAndAttributesKeepTheGrid();
};

void TestReceiveColoursView::choiceIsOffThenColoursAndIsRemembered() {
    const QByteArray log = "\x1b[0;32mI (12) boot: ok\x1b[0m\r\n";
    {
        Fixture f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.receiveAll(log);
        // With colours off, the escape byte is drawn as a hollow square and the rest of the
        // sequence as plain text. The empty last block follows the line end.
        QCOMPARE(f.shownBlocks(), QStringList({"\u25A1[0;32mI (12) boot: ok\u25A1[0m", ""}));
        QAction* colours = menuEntry(f, "ANSI 颜色");
        QVERIFY(colours);
        QVERIFY(colours->isCheckable());
        QVERIFY(!colours->isChecked());
        colours->trigger();
        // trigger() from code leaves the menu open. It is closed here so that it is not still the
        // active popup later.
        QApplication::activePopupWidget()->close();
        // Turning colours on leaves lines already shown as they were; it works on what arrives
        // from now on.
        QCOMPARE(f.shownBlocks(), QStringList({"\u25A1[0;32mI (12) boot: ok\u25A1[0m", ""}));
        f.receiveAll(log);
        // mid(1) skips the line drawn before the switch. The second line has taken the place of
        // the empty block.
        QCOMPARE(f.shownBlocks().mid(1), QStringList({"I (12) boot: ok", ""}));
        // Saved with CR LF between lines, the sequences' bytes as received.
        QCOMPARE(f.lines().text(), QByteArray(log + log).replace("\r\n", "\r\r\n"));
    }
    QCOMPARE(QSettings().value(SettingsKeys::Receive::AnsiColours).toBool(), true);
    Fixture again;
    again.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again.window));
    again.receiveAll(log);
    QCOMPARE(again.shownBlocks(), QStringList({"I (12) boot: ok", ""}));
    QAction* colours = menuEntry(again, "ANSI 颜色");
    QVERIFY(colours && colours->isChecked());
    // Turning colours off, unlike turning them on, does change what is already shown: the
    // sequences of the earlier line appear again.
    colours->trigger();
    QApplication::activePopupWidget()->close();
    QCOMPARE(again.shownBlocks(), QStringList({"\u25A1[0;32mI (12) boot: ok\u25A1[0m", ""}));
    QCOMPARE(QSettings().value(SettingsKeys::Receive::AnsiColours).toBool(), false);
}

// "column" counts drawn characters, not bytes: in the "reset after red" row, column 1 is the "x",
// as the sequences take no place.
void TestReceiveColoursView::colourAtADrawnCharacter_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("foreground"); // invalid: the default look
    QTest::addColumn<QColor>("background");

    QTest::newRow("plain") << QByteArray("ab\x1b[0m") << 1 << QColor() << QColor();
    QTest::newRow("red") << QByteArray("\x1b[31mred") << 0 << QColor(0xCD, 0, 0) << QColor();
    // A sequence without a number counts as 0, the reset.
    QTest::newRow("reset after red") << QByteArray("\x1b[31mr\x1b[mx") << 1 << QColor() << QColor();
    QTest::newRow("24-bit") << QByteArray("\x1b[38;2;10;20;130mx") << 0 << QColor(10, 20, 130)
                            << QColor();
    // The colour cube starts at 16 and blue is its lowest digit in base 6: 21 - 16 = 5, so red 0,
    // green 0 and blue at its full 255.
    QTest::newRow("256 cube") << QByteArray("\x1b[38;5;21mx") << 0 << QColor(0, 0, 255) << QColor();
    QTest::newRow("background") << QByteArray("\x1b[37;44mx") << 0 << QColor(0xE5, 0xE5, 0xE5)
                                << QColor(0, 0, 0xEE);
}

void TestReceiveColoursView::colourAtADrawnCharacter() {
    QFETCH(QByteArray, stream);
    QFETCH(int, column);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    Fixture f;
    // Set before anything is received, because colours do not reach back to earlier text.
    f.view()->setAnsiColours(true);
    f.receiveAll(stream);
    const QTextCharFormat format = formatAt(f.view(), column);
    // The property itself is tested, so that default text must carry no brush at all, not merely
    // one that happens to look like the default.
    QCOMPARE(format.hasProperty(QTextFormat::ForegroundBrush), foreground.isValid());
    if (foreground.isValid())
        QCOMPARE(format.foreground().color(), foreground);
    QCOMPARE(format.hasProperty(QTextFormat::BackgroundBrush), background.isValid());
    if (background.isValid())
        QCOMPARE(format.background().color(), background);
}

// Yellow and white would vanish on the area's white: they are darkened until they read, and
// keep their hue; inverse swaps text and background; attributes draw as they say.
void TestReceiveColoursView::readableAndAttributesKeepTheGrid() {
    Fixture f;
    f.view()->setAnsiColours(true);
    // Draws "ywibf", one letter per case, in columns 0 to 4. From "i" on, each sequence begins
    // with 0, so that nothing carries over from the letter before.
    f.receiveAll("\x1b[33my\x1b[97mw\x1b[0;7mi\x1b[0;1;3;4mb\x1b[0;2;31mf");
    const QColor base = f.view()->palette().color(QPalette::Base);
    const QColor yellow = formatAt(f.view(), 0).foreground().color();
    QVERIFY2(contrast(yellow, base) >= 3.0, qPrintable(yellow.name()));
    // Equal red and green with less blue is still yellow, however dark it has become.
    QCOMPARE(yellow.red(), yellow.green());
    QVERIFY(yellow.blue() < yellow.red());
    const QColor white = formatAt(f.view(), 1).foreground().color();
    QVERIFY2(contrast(white, base) >= 3.0, qPrintable(white.name()));
    const QTextCharFormat inverse = formatAt(f.view(), 2);
    // No colour was set for this letter, so the swap works on the area's own text and base
    // colours.
    QCOMPARE(inverse.background().color(), f.view()->palette().color(QPalette::Text));
    QCOMPARE(inverse.foreground().color(), base);
    const QTextCharFormat bold = formatAt(f.view(), 3);
    // Bold is drawn by stroking the glyphs: a bold face would advance further.
    QCOMPARE(bold.textOutline().color(), bold.foreground().color());
    // An outline that was never set comes back as a black pen with the style NoPen, so equal
    // colours alone would not prove that the glyphs are stroked.
    QVERIFY(bold.textOutline().style() != Qt::NoPen);
    QVERIFY(bold.fontItalic());
    QVERIFY(bold.fontUnderline());
    const QColor faint = formatAt(f.view(), 4).foreground().color();
    // Faint moves towards the light background, not towards black. Plain red is (205, 0, 0);
    // halving it would give red 102 and green 0, and both conditions would fail.
    QVERIFY2(faint.red() > 0xCD / 2 && faint.green() > 0, qPrintable(faint.name()));

    // Italic glyphs advance as far as plain ones, so lines wrap where the model says.
    QFont italicFont = f.view()->font();
    italicFont.setItalic(true);
    // A wide letter, a narrow one and a Chinese character, which may come from another font.
    for (const QString& text : {QStringLiteral("W"), QStringLiteral("i"), QStringLiteral("发")}) {
        QCOMPARE(QFontMetricsF(italicFont).horizontalAdvance(text),
                 QFontMetricsF(f.view()->font()).horizontalAdvance(text));
    }
}

QTEST_MAIN(TestReceiveColoursView)
#include "tst_receive_colours_view.moc"
