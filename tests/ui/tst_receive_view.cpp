// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp936.h"
#include "ui/receive/receive_view.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTestEventList>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>
#include <functional>

namespace {

// Tests the widget that draws a receive area against the line store behind it. Data go into the
// lines, which wrap and count them; the widget copies the changes into its document, either at
// once through showChanges() or later from the event loop. Key presses take the other way, from
// the widget into the lines. Most tests therefore compare both sides: the document's blocks for
// what is seen, and the lines' text for the bytes that must be kept.
QStringList blocks(const ReceiveView& view) {
    QStringList result;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
        result << block.text();
    return result;
}

// Pixels the widget lays out for one block's text.
qreal laidOutWidth(const ReceiveView& view, const QTextBlock& block) {
    // The layout works lazily. Asking for the block's rectangle makes it lay the block out, so
    // that lineAt(0) has a line to return.
    view.document()->documentLayout()->blockBoundingRect(block);
    return block.layout()->lineAt(0).naturalTextWidth();
}

qreal textArea(const ReceiveView& view) {
    // The document margin lies on both sides of the text, hence twice.
    return view.viewport()->width() - 2 * view.document()->documentMargin();
}

// The lines of a receive area and the widget that draws them.
struct Area {
    // The view refers to the lines, so they must be declared first: members are built in this
    // order and destroyed in reverse, and the lines outlive the view.
    ReceiveLines lines{ReceiveView::unitWidths(), 0};
    ReceiveView view{lines};
};

// A received text stream: each line feed adds a line, the bytes between are appended.
void receive(ReceiveLines& lines, const QByteArray& stream) {
    // "A\r\nB" splits into "A\r" and "B", so the CR stays with its line. A stream ending in a line
    // feed gives an empty last part, which still adds the new line. A chunk starting with one
    // gives an empty first part, which leaves the current line as it was.
    const QList<QByteArray> parts = stream.split('\n');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            lines.addLine();
        lines.append(parts[i]);
    }
}

} // namespace

// The receive area's widget: one block per displayed line, wrapped as the lines say.
class TestReceiveView : public QObject {
    Q_OBJECT
  private slots:
    void showsOneBlockPerDisplayedLine();
    void controlBytesNeitherBreakNorJump();
    void followsChangesLater();
    void wrapsWhereTheScreenWould();
    void widthIsKnownBeforeTheWidgetIsShown();
    void resizingWrapsAgain();
    void typingGoesIntoTheLinesAndKeepsRawBytes();
    void enterSplitsALine();
    void keepsShowingTheEnd();
    void hidesTheReturnBeforeALineFeed_data();
    void hidesTheReturnBeforeALineFeed();
    void returnAtTheEdgeTakesNoLineOfItsOwn();
    void editsAroundAHiddenReturn_data();
    void editsAroundAHiddenReturn();
    void aFloodIsShownInPartsThatAddUpToTheWhole();
};

void TestReceiveView::showsOneBlockPerDisplayedLine() {
    Area area;
    ReceiveView& view = area.view;
    area.lines.append(toCp936("发送 AB"));
    area.lines.addLine();
    area.lines.append("C");
    view.showChanges();
    QCOMPARE(blocks(view), QStringList({"发送 AB", "C"}));
    area.lines.clear();
    view.showChanges();
    // A QTextDocument keeps at least one block, so an emptied area shows one empty block while the
    // lines count none.
    QCOMPARE(blocks(view), QStringList({""}));
    QCOMPARE(view.lines().count(), 0);
}

void TestReceiveView::controlBytesNeitherBreakNorJump() {
    Area area;
    ReceiveView& view = area.view;
    area.lines.append("A\rB\tC\x01\x7F");
    view.showChanges();
    QCOMPARE(blocks(view), QStringList({"A\u2190B\u2192C\u25A1\u25A1"}));
    // The symbols show dimmed, the text does not.
    const QList<QTextLayout::FormatRange> runs = view.document()->begin().textFormats();
    // Seven characters give six runs, as the two squares at the end share one format. The runs
    // start at 0 to 5, and those at odd places are the symbols.
    QCOMPARE(runs.size(), 6);
    for (const QTextLayout::FormatRange& run : runs) {
        const bool symbol = run.start % 2 == 1;
        // The property is checked too, because an unset foreground reads as black, which may
        // differ from the palette's text colour without anything being dimmed.
        QCOMPARE(run.format.foreground().color() != view.palette().text().color() &&
                     run.format.hasProperty(QTextFormat::ForegroundBrush),
                 symbol);
    }
}

