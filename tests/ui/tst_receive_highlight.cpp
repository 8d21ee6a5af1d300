// SPDX-License-Identifier: GPL-3.0-or-later
// Highlight rules in the receive area: the dialog from its menu, the rules remembered, the text
// coloured and the lines filtered as they arrive, the bytes kept as received.
#include "receive_panel_fixture.h"
#include "test_files.h"
#include "ui/receive/highlight_choices.h"
#include "ui/receive/highlight_dialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

using Fixture = ReceivePanelFixture;

// The same colours the tests give the dialog by name, "#d00000" and "#ffe000", so a format read
// back from the document can be compared with them directly.
const QColor kRed(0xd0, 0, 0);
const QColor kYellow(0xff, 0xe0, 0);

// Opens "高亮规则…" from the area's right-click menu; gives the dialog.
HighlightDialog* openDialog(Fixture& f) {
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                            f.view()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(f.view()->viewport(), &click);
    QMenu* menu = nullptr;
    // QTRY_VERIFY leaves its function with a bare return when it fails, which a function that
    // returns a pointer cannot have. The lambda takes that return, and the null check below ends
    // the helper.
    [&] { QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))); }();
    if (!menu)
        return nullptr;
    QAction* entry = menu->findChild<QAction*>("highlightRules");
    if (!entry)
        qFatal("no highlight rules entry");
    // The trigger has to come back while the dialog is still open, because the callers fill it in
    // afterwards. The dialog is then looked up as a child of the view, so callers fetch the
    // pointer again after each opening.
    entry->trigger();
    menu->close();
    return f.view()->findChild<HighlightDialog*>("highlightRules");
}

QTableWidget* table(HighlightDialog* dialog) {
    return dialog->findChild<QTableWidget*>("highlightRuleTable");
}

// A disabled button ignores click() without a failure, so a step that relies on a change needs its
// button enabled. The name must exist, as the pointer is not checked.
void click(HighlightDialog* dialog, const char* button) {
    dialog->findChild<QPushButton*>(QLatin1String(button))->click();
}

// Adds a rule through the dialog's controls, as a user fills a row.
void addRule(HighlightDialog* dialog, const QString& pattern, bool expression,
             const QString& foreground, const QString& background, bool bold, bool only) {
    click(dialog, "addRule");
    QTableWidget* rules = table(dialog);
    // The new rule is expected at the end of the table; the row just added is the one filled
    // below.
    const int row = rules->rowCount() - 1;
    rules->item(row, 0)->setText(pattern);
    rules->item(row, 1)->setCheckState(expression ? Qt::Checked : Qt::Unchecked);
    // Columns 2 and 3 hold combo boxes as cell widgets, the other columns plain items. The colour
    // is found by the entry's data, not by its shown text; an unknown name gives index -1 and
    // leaves nothing chosen.
    for (const auto& [column, name] : {std::pair{2, foreground}, std::pair{3, background}}) {
        auto* box = static_cast<QComboBox*>(rules->cellWidget(row, column));
        box->setCurrentIndex(box->findData(name));
    }
    rules->item(row, 4)->setCheckState(bold ? Qt::Checked : Qt::Unchecked);
    rules->item(row, 5)->setCheckState(only ? Qt::Checked : Qt::Unchecked);
}

void pressOk(HighlightDialog* dialog) {
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

// The foreground and background drawn at a column of a block.
QTextCharFormat formatAt(Fixture& f, int block, int column) {
    f.view()->showChanges();
    QTextCursor cursor(f.view()->document()->findBlockByNumber(block));
    // A cursor without a selection reports the format of the character before it, hence the + 1:
    // for column 7 it stands 8 places into the block.
    cursor.setPosition(cursor.position() + column + 1);
    return cursor.charFormat();
}

QStringList visibleBlocks(Fixture& f) {
    f.view()->showChanges();
    QStringList shown;
    // Walks the hidden blocks too, since a filtered line stays in the document and only loses its
    // visibility.
    for (QTextBlock block = f.view()->document()->begin(); block.isValid(); block = block.next())
        if (block.isVisible())
            shown << block.text();
    return shown;
}

} // namespace

class TestReceiveHighlight : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each test. The rules outlive a fixture through QSettings, so without this one
    // test's rules would show up in the next.
    void init() { QSettings().clear(); }
    void rulesMadeInTheDialogApplyAndAreRemembered();
    void aRuleThatCannotBeUsedIsRefusedNamingIt();
    void rulesMovedAndRemovedKeepTheirOrder();
    void textColouredAndLinesFilteredAsTheyArriveTheBytesUnchanged();
    void theRulesOfALongLineMatchAcrossItsWraps();
};

