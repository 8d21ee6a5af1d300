// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/console/console_cell.h"
#include "ui/console/console_grid.h"
#include "ui/console/console_key_encoder.h"

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QVector>
#include <deque>
#include <vector>

struct VTerm;
struct VTermState;

// The terminal behind the console window, without a widget: libvterm's VT100/xterm engine
// (its parser and state) fed with the received text, the grid of cells it draws into (ours,
// a ring of rows, so that a scrolled line costs one row and not the whole grid; a second
// grid for the alternate screen), the lines that scrolled off the top (at most
// kScrollbackLines, the oldest dropped first), the cursor, and the answers the engine gives
// to the board's queries. Lines are numbered from the oldest kept line of scrollback (0) to
// the screen's last row (lineCount() - 1); a line keeps its number while it scrolls, until the
// scrollback drops it (droppedLines() counts those).
class ConsoleScreen : public QObject, public ConsoleKeyEncoder {
    Q_OBJECT
  public:
    static constexpr int kScrollbackLines = 10'000;
    static constexpr int kMinSize = 2;
    static constexpr int kMaxColumns = 1'000;
    static constexpr int kMaxRows = 500;

    explicit ConsoleScreen(int rows = 24, int columns = 80, QObject* parent = nullptr);
    ~ConsoleScreen() override;

    // Text as received, already decoded from the port's encoding.
    void feed(const QString& text);
    // The engine's own input: UTF-8 bytes and control sequences.
    void feedUtf8(QByteArrayView bytes);

    [[nodiscard]] int rows() const { return m_rows; }
    [[nodiscard]] int columns() const { return m_columns; }
    // The grid follows the window; sizes are held to kMinSize..kMaxRows/kMaxColumns.
    void resize(int rows, int columns);

    [[nodiscard]] int scrollbackLines() const { return int(m_scrollback.size()); }
    [[nodiscard]] int lineCount() const { return scrollbackLines() + m_rows; }
    [[nodiscard]] qint64 droppedLines() const { return m_dropped; }
    // The cells of a line (scrollback lines may be shorter than the grid: blanks at the end
    // are not kept).
    [[nodiscard]] QVector<ConsoleCell> line(int number) const;
    [[nodiscard]] ConsoleCell cell(int row, int column) const;
    // A line's text, without the blanks at its end; wide characters once.
    [[nodiscard]] QString lineText(int number) const { return textOf(line(number)); }
    [[nodiscard]] static QString textOf(const QVector<ConsoleCell>& cells);
    // A screen row's text, the same way.
    [[nodiscard]] QString rowText(int row) const { return lineText(scrollbackLines() + row); }
    // The text from one place to another (line, column), both included, lines joined by '\n'.
    [[nodiscard]] QString text(QPoint from, QPoint to) const;
    // The screen's rows, and everything: scrollback and screen, lines joined by '\n'.
    [[nodiscard]] QString screenText() const;
    [[nodiscard]] QString allText() const;

    // The cursor: x the column, y the row of the screen.
    [[nodiscard]] QPoint cursor() const { return m_cursor; }
    [[nodiscard]] bool cursorVisible() const { return m_cursorVisible; }
    [[nodiscard]] bool altScreen() const { return m_altScreen; }

    // Hard reset: the engine's modes and the screen as at start; scrollback kept.
    void reset();
    // Clears the screen and the scrollback; the cursor goes home.
    void clear();

    // Bytes the engine sends for a key or for text, through its keyboard encoder (which
    // follows the board's application cursor and keypad modes and bracketed paste).
    [[nodiscard]] QByteArray keyBytes(int vtermKey, int vtermModifiers) override;
    [[nodiscard]] QByteArray pasteStart() override;
    [[nodiscard]] QByteArray pasteEnd() override;

    // For libvterm's callbacks: rectangles are rows [top, bottom) by columns [left, right).
    // Called for every character drawn, so kept small and inline.
    void onPutGlyph(char32_t ch, int width, bool protectedCell, int row, int column) {
        if (unsigned(row) >= unsigned(m_rows) || unsigned(column) >= unsigned(m_columns))
            return;
        ConsoleCell* cells = grid().row(row);
        cells[column] = m_pen;
        cells[column].ch = ch;
        if (protectedCell)
            cells[column].flags |= ConsoleCell::Protected;
        for (int half = column + 1; half < column + width && half < m_columns; ++half)
            cells[half].width = ConsoleGrid::kRightHalf;
        m_changed = true;
    }
    void onMoveCursor(int row, int column, bool visible);
    void onScrollRect(int top, int bottom, int left, int right, int downward, int rightward);
    void onErase(int top, int bottom, int left, int right, bool selective);
    void onPenAttribute(int attribute, const void* value);
    void onProperty(int property, bool on);
    void onBell();
    // The state's new size; the cursor's row moves by what *cursorRowDelta is changed by.
    void onResize(int rows, int columns, int* cursorRowDelta);
    void onOutput(const char* bytes, size_t length);

  signals:
    // The grid, the cursor or the scrollback changed; raised once after each feed.
    void changed();
    // The board rang the bell.
    void bell();
    // Bytes the engine answers with (a cursor position report, device attributes): for the
    // board, as they stand.
    void answer(const QByteArray& bytes);

  private:
    [[nodiscard]] ConsoleGrid& grid() { return m_altScreen ? m_alternate : m_primary; }
    [[nodiscard]] const ConsoleGrid& grid() const { return m_altScreen ? m_alternate : m_primary; }
    // A stored cell as drawn: a wide character's width, its right half empty, the screen's
    // reverse mode applied.
    [[nodiscard]] ConsoleCell shown(const ConsoleCell* row, int column) const;
    // What erasing leaves: nothing, in the pen's colours without its attributes.
    [[nodiscard]] ConsoleCell erased() const;
    void moveCells(int top, int bottom, int left, int right, int fromTop, int fromLeft);
    void pushLine(int row);
    bool popLine();

    [[nodiscard]] QByteArray takeOutput();
    void afterInput();
    void setUp();

    VTerm* m_vterm = nullptr;
    VTermState* m_state = nullptr;
    int m_rows;
    int m_columns;
    ConsoleGrid m_primary;
    ConsoleGrid m_alternate;
    // The cell that text is drawn with: the colours and attributes the board set.
    ConsoleCell m_pen;
    bool m_bold = false;
    bool m_blink = false;
    bool m_reverseScreen = false;
    std::deque<QVector<ConsoleCell>> m_scrollback;
    qint64 m_dropped = 0;
    QPoint m_cursor;
    bool m_cursorVisible = true;
    bool m_altScreen = false;
    bool m_changed = false;
    bool m_rang = false;
    // What the engine wrote for the board since it was last taken.
    QByteArray m_output;
};
