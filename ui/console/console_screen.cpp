// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/console/console_screen.h"

#include <algorithm>
#include <cstring>
#include <vterm.h>

namespace {

// Runs a libvterm state and builds the screen from what it reports. Input goes to
// vterm_input_write(), and while that runs the callbacks below pass each event to an on...()
// method, which changes the cells, the pen or the cursor and notes what happened in m_changed,
// m_rang and m_output. afterInput() then turns these notes into signals, once the write is over.
// Grid cells are kept in a stored form, with a right half marked by width 0 and reverse video not
// applied; shown() and pushLine() make the drawn form from it, which is also what the scrollback
// holds.
constexpr QRgb kForeground = qRgb(0xe5, 0xe5, 0xe5);
constexpr QRgb kBackground = qRgb(0x00, 0x00, 0x00);

// An empty cell in the default colours.
constexpr ConsoleCell kBlank{0, 1, ConsoleCell::DefaultForeground | ConsoleCell::DefaultBackground,
                             kForeground, kBackground};

ConsoleScreen& screenOf(void* user) {
    return *static_cast<ConsoleScreen*>(user);
}

int putGlyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
    // Only the first code point of a glyph is passed on, so combining marks that follow it are not
    // kept.
    screenOf(user).onPutGlyph(info->chars[0], info->width, info->protected_cell != 0, pos.row,
                              pos.col);
    return 1;
}

int moveCursor(VTermPos pos, VTermPos, int visible, void* user) {
    screenOf(user).onMoveCursor(pos.row, pos.col, visible != 0);
    return 1;
}

int scrollRect(VTermRect rect, int downward, int rightward, void* user) {
    screenOf(user).onScrollRect(rect.start_row, rect.end_row, rect.start_col, rect.end_col,
                                downward, rightward);
    // The 1 tells the state that the scroll is done; on 0 it would fall back to its move and erase
    // callbacks.
    return 1;
}

int erase(VTermRect rect, int selective, void* user) {
    screenOf(user).onErase(rect.start_row, rect.end_row, rect.start_col, rect.end_col,
                           selective != 0);
    return 1;
}

int setPenAttribute(VTermAttr attribute, VTermValue* value, void* user) {
    screenOf(user).onPenAttribute(attribute, value);
    return 1;
}

int setProperty(VTermProp prop, VTermValue* value, void* user) {
    // Titles and icon names are ignored; the window keeps the port's name.
    if (vterm_get_prop_type(prop) == VTERM_VALUETYPE_BOOL)
        screenOf(user).onProperty(prop, value->boolean != 0);
    return 1;
}

int ringBell(void* user) {
    screenOf(user).onBell();
    return 1;
}

int resize(int rows, int columns, VTermPos* delta, void* user) {
    // The state adds this delta to its own cursor row after the call, which keeps the cursor on
    // its line when rows move during a resize.
    screenOf(user).onResize(rows, columns, &delta->row);
    return 1;
}

void output(const char* bytes, size_t length, void* user) {
    screenOf(user).onOutput(bytes, length);
}

// Every scroll is handled whole by scrollRect, so the state never asks for a move of cells.
const VTermStateCallbacks kCallbacks = {
    putGlyph,        moveCursor,  scrollRect, nullptr, erase,   nullptr,
    setPenAttribute, setProperty, ringBell,   resize,  nullptr,
};

} // namespace

ConsoleScreen::ConsoleScreen(int rows, int columns, QObject* parent)
    : QObject(parent), m_rows(std::clamp(rows, kMinSize, kMaxRows)),
      m_columns(std::clamp(columns, kMinSize, kMaxColumns)), m_primary(m_rows, m_columns, kBlank),
      m_alternate(m_rows, m_columns, kBlank), m_pen(kBlank) {
    // Created with the clamped size, the same as both grids, so that the positions the state
    // reports fit them.
    m_vterm = vterm_new(m_rows, m_columns);
    vterm_set_utf8(m_vterm, 1);
    vterm_output_set_callback(m_vterm, output, this);
    m_state = vterm_obtain_state(m_vterm);
    // The callbacks must be in place before setUp(), whose reset reports the pen, the properties
    // and an erase through them.
    vterm_state_set_callbacks(m_state, &kCallbacks, this);
    setUp();
}

