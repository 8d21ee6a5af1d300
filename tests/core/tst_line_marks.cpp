// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/line_marks.h"

#include <QTest>

Q_DECLARE_METATYPE(LineMarks)

namespace {

// A foreground from the palette; 0 is the default look.
TextStyle look(int colour) {
    TextStyle style;
    if (colour != 0)
        style.foreground = TextStyle::kPaletteColour | std::uint32_t(colour);
    return style;
}

LineMarks lone(std::vector<int> offsets) {
    LineMarks marks;
    marks.loneLeads = std::move(offsets);
    return marks;
}

LineMarks hidden(std::vector<HiddenSpan> spans) {
    LineMarks marks;
    marks.hidden = std::move(spans);
    return marks;
}

// Runs as {start, colour} pairs.
LineMarks looks(std::vector<std::pair<int, int>> runs) {
    LineMarks marks;
    for (const auto& [start, colour] : runs)
        marks.styles.push_back({start, look(colour)});
    return marks;
}

// The marks, their bytes starting in the default look.
LineMarks inDefaultLook(LineMarks marks) {
    marks.styles.insert(marks.styles.begin(), {0, TextStyle()});
    return marks;
}

// The marks as "lone 1 6; items 0-4/3; hidden 1-5; looks 0:1 5:0", so that a failure shows them.
QString describe(const LineMarks& marks) {
    QStringList parts;
    QStringList part;
    for (int offset : marks.loneLeads)
        part << QString::number(offset);
    parts << "lone " + part.join(' ');
    part.clear();
    for (const ItemSpan& item : marks.items)
        part << QStringLiteral("%1-%2/%3").arg(item.start).arg(item.end).arg(item.width);
    parts << "items " + part.join(' ');
    part.clear();
    for (const HiddenSpan& span : marks.hidden)
        part << QStringLiteral("%1-%2").arg(span.start).arg(span.end);
    parts << "hidden " + part.join(' ');
    part.clear();
    for (const StyleRun& run : marks.styles)
        part << QStringLiteral("%1:%2").arg(run.start).arg(run.style.foreground & 0xFF);
    parts << "looks " + part.join(' ');
    return parts.join("; ");
}

} // namespace

// Cutting a line keeps the marks of the bytes it keeps, and only those. (Joining is covered
// where lines are joined: wrapping and edits.)
class TestLineMarks : public QObject {
    Q_OBJECT
  private slots:
    void cutKeepsTheMarksOfTheBytesKept_data();
    void cutKeepsTheMarksOfTheBytesKept();
};

void TestLineMarks::cutKeepsTheMarksOfTheBytesKept_data() {
    QTest::addColumn<LineMarks>("marks");
    QTest::addColumn<bool>("keepFrom"); // the bytes from the offset on, else those before it
    QTest::addColumn<int>("offset");
    QTest::addColumn<LineMarks>("expected");
    QTest::newRow("before: a sequence the cut goes through keeps its start")
        << hidden({{0, 1}, {2, 6}, {6, 8}}) << false << 4 << hidden({{0, 1}, {2, 4}});
    QTest::newRow("from: a sequence the cut goes through keeps its end")
        << hidden({{0, 1}, {2, 6}}) << true << 4 << inDefaultLook(hidden({{0, 2}}));
    QTest::newRow("from: lone leads before the cut go, the rest move")
        << lone({1, 3, 6}) << true << 3 << inDefaultLook(lone({0, 3}));
    QTest::newRow("from: the look at the cut goes on from its start")
        << looks({{0, 1}, {2, 2}, {5, 3}}) << true << 3 << looks({{0, 2}, {2, 3}});
    QTest::newRow("from: a look that starts at the cut")
        << looks({{0, 1}, {3, 2}}) << true << 3 << looks({{0, 2}});
}

void TestLineMarks::cutKeepsTheMarksOfTheBytesKept() {
    QFETCH(LineMarks, marks);
    QFETCH(bool, keepFrom);
    QFETCH(int, offset);
    QFETCH(LineMarks, expected);
    if (keepFrom)
        marks.keepFrom(offset);
    else
        marks.keepBefore(offset);
    QCOMPARE(describe(marks), describe(expected));
}

QTEST_GUILESS_MAIN(TestLineMarks)
#include "tst_line_marks.moc"