void TestReceiveView::followsChangesLater() {
    Area area;
    ReceiveView& view = area.view;
    area.lines.append("first");
    view.showChanges();
    area.lines.addLine();
    area.lines.append("second");
    // The document must still be the old one here: appending only marks a change. QTRY_COMPARE
    // then runs the event loop, which lets the widget catch up.
    QCOMPARE(blocks(view), QStringList({"first"}));
    QTRY_COMPARE(blocks(view), QStringList({"first", "second"}));
}

void TestReceiveView::wrapsWhereTheScreenWould() {
    Area area;
    ReceiveView& view = area.view;
    view.resize(558, 324);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // ASCII, GB text, symbols that break the grid, control bytes and bytes that are no
    // character, as one long line.
    QByteArray mixed;
    for (int i = 0; i < 20; ++i)
        mixed += toCp936("Temp=23.5°C α β 发送€ ") + QByteArray("\t\r\xFF\x41\xB7");
    area.lines.append(mixed);
    view.showChanges();
    ReceiveLines& lines = area.lines;
    QVERIFY(lines.count() > 5);
    const QTextDocument* document = view.document();
    QCOMPARE(document->blockCount(), lines.count());
    // The last line is left out, as it has no next line to borrow a character from.
    for (int i = 0; i + 1 < lines.count(); ++i) {
        const QTextBlock block = document->findBlockByNumber(i);
        const QTextBlock next = block.next();
        const qreal width = laidOutWidth(view, block);
        QVERIFY2(width <= textArea(view), qPrintable(block.text()));
        // The first character of the next line would not have fitted.
        QTextLayout longer(block.text() + next.text().front(), view.font());
        // With no line width set, the layout puts the whole text on one line, so its natural width
        // tells whether one more character would have fitted. This catches lines broken too early,
        // while the check above catches those broken too late.
        longer.beginLayout();
        longer.createLine();
        longer.endLayout();
        QVERIFY2(longer.lineAt(0).naturalTextWidth() > textArea(view), qPrintable(block.text()));
    }
    // Wrapped lines are joined without a line break, so wrapping must leave no trace in the text.
    QCOMPARE(lines.text(), mixed);
}

void TestReceiveView::widthIsKnownBeforeTheWidgetIsShown() {
    Area area;
    ReceiveView& view = area.view;
    view.setGeometry(0, 0, 558, 324);
    // Called by hand, since a hidden widget has not yet had the events that come with being shown.
    view.followWidth();
    const int hidden = view.lines().wrapWidth();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.lines().wrapWidth(), hidden);
    // The wrap width counts 64ths of a pixel: a text area of 550 pixels would give 35200.
    QCOMPARE(hidden, int(textArea(view) * 64));
}

void TestReceiveView::resizingWrapsAgain() {
    Area area;
    ReceiveView& view = area.view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    area.lines.append(QByteArray(200, 'x'));
    // The count is taken straight from the lines, which wrap as bytes are appended, without
    // waiting for the widget.
    const int narrow = view.lines().count();
    view.resize(700, 200);
    // A changed width reaches the lines first and the document after them, so both are waited for
    // in that order.
    QTRY_VERIFY(view.lines().count() < narrow);
    QTRY_COMPARE(view.document()->blockCount(), view.lines().count());
    QCOMPARE(view.lines().text(), QByteArray(200, 'x'));
}

void TestReceiveView::typingGoesIntoTheLinesAndKeepsRawBytes() {
    Area area;
    ReceiveView& view = area.view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    area.lines.append("\xB7"); // a lead byte whose partner never came
    // A second append keeps the lead byte on its own: the "A" must not be taken as its partner.
    area.lines.append("AB\xFF\x01");
    view.showChanges();
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(2); // after the lone lead byte and A
    // textCursor() returns a copy, so moving it has no effect on the view until it is set back.
    view.setTextCursor(cursor);
    QTest::keyClicks(&view, QStringLiteral("xy"));
    // The literal is split because "A" is a hex digit and would otherwise be read as part of the
    // \xB7 escape.
    QTRY_COMPARE(view.lines().text(), QByteArray("\xB7"
                                                 "AxyB\xFF\x01"));
    // The two last bytes, \xFF\x01, show as one replacement character, so places in the document
    // and in the bytes differ.
    QTRY_COMPARE(blocks(view), QStringList({"\uFFFDAxyB\uFFFD"}));
    QCOMPARE(view.textCursor().position(), 4);

    // Typing past the width wraps, in the lines and on screen.
    const int fits = view.lines().wrapWidth() / (6 * 64);
    view.showChanges();
    cursor.movePosition(QTextCursor::End);
    view.setTextCursor(cursor);
    QTest::keyClicks(&view, QString(fits, 'z'));
    QTRY_COMPARE(view.lines().count(), 2);
    QTRY_COMPARE(view.document()->blockCount(), 2);
    QCOMPARE(view.lines().text(), QByteArray("\xB7"
                                             "AxyB\xFF\x01") +
                                      QByteArray(fits, 'z'));
}

