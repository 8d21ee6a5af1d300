// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/console/console_cell.h"

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QVector>
#include <deque>

struct VTerm;
struct VTermScreen;
struct VTermState;

// The terminal behind the console window, without a widget: libvterm's VT100/xterm engine
// fed with the received text, its grid of cells, the lines that scrolled off the top (at most
// kScrollbackLines, the oldest dropped first), the cursor, and the answers the engine gives
// to the board's queries. Lines are numbered from the oldest kept line of scrollback (0) to
// the screen's last row (lineCount() - 1); a line keeps its number while it scrolls, until the
// scrollback drops it (droppedLines() counts those).
class ConsoleScreen : public QObject {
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
    [[nodiscard]] QString lineText(int number) const;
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
    [[nodiscard]] QByteArray keyBytes(int vtermKey, int vtermModifiers);
    [[nodiscard]] QByteArray pasteStart();
    [[nodiscard]] QByteArray pasteEnd();

    // For libvterm's callbacks.
    void onDamage();
    void onMoveCursor(int row, int column, bool visible);
    void onProperty(int property, bool on);
    void onBell();
    void onPushLine(int columns, const void* cells);
    bool onPopLine(int columns, void* cells);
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
    [[nodiscard]] ConsoleCell convert(const void* vtermCell) const;

    [[nodiscard]] QByteArray takeOutput();
    void afterInput();
    void setUp();

    VTerm* m_vterm = nullptr;
    VTermScreen* m_screen = nullptr;
    VTermState* m_state = nullptr;
    int m_rows;
    int m_columns;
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