// The first fixture is gone before the second is made, so the second can know the rules only from
// the settings.
void TestReceiveHighlight::rulesMadeInTheDialogApplyAndAreRemembered() {
    {
        Fixture f;
        HighlightDialog* dialog = openDialog(f);
        QVERIFY(dialog);
        QCOMPARE(table(dialog)->rowCount(), 0);
        addRule(dialog, "E \\(\\d+\\)", true, "#d00000", "", true, false);
        addRule(dialog, "wifi", false, "", "#ffe000", false, true);
        pressOk(dialog);
        QVERIFY(!dialog->isVisible());
        // Each style holds foreground, background and attributes in that order. "#ffe000" picked
        // in column 3 becomes the second number, kRgbColour | 0xffe000.
        const QList<HighlightRule> expected{
            {"E \\(\\d+\\)", true, {TextStyle::kRgbColour | 0xd00000, 0, TextStyle::Bold}, false},
            {"wifi", false, {0, TextStyle::kRgbColour | 0xffe000, 0}, true}};
        // OK has to reach two places, the view in use and the stored choices. Both are checked
        // here, and again after Cancel.
        QCOMPARE(f.view()->highlightRules().rules(), expected);
        QCOMPARE(HighlightChoices::load().rules, expected);
    }
    Fixture f;
    QCOMPARE(f.view()->highlightRules().rules().size(), 2);
    HighlightDialog* dialog = openDialog(f);
    QCOMPARE(table(dialog)->rowCount(), 2);
    QCOMPARE(table(dialog)->item(0, 0)->text(), "E \\(\\d+\\)");
    // Cancel leaves the rules as they were.
    click(dialog, "removeRule");
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(HighlightChoices::load().rules.size(), 2);
    QCOMPARE(f.view()->highlightRules().rules().size(), 2);
    QCOMPARE(f.platform.exceptions, QStringList());
}

void TestReceiveHighlight::aRuleThatCannotBeUsedIsRefusedNamingIt() {
    Fixture f;
    HighlightDialog* dialog = openDialog(f);
    addRule(dialog, "OK", false, "#008000", "", false, false);
    addRule(dialog, "ab(c", true, "#d00000", "", false, false);
    pressOk(dialog);
    QVERIFY(dialog->isVisible());
    // Rules and characters are counted from 1 in the message: row 1 is rule 2, and the parenthesis
    // is missed at the end of the four characters "ab(c", so at the fifth.
    QCOMPARE(dialog->findChild<QLabel*>("ruleFault")->text(),
             QStringLiteral("规则 2: 正则表达式在第 5 个字符处有误: missing closing parenthesis"));
    QCOMPARE(table(dialog)->currentRow(), 1);
    // One faulty rule holds back the whole list, the good "OK" rule included.
    QVERIFY(f.view()->highlightRules().isEmpty());
    // The refused dialog keeps its rows, so mending the pattern in place and pressing OK again is
    // enough.
    table(dialog)->item(1, 0)->setText("ab(c)");
    pressOk(dialog);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(HighlightChoices::load().rules.size(), 2);
}

void TestReceiveHighlight::rulesMovedAndRemovedKeepTheirOrder() {
    Fixture f;
    HighlightDialog* dialog = openDialog(f);
    for (const char* pattern : {"a", "b", "c"})
        addRule(dialog, pattern, false, "", "", false, false);
    // Reads the order from the dialog while it is being edited; OK is not pressed in this test.
    const auto patterns = [dialog] {
        QStringList shown;
        for (const HighlightRule& rule : dialog->rules())
            shown << rule.pattern;
        return shown;
    };
    auto* up = dialog->findChild<QPushButton*>("moveRuleUp");
    auto* down = dialog->findChild<QPushButton*>("moveRuleDown");
    QVERIFY(up->isEnabled() && !down->isEnabled()); // "c", the last, is current
    // The moved rule stays current, so a second click moves "c" again, from row 2 to 1 and then to
    // 0.
    click(dialog, "moveRuleUp");
    QCOMPARE(patterns(), QStringList({"a", "c", "b"}));
    click(dialog, "moveRuleUp");
    QCOMPARE(patterns(), QStringList({"c", "a", "b"}));
    QVERIFY(!up->isEnabled() && down->isEnabled());
    click(dialog, "moveRuleDown");
    QCOMPARE(patterns(), QStringList({"a", "c", "b"}));
    // "c" is still current in row 1. When it goes, "b" slides into row 1 and becomes current, so
    // the next two clicks take "b" and then "a".
    click(dialog, "removeRule");
    QCOMPARE(patterns(), QStringList({"a", "b"}));
    QCOMPARE(table(dialog)->currentRow(), 1);
    click(dialog, "removeRule");
    click(dialog, "removeRule");
    QCOMPARE(patterns(), QStringList());
    QVERIFY(!dialog->findChild<QPushButton*>("removeRule")->isEnabled());
}

