// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/console/console_cell.h"

#include <vector>

// A screen's rows of cells. The rows are kept as a ring: screen row r lives in slot
// (m_top + r) % rows, and each slot names a stored row. Scrolling the whole screen only moves
// m_top; scrolling a band of rows moves the band's slot numbers; cells themselves move only
// for a scroll narrower than the screen. A scroll thus costs the rows it uncovers, not the
// whole grid.
class ConsoleGrid {
  public:
    // A stored cell of width 0 is the right half of the wide character before it.
    static constexpr quint8 kRightHalf = 0;

    ConsoleGrid(int rows, int columns, const ConsoleCell& blank);

    [[nodiscard]] int rows() const { return m_rows; }
    [[nodiscard]] int columns() const { return m_columns; }
    // A row's columns() cells.
    [[nodiscard]] ConsoleCell* row(int row) { return &m_cells[storedRow(row) * m_columns]; }
    [[nodiscard]] const ConsoleCell* row(int row) const {
        return &m_cells[storedRow(row) * m_columns];
    }

    // Rows from top up to (not including) bottom move up by count (down when count is
    // negative); the rows they uncover are filled with blank.
    void scrollRows(int top, int bottom, int count, const ConsoleCell& blank);
    // Cells from column `from` up to (not including) `to` of a row, set to blank.
    void fill(int row, int from, int to, const ConsoleCell& blank);
    // The new size keeps the cells at the top left; new cells are blank.
    void resize(int rows, int columns, const ConsoleCell& blank);

  private:
    // Every character drawn asks for its row: no division here.
    [[nodiscard]] size_t storedRow(int row) const {
        const int slot = m_top + row;
        return size_t(m_slots[size_t(slot < m_rows ? slot : slot - m_rows)]);
    }

    int m_rows;
    int m_columns;
    int m_top = 0;
    std::vector<int> m_slots;
    std::vector<ConsoleCell> m_cells;
};
