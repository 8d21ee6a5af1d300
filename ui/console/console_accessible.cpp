// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/console/console_accessible.h"

#include "ui/console/console_view.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// Presents the console's screen to assistive technology as one text, its rows parted by line
// breaks. Once installed, the factory makes an interface for each console view that Qt asks about,
// and that interface reads the view's current frame afresh on each call. Positions are offsets
// into the screen's text, so the methods convert between offsets, rows and cell columns, where a
// wide character takes more than one cell. Lines scrolled off into the scrollback are not part of
// the text.
QAccessibleInterface* consoleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("ConsoleView") && object && object->isWidgetType())
        return new ConsoleAccessible(static_cast<ConsoleView*>(object));
    // Null tells Qt that this factory does not handle the class, so it can look further.
    return nullptr;
}

// The first column of each character of a row, wide characters once.
QVector<int> characterColumns(const ConsoleFrame& frame, int row) {
    if (row < 0 || row >= frame.screen.size())
        return {};
    const QVector<ConsoleCell>& cells = frame.screen[row];
    QVector<int> columns;
    // A wide character steps over the cells it covers: widths 2, 1, 1 give columns 0, 2, 3.
    // Counting at least 1 keeps the loop moving over a cell of width 0.
    for (int column = 0; column < cells.size(); column += std::max<int>(cells[column].width, 1))
        columns.append(column);
    return columns;
}

} // namespace

ConsoleAccessible::ConsoleAccessible(ConsoleView* view)
    : QAccessibleWidget(view, QAccessible::Terminal) {}