ConsoleScreen::~ConsoleScreen() {
    // This frees m_state as well, which belongs to the terminal it was obtained from.
    vterm_free(m_vterm);
}

void ConsoleScreen::setUp() {
    VTermColor foreground;
    VTermColor background;
    vterm_color_rgb(&foreground, qRed(kForeground), qGreen(kForeground), qBlue(kForeground));
    vterm_color_rgb(&background, qRed(kBackground), qGreen(kBackground), qBlue(kBackground));
    vterm_state_set_default_colors(m_state, &foreground, &background);
    // Bold stays bold in its own colour; bright colours are asked for by their own codes.
    vterm_state_set_bold_highbright(m_state, 0);
    // These go back to their defaults before the hard reset below, because the reset erases the
    // screen through onErase(), which fills it with the pen's colours.
    m_altScreen = false;
    m_reverseScreen = false;
    m_pen = kBlank;
    m_bold = m_blink = false;
    vterm_state_reset(m_state, 1);
    m_cursor = {};
    m_cursorVisible = true;
}

void ConsoleScreen::feed(const QString& text) {
    feedUtf8(text.toUtf8());
}

// A chunk may end in the middle of a character or an escape sequence: libvterm keeps its place and
// goes on with the next call.
void ConsoleScreen::feedUtf8(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    vterm_input_write(m_vterm, bytes.data(), size_t(bytes.size()));
    afterInput();
}

// However many changes one write makes, changed() goes out once. Each note is cleared before its
// signal is sent, so a slot that feeds the screen again starts from a clean note and its own
// changes are signalled in turn.
void ConsoleScreen::afterInput() {
    const QByteArray answered = takeOutput();
    if (!answered.isEmpty())
        emit answer(answered);
    if (m_rang) {
        m_rang = false;
        emit bell();
    }
    if (m_changed) {
        m_changed = false;
        emit changed();
    }
}

void ConsoleScreen::resize(int rows, int columns) {
    // Clamped before the comparison, so a request beyond the limits that comes out at the present
    // size does nothing and sends no signal.
    rows = std::clamp(rows, kMinSize, kMaxRows);
    columns = std::clamp(columns, kMinSize, kMaxColumns);
    if (rows == m_rows && columns == m_columns)
        return;
    // The state calls back onResize(), which resizes the grids.
    vterm_set_size(m_vterm, rows, columns);
    m_changed = true;
    afterInput();
}

QVector<ConsoleCell> ConsoleScreen::line(int number) const {
    if (number < 0 || number >= lineCount())
        return {};
    if (number < scrollbackLines())
        return m_scrollback[size_t(number)];
    const ConsoleCell* row = grid().row(number - scrollbackLines());
    QVector<ConsoleCell> cells(m_columns);
    for (int column = 0; column < m_columns; ++column)
        cells[column] = shown(row, column);
    return cells;
}

ConsoleCell ConsoleScreen::cell(int row, int column) const {
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return {};
    return shown(grid().row(row), column);
}

// Turns a stored cell into the drawn one. A wide character at column 4 has a cell of width 0 at
// column 5; it comes out as width 2 at column 4 and an empty cell of width 1 at column 5.
ConsoleCell ConsoleScreen::shown(const ConsoleCell* row, int column) const {
    ConsoleCell out = row[column];
    if (out.width == ConsoleGrid::kRightHalf) {
        out.ch = 0;
        out.width = 1;
    } else {
        // The width is read from the neighbour and not from the cell itself, so a character whose
        // right half was overwritten is drawn one cell wide.
        out.width =
            column + 1 < m_columns && row[column + 1].width == ConsoleGrid::kRightHalf ? 2 : 1;
    }
    out.flags &= quint8(~ConsoleCell::Protected);
    // Flipped, not set: a cell that is itself inverse looks normal on a reversed screen.
    if (m_reverseScreen)
        out.flags ^= ConsoleCell::Inverse;
    return out;
}