void TestReceiveView::enterSplitsALine() {
    Area area;
    ReceiveView& view = area.view;
    area.lines.append("ABCD");
    view.showChanges();
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(2);
    view.setTextCursor(cursor);
    QTest::keyClick(&view, Qt::Key_Return);
    QTRY_COMPARE(view.lines().count(), 2);
    // The new line is a real one, not a wrap, so the text gets a CR LF between its halves.
    QCOMPARE(view.lines().text(), QByteArray("AB\r\nCD"));
}

void TestReceiveView::keepsShowingTheEnd() {
    Area area;
    ReceiveView& view = area.view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    for (int i = 0; i < 100; ++i) {
        area.lines.append("line");
        area.lines.addLine();
    }
    view.showChanges();
    QScrollBar* bar = view.verticalScrollBar();
    // Without this check the next comparison could pass as 0 == 0 in an area that does not scroll
    // at all.
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    area.lines.append("more");
    area.lines.addLine();
    view.showChanges();
    QCOMPARE(bar->value(), bar->maximum());
}

void TestReceiveView::hidesTheReturnBeforeALineFeed_data() {
    // Showing each chunk before the next lets a row test a CR that is already on screen when its
    // line feed comes.
    QTest::addColumn<QList<QByteArray>>("chunks"); // each shown before the next arrives
    QTest::addColumn<QStringList>("result");
    QTest::newRow("CR LF") << QList<QByteArray>{"A\r\nB"} << QStringList{"A", "B"};
    QTest::newRow("CR inside a line") << QList<QByteArray>{"A\rB"} << QStringList{"A\u2190B"};
    QTest::newRow("CR still waiting for its line feed")
        << QList<QByteArray>{"A\r"} << QStringList{"A\u2190"};
    // The arrow was drawn while the CR waited, and must be taken back from a block already shown.
    QTest::newRow("line feed after the CR was shown")
        << QList<QByteArray>{"A\r", "\nB"} << QStringList{"A", "B"};
    // Only the CR directly before the line feed is hidden; the one before it still shows as an
    // arrow.
    QTest::newRow("CR before CR LF") << QList<QByteArray>{"\r\r\n"} << QStringList{"\u2190", ""};
    QTest::newRow("CR at the start of a line")
        << QList<QByteArray>{"A\n\rB"} << QStringList{"A", "\u2190B"};
    // The lead byte takes the CR as its second byte, so the pair shows as one replacement
    // character and no CR is left to hide.
    QTest::newRow("CR as the partner of a lead byte")
        << QList<QByteArray>{"\xB7\r\n"} << QStringList{"\uFFFD", ""};
}

void TestReceiveView::hidesTheReturnBeforeALineFeed() {
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QStringList, result);
    Area area;
    ReceiveView& view = area.view;
    QByteArray stream;
    for (const QByteArray& chunk : chunks) {
        receive(area.lines, chunk);
        view.showChanges();
        stream += chunk;
    }
    QCOMPARE(blocks(view), result);
    // The CR stays in the lines and in the saved text.
    QCOMPARE(view.lines().text(), stream.replace("\n", "\r\n"));
}

void TestReceiveView::returnAtTheEdgeTakesNoLineOfItsOwn() {
    Area area;
    ReceiveView& view = area.view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QFontMetricsF metrics(view.font());
    // The width of an "x" is rounded up to whole 64ths of a pixel before dividing, so the line is
    // filled as far as it goes without passing the edge.
    const int fits =
        view.lines().wrapWidth() / int(std::ceil(metrics.horizontalAdvance(QLatin1Char('x')) * 64));
    const QByteArray full(fits, 'x');
    receive(area.lines, full + "\r\nB");
    view.showChanges();
    QCOMPARE(blocks(view), QStringList({full, "B"}));
    // A CR given room of its own would wrap and make this three lines.
    QCOMPARE(view.lines().count(), 2);

    // Followed by anything else, the CR is shown at the start of the next line.
    area.lines.clear();
    receive(area.lines, full + "\rB");
    view.showChanges();
    QCOMPARE(blocks(view), QStringList({full, "\u2190B"}));
}