void TestReceiveHighlight::textColouredAndLinesFilteredAsTheyArriveTheBytesUnchanged() {
    Fixture f;
    HighlightDialog* dialog = openDialog(f);
    addRule(dialog, "E \\(\\d+\\)", true, "#d00000", "", false, false);
    addRule(dialog, "wifi", false, "", "#ffe000", false, false);
    pressOk(dialog);
    // In the second line "E (5534)" fills columns 0 to 7, "wifi" columns 9 to 12, and "connect"
    // starts at 15. The columns checked below follow from this.
    const QByteArray log = "I (29) boot\nE (5534) wifi: connect failed\nW (5540) app\n";
    f.receiveAll(log);
    QCOMPARE(visibleBlocks(f),
             QStringList({"I (29) boot", "E (5534) wifi: connect failed", "W (5540) app", ""}));
    QCOMPARE(formatAt(f, 1, 0).foreground().color(), kRed);
    QCOMPARE(formatAt(f, 1, 7).foreground().color(), kRed);
    QVERIFY(formatAt(f, 1, 9).background().color() == kYellow);
    QVERIFY(formatAt(f, 1, 9).foreground().color() != kRed);
    // No brush means the format sets no colour of its own and the default look shows.
    QVERIFY(formatAt(f, 0, 0).foreground().style() == Qt::NoBrush);
    QVERIFY(formatAt(f, 1, 15).background().style() == Qt::NoBrush);

    // Only the lines that match: the filter hides the rest from the view alone.
    dialog = openDialog(f);
    // Column 5 is the check that makes a rule filter. The "wifi" rule is left without it and only
    // colours.
    table(dialog)->item(0, 5)->setCheckState(Qt::Checked);
    pressOk(dialog);
    QCOMPARE(visibleBlocks(f), QStringList({"E (5534) wifi: connect failed"}));
    f.receiveAll("E (6000) again\nI (6001) quiet\n");
    QCOMPARE(visibleBlocks(f), QStringList({"E (5534) wifi: connect failed", "E (6000) again"}));
    // The filter does not touch the stored lines: three from the log, two new ones and the empty
    // one after the last line feed make 6.
    QCOMPARE(f.lines().count(), 6);

    QTemporaryDir dir;
    // The path must be in place before the click, as it answers the question for a file name.
    f.platform.saveAnswers = {dir.filePath("saved.txt")};
    f.find<QPushButton>("T_SaveAs")->click();
    // The area's text has CR LF between lines: each line feed received became one.
    QCOMPARE(contents(dir.filePath("saved.txt")),
             QByteArray(log + "E (6000) again\nI (6001) quiet\n").replace("\n", "\r\n"));

    // No rules: every line shows again, in the default look.
    dialog = openDialog(f);
    click(dialog, "removeRule");
    click(dialog, "removeRule");
    pressOk(dialog);
    // The hidden blocks come back and the old colours go, so new rules also apply to text that
    // arrived before them.
    QCOMPARE(visibleBlocks(f).size(), 6);
    QVERIFY(formatAt(f, 1, 0).foreground().style() == Qt::NoBrush);
}

// The area is 558 pixels wide, 6 pixels a character: a line of 150 wraps twice.
void TestReceiveHighlight::theRulesOfALongLineMatchAcrossItsWraps() {
    Fixture f;
    // Saved after the fixture was made, so the rules are handed to the view explicitly on the next
    // line.
    HighlightChoices{{{"needle", false, {TextStyle::kRgbColour | 0xd00000, 0, 0}, true}}}.save();
    f.view()->setHighlightRules(HighlightChoices::load().rules);
    QByteArray line(150, '-');
    f.receiveAll(line);
    // The first pass only measures where the first row ends; the test does not work out that
    // column from the font itself.
    const int wrapAt = int(f.lines().line(0).bytes.size());
    QVERIFY(wrapAt < 150 && f.lines().line(0).wrapped);
    // Six dashes give way to six letters, so the length and the wrap stay the same: "nee" ends the
    // first row and "dle" starts the second.
    line.replace(wrapAt - 3, 6, "needle");
    // The line arrives again with the word across the wrap.
    f.find<QPushButton>("T_Clear")->click();
    f.receiveAll(line + "\n");
    // Neither row holds the whole word, yet the filtering rule must keep every row of the line in
    // view.
    QCOMPARE(visibleBlocks(f).join(""), QString::fromLatin1(line));
    QCOMPARE(formatAt(f, 0, wrapAt - 3).foreground().color(), kRed);
    QCOMPARE(formatAt(f, 1, 2).foreground().color(), kRed);
    // Column 3 is the first character after "dle", so the colour must stop exactly there.
    QVERIFY(formatAt(f, 1, 3).foreground().style() == Qt::NoBrush);
}

// Supplies main() with a QApplication, which the widgets need, and runs the test slots in turn.
QTEST_MAIN(TestReceiveHighlight)
#include "tst_receive_highlight.moc"