// What an erase leaves behind: the pen's colours stay, so erasing under a coloured background
// paints that colour, but bold, underline, inverse and protection are dropped.
ConsoleCell ConsoleScreen::erased() const {
    ConsoleCell blank = m_pen;
    blank.ch = 0;
    blank.width = 1;
    blank.flags &= ConsoleCell::DefaultForeground | ConsoleCell::DefaultBackground;
    return blank;
}

QString ConsoleScreen::textOf(const QVector<ConsoleCell>& cells) {
    QString text;
    // Stepping by the width skips the right half of a wide character. The cells must be in drawn
    // form, since a stored width of 0 would keep the loop on the same column.
    for (int column = 0; column < cells.size(); column += cells[column].width) {
        const char32_t ch = cells[column].ch;
        text += ch == 0 ? QString(QLatin1Char(' ')) : QString::fromUcs4(&ch, 1);
    }
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString ConsoleScreen::text(QPoint from, QPoint to) const {
    if (to.y() < from.y() || (to.y() == from.y() && to.x() < from.x()))
        std::swap(from, to);
    QStringList lines;
    for (int number = from.y(); number <= to.y(); ++number) {
        const QVector<ConsoleCell> cells = line(number);
        const int first = number == from.y() ? from.x() : 0;
        const int last = number == to.y() ? to.x() : int(cells.size()) - 1;
        QString text;
        for (int column = std::max(first, 0); column <= last && column < cells.size();) {
            const char32_t ch = cells[column].ch;
            text += ch == 0 ? QString(QLatin1Char(' ')) : QString::fromUcs4(&ch, 1);
            column += std::max<int>(cells[column].width, 1);
        }
        // A line that runs on past the selection keeps its spaces; its end drops them.
        if (number != to.y() || last >= cells.size() - 1)
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
        lines << text;
    }
    return lines.join(QLatin1Char('\n'));
}

QString ConsoleScreen::screenText() const {
    QStringList lines;
    for (int row = 0; row < m_rows; ++row)
        lines << rowText(row);
    return lines.join(QLatin1Char('\n'));
}

QString ConsoleScreen::allText() const {
    QStringList lines;
    for (int number = 0; number < lineCount(); ++number)
        lines << lineText(number);
    return lines.join(QLatin1Char('\n'));
}

void ConsoleScreen::reset() {
    setUp();
    // Whatever the state sent during the reset is dropped here, so that afterInput() does not send
    // it to the board as an answer. The scrollback is left as it was.
    m_output.clear();
    m_changed = true;
    afterInput();
}

void ConsoleScreen::clear() {
    // Cleared lines count as dropped, so the total of dropped and kept lines does not go back: 500
    // dropped and 300 kept become 800 and 0.
    m_dropped += qint64(m_scrollback.size());
    m_scrollback.clear();
    // Cursor home, then erase the display. Going through the engine moves its own cursor too,
    // which clearing the grid alone would not do.
    feedUtf8("\x1b[H\x1b[2J");
    m_changed = true;
    afterInput();
}

// libvterm hands the key's bytes to the output callback, which gathers them in m_output. Taking
// them at once returns them to the caller and keeps them from going out later through answer().
QByteArray ConsoleScreen::keyBytes(int vtermKey, int vtermModifiers) {
    vterm_keyboard_key(m_vterm, VTermKey(vtermKey), VTermModifier(vtermModifiers));
    return takeOutput();
}

// Empty unless the board has turned bracketed paste on; the same holds for pasteEnd().
QByteArray ConsoleScreen::pasteStart() {
    vterm_keyboard_start_paste(m_vterm);
    return takeOutput();
}

QByteArray ConsoleScreen::pasteEnd() {
    vterm_keyboard_end_paste(m_vterm);
    return takeOutput();
}

QByteArray ConsoleScreen::takeOutput() {
    return std::exchange(m_output, QByteArray());
}

void ConsoleScreen::onMoveCursor(int row, int column, bool visible) {
    m_cursor = QPoint(column, row);
    m_cursorVisible = visible;
    m_changed = true;
}

// As the engine's own scrolling does it: scrolling by the whole rectangle or more erases it;
// otherwise what stays moves, what is uncovered is erased, and rows that leave the top of the
// main screen over its whole width go to the scrollback.
void ConsoleScreen::onScrollRect(int top, int bottom, int left, int right, int downward,
                                 int rightward) {
    m_changed = true;
    if (std::abs(downward) >= bottom - top || std::abs(rightward) >= right - left) {
        onErase(top, bottom, left, right, false);
        return;
    }
    if (rightward == 0 && left == 0 && right == m_columns) {
        // The rows must be saved before scrollRows() clears them, and from the top down, so that
        // the scrollback stays in order from oldest to newest. The alternate screen adds nothing
        // to it.
        if (downward > 0 && top == 0 && !m_altScreen)
            for (int row = 0; row < downward; ++row)
                pushLine(row);
        grid().scrollRows(top, bottom, downward, erased());
        return;
    }
    // A positive downward moves the contents up. With top 2, bottom 10 and downward 3, rows 5 to 9
    // are copied to rows 2 to 6, and rows 7 to 9 are then erased.
    const int fromLeft = left + std::max(rightward, 0);
    const int toLeft = left + std::max(-rightward, 0);
    const int fromTop = top + std::max(downward, 0);
    const int toTop = top + std::max(-downward, 0);
    const int height = bottom - top - std::abs(downward);
    const int width = right - left - std::abs(rightward);
    moveCells(toTop, toTop + height, toLeft, toLeft + width, fromTop, fromLeft);
    if (downward > 0)
        onErase(bottom - downward, bottom, left, right, false);
    else if (downward < 0)
        onErase(top, top - downward, left, right, false);
    if (rightward > 0)
        onErase(top, bottom, right - rightward, right, false);
    else if (rightward < 0)
        onErase(top, bottom, left, left - rightward, false);
}

// Cells copied from the rectangle at (fromTop, fromLeft) to the one given, in an order that
// reads every cell before it is overwritten.
void ConsoleScreen::moveCells(int top, int bottom, int left, int right, int fromTop, int fromLeft) {
    ConsoleGrid& cells = grid();
    const int width = right - left;
    const int downward = fromTop - top;
    const auto copyRow = [&](int row) {
        // A move within one row overlaps itself: through a copy.
        const ConsoleCell* from = cells.row(row + downward) + fromLeft;
        const std::vector<ConsoleCell> buffer(from, from + width);
        std::copy(buffer.begin(), buffer.end(), cells.row(row) + left);
    };
    // A negative difference means the rows move down, so the lowest goes first: in moving rows 0
    // to 4 to rows 1 to 5, row 5 is written from row 4 before row 4 is overwritten.
    if (downward < 0)
        for (int row = bottom - 1; row >= top; --row)
            copyRow(row);
    else
        for (int row = top; row < bottom; ++row)
            copyRow(row);
    m_changed = true;
}

// The rectangle is cut to the grid. A selective erase passes over protected cells; a full one
// clears them and their protection with them, since erased() carries none.
void ConsoleScreen::onErase(int top, int bottom, int left, int right, bool selective) {
    const ConsoleCell blank = erased();
    ConsoleGrid& cells = grid();
    for (int row = std::max(top, 0); row < std::min(bottom, m_rows); ++row) {
        ConsoleCell* line = cells.row(row);
        for (int column = std::max(left, 0); column < std::min(right, m_columns); ++column)
            if (!selective || !line[column].has(ConsoleCell::Protected))
                line[column] = blank;
    }
    m_changed = true;
}

void ConsoleScreen::onPenAttribute(int attribute, const void* value) {
    // The attribute decides which member of the value holds the data, so each case must read the
    // one libvterm fills for it.
    const auto& v = *static_cast<const VTermValue*>(value);
    const auto set = [this](ConsoleCell::Flag flag, bool on) {
        m_pen.flags = on ? quint8(m_pen.flags | flag) : quint8(m_pen.flags & ~flag);
    };
    switch (attribute) {
    // Bold and blink share one flag in the cell, so they are remembered apart and joined at the
    // end: when blink goes off while bold is on, the cell stays bold.
    case VTERM_ATTR_BOLD:
        m_bold = v.boolean != 0;
        break;
    case VTERM_ATTR_BLINK:
        m_blink = v.boolean != 0;
        break;
    case VTERM_ATTR_ITALIC:
        set(ConsoleCell::Italic, v.boolean != 0);
        break;
    // A number, not a boolean: libvterm tells several underline styles apart, and all of them are
    // drawn as one.
    case VTERM_ATTR_UNDERLINE:
        set(ConsoleCell::Underline, v.number != 0);
        break;
    case VTERM_ATTR_REVERSE:
        set(ConsoleCell::Inverse, v.boolean != 0);
        break;
    case VTERM_ATTR_STRIKE:
        set(ConsoleCell::Strike, v.boolean != 0);
        break;
    case VTERM_ATTR_FOREGROUND:
    case VTERM_ATTR_BACKGROUND: {
        // Indexed colours through the engine's palette; what is kept is RGB.
        VTermColor colour = v.color;
        const bool foreground = attribute == VTERM_ATTR_FOREGROUND;
        // Asked before the conversion below, which clears the default marks from the colour.
        const bool isDefault =
            foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour);
        vterm_state_convert_color_to_rgb(m_state, &colour);
        const QRgb rgb = qRgb(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
        (foreground ? m_pen.foreground : m_pen.background) = rgb;
        set(foreground ? ConsoleCell::DefaultForeground : ConsoleCell::DefaultBackground,
            isDefault);
        break;
    }
    default:
        break;
    }
    set(ConsoleCell::Bold, m_bold || m_blink);
}

void ConsoleScreen::onProperty(int property, bool on) {
    if (property == VTERM_PROP_CURSORVISIBLE)
        m_cursorVisible = on;
    else if (property == VTERM_PROP_ALTSCREEN)
        m_altScreen = on;
    else if (property == VTERM_PROP_REVERSE)
        m_reverseScreen = on;
    m_changed = true;
}

void ConsoleScreen::onBell() {
    // Only noted here, so several bells in one write give one bell() signal.
    m_rang = true;
}

// As the engine's own screen does it: shrinking the main screen first scrolls up the rows
// that would fall off below the cursor's row, into the scrollback, unless they are empty;
// growing it brings lines back from the scrollback, the cursor moving down with them.
void ConsoleScreen::onResize(int rows, int columns, int* cursorRowDelta) {
    if (!m_altScreen && rows < m_rows) {
        VTermPos cursor;
        vterm_state_get_cursorpos(m_state, &cursor);
        // Looks upwards from the last row for one that holds text or the cursor. Going from 24 to
        // 20 rows with the cursor on row 21 and nothing below it stops at 21, so the screen
        // scrolls up by 2 and the cursor ends on row 19.
        int row = m_rows - 1;
        for (; row >= rows; --row) {
            const ConsoleCell* cells = m_primary.row(row);
            // Only characters count, so a row that merely has a background colour is empty. A
            // right half has a character beside it and so counts as filled.
            const bool empty = std::all_of(cells, cells + m_columns, [](const ConsoleCell& c) {
                return c.ch == 0 && c.width != ConsoleGrid::kRightHalf;
            });
            if (!empty || cursor.row == row)
                break;
        }
        const int firstBlankRow = row + 1;
        if (firstBlankRow > rows) {
            onScrollRect(0, m_rows, 0, m_columns, firstBlankRow - rows, 0);
            *cursorRowDelta -= firstBlankRow - rows;
        }
    }
    ConsoleCell blank = m_pen;
    blank.ch = 0;
    blank.width = 1;
    const int oldRows = m_rows;
    m_primary.resize(rows, columns, blank);
    // The grid not in use is resized too, so that it fits when the screens are switched.
    m_alternate.resize(rows, columns, blank);
    // Set before the loop below, because popLine() scrolls by m_rows and cuts lines to m_columns.
    m_rows = rows;
    m_columns = columns;
    // Each line brought back pushes the screen down by one and so uses up one of the rows added at
    // the bottom. Growing from 20 to 24 rows with 2 lines of scrollback moves the cursor down by 2
    // and leaves two new rows blank.
    if (!m_altScreen)
        for (int added = rows - oldRows; added > 0 && popLine(); --added)
            ++*cursorRowDelta;
    m_changed = true;
}

// The row as shown(), without its blank end, copied once into the line that keeps it. Every
// scrolled line passes here: plain pointers, no call per cell.
void ConsoleScreen::pushLine(int row) {
    const ConsoleCell* cells = grid().row(row);
    const quint8 flip = m_reverseScreen ? quint8(ConsoleCell::Inverse) : quint8(0);
    const auto blankAt = [&](int column) {
        // Blankness is judged on the cell as drawn. On a reversed screen an ordinary empty cell
        // becomes inverse and is not blank, so the line keeps it.
        ConsoleCell cell = cells[column];
        cell.flags = quint8((cell.flags & ~ConsoleCell::Protected) ^ flip);
        if (cell.width == ConsoleGrid::kRightHalf)
            cell.ch = 0;
        return cell.blank();
    };
    // The right half of a wide character on the default background counts as blank. With one at
    // columns 8 and 9 at the end of the text, end becomes 9 and the last check below gives out[8]
    // its width of 2.
    int end = m_columns;
    while (end > 0 && blankAt(end - 1))
        --end;
    // Once the scrollback is full, the oldest line's memory takes the new one.
    QVector<ConsoleCell> line;
    if (m_scrollback.size() >= size_t(kScrollbackLines)) {
        line = std::move(m_scrollback.front());
        m_scrollback.pop_front();
        ++m_dropped;
    }
    line.resize(end);
    ConsoleCell* out = line.data();
    // An empty line may have no memory at all.
    if (end > 0)
        std::memcpy(static_cast<void*>(out), cells, size_t(end) * sizeof(ConsoleCell));
    // Remembers whether the cell before was a right half, because its width in out has already
    // been changed to 1 and no longer tells.
    bool rightHalf = false;
    for (int column = 0; column < end; ++column) {
        ConsoleCell& cell = out[column];
        const bool half = cell.width == ConsoleGrid::kRightHalf;
        if (half) {
            cell.ch = 0;
            cell.width = 1;
            if (!rightHalf && column > 0)
                out[column - 1].width = 2;
        }
        rightHalf = half;
        cell.flags = quint8((cell.flags & ~ConsoleCell::Protected) ^ flip);
    }
    // A wide character cut by the end: its left half still takes two cells.
    if (end > 0 && end < m_columns && cells[end].width == ConsoleGrid::kRightHalf && !rightHalf)
        out[end - 1].width = 2;
    m_scrollback.push_back(std::move(line));
}

// The newest line of scrollback back on the main screen's top row, the rows below moving down.
bool ConsoleScreen::popLine() {
    // Tells onResize() to stop; the rows still to be filled stay blank.
    if (m_scrollback.empty())
        return false;
    const QVector<ConsoleCell> line = std::move(m_scrollback.back());
    m_scrollback.pop_back();
    // This also clears the top row, so the columns beyond a shorter stored line are blank in the
    // default colours, whatever the pen is.
    m_primary.scrollRows(0, m_rows, -1, kBlank);
    ConsoleCell* cells = m_primary.row(0);
    const int kept = std::min<int>(int(line.size()), m_columns);
    for (int column = 0; column < kept; ++column) {
        cells[column] = line[column];
        // Widths go back to the stored form in two passes: each is set to 1 here, and right halves
        // are marked afterwards, since in a single pass the next step would overwrite the mark.
        cells[column].width = 1;
    }
    for (int column = 0; column + 1 < kept; ++column)
        if (line[column].width == 2)
            cells[column + 1].width = ConsoleGrid::kRightHalf;
    return true;
}

void ConsoleScreen::onOutput(const char* bytes, size_t length) {
    // One call into libvterm may send its output in several pieces, so they are joined here until
    // takeOutput() collects them.
    m_output.append(bytes, qsizetype(length));
}