void ConsoleAccessible::install() {
    // The static is initialised once, so calling install() again does not register the factory a
    // second time.
    static const bool installed = [] {
        QAccessible::installFactory(consoleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void* ConsoleAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast matters because the result is a void pointer: it has to point at the text interface
    // part of this object, not at its start.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

ConsoleView& ConsoleAccessible::view() const {
    // The cast holds because the constructor accepts nothing but a ConsoleView.
    return *static_cast<ConsoleView*>(widget());
}

QString ConsoleAccessible::screenText() const {
    return view().frame().screenText();
}

QString ConsoleAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value)
        return screenText();
    return QAccessibleWidget::text(type);
}

void ConsoleAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

// Returns the index within the row as x and the row as y. With rows "ab" and "cde", offset 2 is
// the end of row 0 and offset 3 gives index 0 of row 1. An offset past the text gives y equal to
// the number of rows, which callers have to check.
QPoint ConsoleAccessible::rowAndIndex(int offset) const {
    const ConsoleFrame& frame = view().frame();
    int start = 0;
    for (int row = 0; row < frame.rows; ++row) {
        const int length = int(frame.rowText(row).size());
        if (offset <= start + length)
            return {offset - start, row};
        start += length + 1;
    }
    return {0, frame.rows};
}

// The cursor's row and the characters before it on the row; past the row's end, its end.
int ConsoleAccessible::cursorPosition() const {
    const ConsoleFrame& frame = view().frame();
    const QPoint cursor = frame.cursor;
    int offset = 0;
    for (int row = 0; row < cursor.y(); ++row)
        offset += int(frame.rowText(row).size()) + 1;
    const QVector<int> columns = characterColumns(frame, cursor.y());
    // Counts the characters that start left of the cursor: with columns 0, 2, 3 and the cursor at
    // column 2, that is 1.
    const int before =
        int(std::lower_bound(columns.begin(), columns.end(), cursor.x()) - columns.begin());
    return offset + std::min(before, int(frame.rowText(cursor.y()).size()));
}

QString ConsoleAccessible::text(int startOffset, int endOffset) const {
    const QString all = screenText();
    // The start is clamped first because it is the lower limit for the end. A reversed range such
    // as 8 to 3 becomes 8 to 8 and gives an empty text.
    startOffset = std::clamp(startOffset, 0, int(all.size()));
    endOffset = std::clamp(endOffset, startOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

QString ConsoleAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    const QString all = screenText();
    offset = std::clamp(offset, 0, int(all.size()));
    int start = 0;
    int end = int(all.size());
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        start = offset;
        end = std::min(offset + 1, int(all.size()));
        break;
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        // In "ab\ncde", offset 4 finds the break at 2 and starts at 3. Offset 0 is kept apart
        // because lastIndexOf would take -1 as the last character and search the whole text.
        start = offset == 0 ? 0 : int(all.lastIndexOf(QLatin1Char('\n'), offset - 1)) + 1;
        end = int(all.indexOf(QLatin1Char('\n'), offset));
        if (end < 0)
            end = int(all.size());
        break;
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary: {
        QTextBoundaryFinder finder(boundaryType == QAccessible::WordBoundary
                                       ? QTextBoundaryFinder::Word
                                       : QTextBoundaryFinder::Sentence,
                                   all);
        finder.setPosition(offset);
        // Only an offset inside a word or sentence moves back; one on a boundary already stands at
        // the start of its piece.
        if (!finder.isAtBoundary())
            finder.toPreviousBoundary();
        start = std::max<int>(int(finder.position()), 0);
        const qsizetype next = finder.toNextBoundary();
        end = next < 0 ? int(all.size()) : int(next);
        break;
    }
    // Leaves start and end as set above, so the whole text is returned.
    case QAccessible::NoBoundary:
        break;
    }
    *startOffset = start;
    *endOffset = end;
    return all.mid(start, end - start);
}

QString ConsoleAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
    textAtOffset(offset, boundaryType, &start, &end);
    // A piece that starts the text has nothing before it, which is reported as -1 for both
    // offsets. Otherwise the character just before the piece leads to the previous one.
    if (start == 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString ConsoleAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
    textAtOffset(offset, boundaryType, &start, &end);
    // The piece reaches the end of the text, so nothing follows it.
    if (end >= characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // A line's text ends before its line break; the next one starts after it.
    return textAtOffset(end + (boundaryType == QAccessible::LineBoundary ? 1 : 0), boundaryType,
                        startOffset, endOffset);
}

int ConsoleAccessible::characterCount() const {
    return int(screenText().size());
}

QRect ConsoleAccessible::characterRect(int offset) const {
    const ConsoleFrame& frame = view().frame();
    const QPoint at = rowAndIndex(offset);
    if (at.y() >= frame.rows)
        return {};
    // The view counts lines from the start of the scrollback, so the screen's rows come after
    // those lines. A negative result means there is no shown row to measure.
    const int shown = view().rowOfLine(frame.scrollbackLines + at.y());
    if (shown < 0)
        return {};
    const QVector<int> columns = characterColumns(frame, at.y());
    const int column = at.x() < columns.size() ? columns[at.x()] : int(columns.size());
    const QSize cell = view().cellSize();
    const ConsoleCell under = frame.cell(at.y(), column);
    // With cells of 8 by 16, column 4 on shown row 2 starts at 32, 32; a character two cells wide
    // is 16 across.
    const QRect local(column * cell.width(), shown * cell.height(),
                      cell.width() * std::max<int>(under.width, 1), cell.height());
    return QRect(view().mapToGlobal(local.topLeft()), local.size());
}

int ConsoleAccessible::offsetAtPoint(const QPoint& point) const {
    const ConsoleFrame& frame = view().frame();
    const QPoint local = view().mapFromGlobal(point);
    if (!view().rect().contains(local))
        return -1;
    const QPoint cell = view().cellAt(local);
    const int row = cell.y() - frame.scrollbackLines;
    if (row < 0)
        return -1;
    int offset = 0;
    for (int before = 0; before < row; ++before)
        offset += int(frame.rowText(before).size()) + 1;
    const QVector<int> columns = characterColumns(frame, row);
    // Finds the last character starting at or before the cell, so either half of a wide character
    // gives the same one: with columns 0, 2, 3, cell 1 gives index 0.
    const int index =
        int(std::upper_bound(columns.begin(), columns.end(), cell.x()) - columns.begin()) - 1;
    // An empty row gives index -1, raised to 0 here; a point right of the text gives the row's
    // end.
    return offset + std::clamp(index, 0, int(frame.rowText(row).size()));
}

// Reports no attributes, over an empty range at the offset.
QString ConsoleAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}
