// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive_panel_fixture.h"
#include "ui/controls/check_box.h"
#include "ui/language/language.h"
#include "ui/receive/search_bar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

namespace {

using Fixture = ReceivePanelFixture;

// The window shown and active, the area focused.
void focusArea(Fixture& f) {
    f.window.show();
    f.window.activateWindow();
    // Activation comes from the window system some time later, and a widget gets keyboard focus
    // only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.view()->setFocus();
    QTRY_VERIFY(f.view()->hasFocus());
}

// Goes through the real key press, so the area needs to be set up by focusArea() first. The same
// bar comes back when it is opened again.
SearchBar* openSearch(Fixture& f) {
    QTest::keyClick(f.view(), Qt::Key_F, Qt::ControlModifier);
    return f.view()->searchBar();
}

template <typename W> W* part(SearchBar* bar, const char* name) {
    W* widget = bar->findChild<W*>(QLatin1String(name));
    // Stops the whole run on a wrong name or type, so callers can use the result without checking
    // it.
    if (!widget)
        qFatal("no %s in the search bar", name);
    return widget;
}

void type(SearchBar* bar, const QString& text) {
    QLineEdit* edit = part<QLineEdit>(bar, "searchText");
    // Selecting everything first makes the typed keys replace an earlier search text instead of
    // adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

QString selected(Fixture& f) {
    // Where a selection crosses into another block, Qt gives U+2029 in place of the break.
    return f.view()->textCursor().selectedText();
}

// Block and column where the selection starts.
QPoint selectionPlace(Fixture& f) {
    const QTextCursor cursor = f.view()->textCursor();
    const QTextBlock block = f.view()->document()->findBlock(cursor.selectionStart());
    // x is the column and y the block, both from zero, so QPoint(4, 0) is the fifth character of
    // the first block.
    return {cursor.selectionStart() - block.position(), block.blockNumber()};
}

} // namespace

// Ctrl+F on the receive area: a bar that finds what the area shows while it keeps receiving.
class TestReceiveSearch : public QObject {
    Q_OBJECT
  private slots:
    void hiddenUntilAsked();
    void wholeBarInTheArea_data();
    void wholeBarInTheArea();
    void findsNextAndPreviousAroundTheEnds();
    void caseChoice_data();
    void caseChoice();
    void highlightsTheMatchesInView();
    void searchesEveryView_data();
    void searchesEveryView();
    void findsAcrossAWrap();
    void keepsReceivingWhileOpenAndEscapeCloses();
};

void TestReceiveSearch::hiddenUntilAsked() {
    Fixture f;
    focusArea(f);
    f.receiveAll("abc\r\n");
    // The bar does not exist before the first Ctrl+F.
    QCOMPARE(f.view()->searchBar(), nullptr);
    SearchBar* bar = openSearch(f);
    QVERIFY(bar);
    QVERIFY(bar->isVisible());
    QVERIFY(part<QLineEdit>(bar, "searchText")->hasFocus());
    // Over the area's text, inside it: the area keeps its place and width.
    QVERIFY(f.view()->rect().contains(bar->geometry()));
    QCOMPARE(f.view()->geometry(), QRect(129, 0, 558, 324));
}

void TestReceiveSearch::wholeBarInTheArea_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("notesPercent"); // the share of the width a strip of notes takes
    QTest::newRow("Chinese") << "zh" << 0;
    QTest::newRow("English") << "en" << 0;
    QTest::newRow("Chinese beside notes") << "zh" << 60;
    QTest::newRow("English beside notes") << "en" << 60;
}

// At the window's first size, in either language and with its "not found" shown, every part
// of the bar, the close button last, lies in the area, none of it cut off, though a strip of
// notes takes much of the width.
void TestReceiveSearch::wholeBarInTheArea() {
    QFETCH(QString, language);
    QFETCH(int, notesPercent);
    QVERIFY(applyLanguage(language));
    Fixture f;
    focusArea(f);
    if (notesPercent > 0)
        f.view()->setLineNotes(
            2, [](qint64) { return QString(); }, notesPercent);
    f.receiveAll("abc\r\n");
    SearchBar* bar = openSearch(f);
    type(bar, "zz");
    QTest::keyClick(part<QLineEdit>(bar, "searchText"), Qt::Key_Return);
    QVERIFY(!part<QLabel>(bar, "searchStatus")->text().isEmpty());
    // The area's text and the strip beside it.
    QRect text = f.view()->viewport()->geometry();
    text.setLeft(f.view()->contentsRect().left());
    QVERIFY(text.width() > 500);
    for (const char* name : {"searchText", "searchPrevious", "searchNext", "searchMatchCase",
                             "searchStatus", "searchClose"}) {
        QWidget* widget = part<QWidget>(bar, name);
        const QRect shown(widget->mapTo(f.view(), QPoint(0, 0)), widget->size());
        QVERIFY2(text.contains(shown), name);
        // Its caption is not squeezed either.
        const auto* button = qobject_cast<QPushButton*>(widget);
        const int needed = button ? button->fontMetrics().horizontalAdvance(button->text())
                           : qobject_cast<QLineEdit*>(widget) ? widget->minimumWidth()
                                                              : widget->sizeHint().width();
        QVERIFY2(widget->width() >= needed, name);
    }
    QVERIFY(applyLanguage("zh"));
}