void TestReceiveView::editsAroundAHiddenReturn_data() {
    // Positions count the characters shown, plus one for the break between blocks. In "AB" and
    // "CD", 2 is the end of the first line and 3 the start of the second; the hidden CR has no
    // position.
    QTest::addColumn<int>("position");
    QTest::addColumn<QTestEventList>("events");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<int>("cursor");

    // Before each edit the lines are "AB\r" and "CD", shown as "AB" and "CD".
    QTestEventList type;
    type.addKeyClicks(QStringLiteral("x"));
    QTestEventList del;
    del.addKeyClick(Qt::Key_Delete);
    QTestEventList backspace;
    backspace.addKeyClick(Qt::Key_Backspace);
    QTest::newRow("type on the next line")
        << 3 << type << QByteArray("AB\r\r\nxCD") << QStringList{"AB", "xCD"} << 4;
    // The new character must go before the CR. Behind it, the CR would no longer stand before the
    // line break and would show as an arrow.
    QTest::newRow("type at the end of the line, before its CR")
        << 2 << type << QByteArray("ABx\r\r\nCD") << QStringList{"ABx", "CD"} << 3;
    // Joining removes the hidden CR together with the break, or an arrow would appear in the
    // middle of "ABCD".
    QTest::newRow("Delete at the end of the line joins the lines")
        << 2 << del << QByteArray("ABCD") << QStringList{"ABCD"} << 2;
    QTest::newRow("Backspace at the start of the next line joins them")
        << 3 << backspace << QByteArray("ABCD") << QStringList{"ABCD"} << 2;
}

void TestReceiveView::editsAroundAHiddenReturn() {
    QFETCH(int, position);
    QFETCH(QTestEventList, events);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, result);
    QFETCH(int, cursor);
    Area area;
    ReceiveView& view = area.view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    receive(area.lines, "AB\r\nCD");
    view.showChanges();
    QTextCursor at = view.textCursor();
    at.setPosition(position);
    view.setTextCursor(at);
    events.simulate(&view);
    // The lines must hold the edit at once, without the event loop, even though the document is
    // brought in step later.
    QCOMPARE(view.lines().text(), text);
    // The edited lines are shown once the widget's own edit is done.
    QTRY_COMPARE(view.lines().changedFrom(), INT_MAX);
    QCOMPARE(blocks(view), result);
    QCOMPARE(view.textCursor().position(), cursor);
}

// Lines that come faster than the widget takes them are shown over several refreshes; whatever
// changes meanwhile (an emptied area, a line already shown, the end), the document ends up
// exactly as when every change is shown at once.
void TestReceiveView::aFloodIsShownInPartsThatAddUpToTheWhole() {
    Area parts;
    Area whole;
    QByteArray flood;
    // Every third line has GB text, a control byte and a CR to hide, so the parts are cut among
    // lines that need different handling.
    for (int i = 0; i < 60000; ++i)
        flood += QByteArray::number(i) + (i % 3 == 0 ? toCp936(" 发送\x01\r\n") : " 0D 0A\n");
    // Makes the same change in both areas but refreshes only the second by hand. The first is left
    // to its own refreshes from the event loop, and the second is the reference for the end.
    const auto both = [&](const std::function<void(Area&)>& change) {
        change(parts);
        change(whole);
        whole.view.showChanges();
    };
    // Lets the widget take one refresh's share of the lines.
    const auto oneRefresh = [&] {
        // The spy's wait() runs the event loop until the document reports a change, for at most 5
        // seconds.
        QSignalSpy shown(parts.view.document(), &QTextDocument::contentsChanged);
        QVERIFY(shown.wait(5000));
    };
    both([&](Area& area) { receive(area.lines, flood); });
    oneRefresh();
    // Far more lines than one refresh takes on any machine (here about 4,000).
    QVERIFY(parts.view.document()->blockCount() < parts.lines.count());
    // Emptied and refilled while only part of the first flood is shown. 600000 bytes are fewer
    // than the flood's roughly 729000, so the second text ends elsewhere and blocks left over from
    // the first would be noticed.
    both([&](Area& area) {
        area.lines.clear();
        receive(area.lines, flood.left(600000));
    });
    oneRefresh();
    QVERIFY(parts.view.document()->blockCount() > 12);
    QVERIFY(parts.view.document()->blockCount() < parts.lines.count());
    both([](Area& area) {
        // Three lines become two, which shifts the lines behind them, shown or still waiting. The
        // text appended next changes the end in the same step.
        area.lines.replace({10, 0}, {12, 1}, {QByteArray("edited"), QByteArray("line")});
        receive(area.lines, "more");
    });
    // The block count reaches the line count only once the last part is in, which takes many
    // refreshes, hence the long limit.
    QTRY_COMPARE_WITH_TIMEOUT(parts.view.document()->blockCount(), parts.lines.count(), 30000);
    QCOMPARE(blocks(parts.view), blocks(whole.view));
}

QTEST_MAIN(TestReceiveView)
#include "tst_receive_view.moc"
