// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive_panel_fixture.h"
#include "ui/controls/check_box.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

namespace {

using Fixture = ReceivePanelFixture;

QByteArray numberedLines(int first, int count) {
    QByteArray bytes;
    for (int i = first; i < first + count; ++i)
        bytes += "line " + QByteArray::number(i) + "\r\n";
    return bytes;
}

// The window shown, so that the area lays out its scroll range; auto-clear as asked.
void showWindow(Fixture& f, bool autoClear) {
    f.find<CheckBox>("T_AutoClear")->setChecked(autoClear);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
}

// Selects count characters from the start of a block plus column.
void select(ReceiveView* view, int block, int column, int count) {
    QTextCursor cursor(view->document()->findBlockByNumber(block));
    cursor.setPosition(cursor.position() + column);
    cursor.setPosition(cursor.position() + count, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
}

} // namespace

// The receive area while bytes arrive: it follows the end only while it shows the end, and a
// selection stays until its lines are emptied away.
class TestReceiveFollow : public QObject {
    Q_OBJECT
  private slots:
    void followsTheEnd();
    void heldViewAndSelectionStayWhileBytesArrive();
    void selectionOnTheGrowingLineStays();
    void copyingWorksWhileBytesArrive();
    void linesEmptiedUnderAHeldView_data();
    void linesEmptiedUnderAHeldView();
};

void TestReceiveFollow::followsTheEnd() {
    Fixture f;
    showWindow(f, false);
    QScrollBar* bar = f.view()->verticalScrollBar();
    f.receiveAll(numberedLines(0, 100));
    f.view()->showChanges();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    const int before = bar->maximum();
    f.receiveAll(numberedLines(100, 30));
    QTRY_VERIFY(bar->maximum() > before);
    QCOMPARE(bar->value(), bar->maximum());
}

void TestReceiveFollow::heldViewAndSelectionStayWhileBytesArrive() {
    Fixture f;
    showWindow(f, false);
    ReceiveView* view = f.view();
    QScrollBar* bar = view->verticalScrollBar();
    f.receiveAll(numberedLines(0, 100));
    view->showChanges();

    bar->setValue(10);
    select(view, 12, 0, 7);
    QCOMPARE(view->textCursor().selectedText(), "line 12");
    f.receiveAll(numberedLines(100, 50) + "partial");
    view->showChanges();
    f.receiveAll(" line");
    view->showChanges();
    QCOMPARE(view->document()->lastBlock().text(), "partial line");
    QCOMPARE(bar->value(), 10);
    QCOMPARE(view->textCursor().selectedText(), "line 12");

    // Back at the end, the view follows again.
    bar->setValue(bar->maximum());
    const int before = bar->maximum();
    f.receiveAll("\r\n" + numberedLines(150, 20));
    view->showChanges();
    QVERIFY(bar->maximum() > before);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(view->textCursor().selectedText(), "line 12");
}

// The last line is drawn again on every update: a selection in it must come back where it was.
void TestReceiveFollow::selectionOnTheGrowingLineStays() {
    Fixture f;
    showWindow(f, false);
    ReceiveView* view = f.view();
    f.receiveAll("first\r\nsecond half");
    view->showChanges();
    select(view, 1, 0, 6);
    for (const QByteArray& more : {QByteArray(" and"), QByteArray(" more\r\n"), QByteArray("x")}) {
        f.receiveAll(more);
        view->showChanges();
        QCOMPARE(view->textCursor().selectedText(), "second");
    }
    QCOMPARE(view->document()->blockCount(), 3);
}

void TestReceiveFollow::copyingWorksWhileBytesArrive() {
    Fixture f;
    showWindow(f, false);
    ReceiveView* view = f.view();
    f.receiveAll(numberedLines(0, 40));
    view->showChanges();
    select(view, 3, 0, 6);
    f.receiveAll(numberedLines(40, 5));
    view->showChanges();
    view->copy();
    QCOMPARE(QApplication::clipboard()->text(), "line 3");
}

void TestReceiveFollow::linesEmptiedUnderAHeldView_data() {
    QTest::addColumn<bool>("autoClear");
    QTest::addColumn<int>("lines");
    QTest::newRow("auto-clear at 63 lines") << true << 60;
    QTest::newRow("the hard limit at 4097 lines") << false << 4090;
}

// The lines the user held on are gone: the selection with them, the view stays in range and
// follows the new lines once it shows the end again.
void TestReceiveFollow::linesEmptiedUnderAHeldView() {
    QFETCH(bool, autoClear);
    QFETCH(int, lines);
    Fixture f;
    showWindow(f, autoClear);
    ReceiveView* view = f.view();
    QScrollBar* bar = view->verticalScrollBar();
    f.receiveAll(numberedLines(0, lines));
    view->showChanges();
    bar->setValue(5);
    select(view, 6, 0, 6);

    f.receiveAll(numberedLines(lines, 10));
    view->showChanges();
    QVERIFY(f.lines().count() < 20);
    QVERIFY(!view->textCursor().hasSelection());
    QVERIFY(bar->value() >= 0 && bar->value() <= bar->maximum());
    QCOMPARE(view->document()->blockCount(), f.lines().count());

    f.receiveAll(numberedLines(0, 50));
    view->showChanges();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
}

QTEST_MAIN(TestReceiveFollow)
#include "tst_receive_follow.moc"