void TestReceiveSearch::findsNextAndPreviousAroundTheEnds() {
    Fixture f;
    focusArea(f);
    f.receiveAll("one temp\r\ntwo\r\ntemp three temp\r\n");
    SearchBar* bar = openSearch(f);
    type(bar, "temp");
    QCOMPARE(selected(f), "temp");
    // Typing alone selects the first match; no button is needed. The three matches are at column 4
    // of block 0 and at columns 0 and 11 of block 2.
    QCOMPARE(selectionPlace(f), QPoint(4, 0));
    auto* next = part<QPushButton>(bar, "searchNext");
    auto* previous = part<QPushButton>(bar, "searchPrevious");
    next->click();
    QCOMPARE(selectionPlace(f), QPoint(0, 2));
    // Return in the text field steps forward like the next button, and Shift+Return below steps
    // back.
    QTest::keyClick(part<QLineEdit>(bar, "searchText"), Qt::Key_Return);
    QCOMPARE(selectionPlace(f), QPoint(11, 2));
    next->click(); // around the end
    QCOMPARE(selectionPlace(f), QPoint(4, 0));
    previous->click(); // around the start
    QCOMPARE(selectionPlace(f), QPoint(11, 2));
    QTest::keyClick(part<QLineEdit>(bar, "searchText"), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(selectionPlace(f), QPoint(0, 2));
    QCOMPARE(part<QLabel>(bar, "searchStatus")->text(), QString());
    // The keys typed in the bar never reach the area's text.
    QCOMPARE(f.lines().text(), QByteArray("one temp\r\r\ntwo\r\r\ntemp three temp\r\r\n"));

    type(bar, "none such");
    QCOMPARE(part<QLabel>(bar, "searchStatus")->text(), "找不到");
    QVERIFY(!bar->findNext());
    QVERIFY(!bar->findPrevious());
}

void TestReceiveSearch::caseChoice_data() {
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QList<QPoint>>("places"); // column, block of each match found in turn
    QTest::newRow("either case") << false << QList<QPoint>{{0, 0}, {0, 1}, {0, 2}};
    // Only block 1 has this spelling, so the next search goes around the end and lands on the same
    // match. The repeated place shows that the other two are skipped.
    QTest::newRow("case as typed") << true << QList<QPoint>{{0, 1}, {0, 1}};
}

void TestReceiveSearch::caseChoice() {
    QFETCH(bool, matchCase);
    QFETCH(QList<QPoint>, places);
    Fixture f;
    focusArea(f);
    f.receiveAll("ERROR 1\r\nError 2\r\nerror 3\r\n");
    SearchBar* bar = openSearch(f);
    part<QCheckBox>(bar, "searchMatchCase")->setChecked(matchCase);
    type(bar, "Error");
    for (const QPoint& place : places) {
        // Compared before moving on: the first place is where typing landed, and each later one is
        // reached by findNext().
        QCOMPARE(selectionPlace(f), place);
        bar->findNext();
    }
}

void TestReceiveSearch::highlightsTheMatchesInView() {
    Fixture f;
    focusArea(f);
    f.find<CheckBox>("T_AutoClear")->setChecked(false);
    QByteArray stream;
    for (int i = 0; i < 200; ++i)
        stream += "reading " + QByteArray::number(i) + " ok ok\r\n";
    f.receiveAll(stream);
    SearchBar* bar = openSearch(f);
    type(bar, "ok");
    // Only what is in view is highlighted: two matches on each visible line.
    const QList<QTextEdit::ExtraSelection> highlights = f.view()->extraSelections();
    QVERIFY(highlights.size() >= 20 && highlights.size() < 100);
    QCOMPARE(highlights.size() % 2, 0);
    int current = 0;
    for (const QTextEdit::ExtraSelection& highlight : highlights) {
        QCOMPARE(highlight.cursor.selectedText(), "ok");
        if (highlight.cursor.selectionStart() == f.view()->textCursor().selectionStart())
            ++current;
    }
    QCOMPARE(current, 1);
    // Scrolling highlights the lines that come into view.
    QScrollBar* scroll = f.view()->verticalScrollBar();
    scroll->setValue(scroll->value() == 0 ? scroll->maximum() : 0);
    const QTextBlock top = f.view()->cursorForPosition(QPoint(0, 0)).block();
    bool topHighlighted = false;
    for (const QTextEdit::ExtraSelection& highlight : f.view()->extraSelections())
        topHighlighted |= highlight.cursor.block() == top;
    QVERIFY(topHighlighted);
}

void TestReceiveSearch::searchesEveryView_data() {
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");
    // Items are shown with two spaces between them, but one typed space has to match both.
    QTest::newRow("hex, single space typed") << true << "0D 0A"
                                             << "0D  0A";
    QTest::newRow("hex, lower case") << true << "ff"
                                     << "FF";
    QTest::newRow("decimal") << false << "013 010"
                             << "013  010";
}

void TestReceiveSearch::searchesEveryView() {
    QFETCH(bool, hex);
    QFETCH(QString, typed);
    QFETCH(QString, found);
    Fixture f;
    focusArea(f);
    // This switches from text to items, shown in hex until decimal is chosen.
    f.find<CheckBox>("T_TypeSet")->click();
    if (!hex)
        f.find<RadioButton>("T_Type_Dec")->click();
    // In hex this shows 41, 42, 0D, 0A and FF, and in decimal 065, 066, 013, 010 and 255, on one
    // line because the line feed is only an item here.
    f.receiveAll("AB\r\n\xFF");
    SearchBar* bar = openSearch(f);
    type(bar, typed);
    QCOMPARE(selected(f), found);
}

// A displayed line that wraps is searched as one line: a match may go on in the next block.
void TestReceiveSearch::findsAcrossAWrap() {
    Fixture f;
    focusArea(f);
    // A character is taken as 6 pixels wide, and wrapWidth() counts 64ths of a pixel.
    const int columns = f.lines().wrapWidth() / (6 * 64);
    // The dots leave three columns free, so the line breaks between "nee" and "dle".
    f.receiveAll(QByteArray(columns - 3, '.') + "needle and more\r\n");
    QVERIFY(f.view()->continuesInNextBlock(0));
    SearchBar* bar = openSearch(f);
    type(bar, "needle");
    QVERIFY(f.view()->textCursor().hasSelection());
    // U+2029 marks the block boundary inside the selection; the lines themselves hold no such
    // character.
    QCOMPARE(selected(f), QStringLiteral("nee\u2029dle"));
}

void TestReceiveSearch::keepsReceivingWhileOpenAndEscapeCloses() {
    Fixture f;
    focusArea(f);
    f.receiveAll("value=1\r\n");
    SearchBar* bar = openSearch(f);
    type(bar, "value");
    QCOMPARE(f.view()->extraSelections().size(), 1);
    f.receiveAll("value=2\r\nvalue=3\r\n");
    // The search is not repeated by hand: the highlights follow once the new lines are shown,
    // hence the wait.
    QTRY_COMPARE(f.view()->extraSelections().size(), 3);
    // Three lines of text and the empty one opened by the last line feed.
    QCOMPARE(f.lines().count(), 4);
    // Escape in the bar closes it; the highlights go and the area has the focus again.
    QTest::keyClick(part<QLineEdit>(bar, "searchText"), Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QVERIFY(f.view()->extraSelections().isEmpty());
    QTRY_VERIFY(f.view()->hasFocus());
    f.receiveAll("value=4\r\n");
    // Showing new lines and scrolling both renew the highlights while the bar is open, so both are
    // done here to see that a closed bar brings none back.
    f.view()->showChanges();
    f.view()->verticalScrollBar()->setValue(0);
    QVERIFY(f.view()->extraSelections().isEmpty());
    // Escape in the area closes a bar opened again.
    openSearch(f);
    QVERIFY(bar->isVisible());
    // The focus leaves the bar first, so this Escape reaches the area and not the text field.
    f.view()->setFocus();
    QTest::keyClick(f.view(), Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
}

QTEST_MAIN(TestReceiveSearch)
#include "tst_receive_search.moc"
