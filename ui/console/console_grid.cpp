// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/console/console_grid.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

// Keeps a screen's cells in one block and finds them through m_top and m_slots, so that a scroll
// renumbers rows and copies no cells between them. scrollRows() turns the ring or a band of slots
// first and then clears the uncovered rows through fill(), which finds them by the new order.
// resize() copies the cells into a new block and sets the ring straight again, so pointers from
// row() do not outlive it.
ConsoleGrid::ConsoleGrid(int rows, int columns, const ConsoleCell& blank)
    : m_rows(rows), m_columns(columns), m_slots(size_t(rows)),
      m_cells(size_t(rows) * size_t(columns), blank) {
    std::iota(m_slots.begin(), m_slots.end(), 0);
}

void ConsoleGrid::scrollRows(int top, int bottom, int count, const ConsoleCell& blank) {
    top = std::max(top, 0);
    bottom = std::min(bottom, m_rows);
    const int height = bottom - top;
    if (height <= 0 || count == 0)
        return;
    if (std::abs(count) >= height) {
        for (int row = top; row < bottom; ++row)
            fill(row, 0, m_columns, blank);
        return;
    }
    if (top == 0 && bottom == m_rows) {
        // The second remainder brings a negative one back into range: with 24 rows, m_top 0 and
        // count -1, -1 becomes 23.
        m_top = ((m_top + count) % m_rows + m_rows) % m_rows;
    } else {
        // The band's slots in screen order, turned round by count.
        std::vector<int> band(static_cast<size_t>(height));
        for (int row = 0; row < height; ++row)
            band[size_t(row)] = m_slots[size_t((m_top + top + row) % m_rows)];
        // Moving down is a turn the other way: in a band of 5 rows, count -1 gives shift 4, which
        // puts the last slot first.
        const int shift = count > 0 ? count : height + count;
        std::rotate(band.begin(), band.begin() + shift, band.end());
        for (int row = 0; row < height; ++row)
            m_slots[size_t((m_top + top + row) % m_rows)] = band[size_t(row)];
    }
    // For rows 2 up to 10, count 3 uncovers rows 7 to 9 and count -3 uncovers rows 2 to 4.
    const int first = count > 0 ? bottom - count : top;
    for (int row = first; row < first + std::abs(count); ++row)
        fill(row, 0, m_columns, blank);
}

void ConsoleGrid::fill(int row, int from, int to, const ConsoleCell& blank) {
    if (row < 0 || row >= m_rows)
        return;
    ConsoleCell* cells = this->row(row);
    std::fill(cells + std::max(from, 0), cells + std::min(to, m_columns), blank);
}

void ConsoleGrid::resize(int rows, int columns, const ConsoleCell& blank) {
    std::vector<ConsoleCell> cells(size_t(rows) * size_t(columns), blank);
    // row() still reads the old m_top, m_slots and m_columns, so the copy must be done before the
    // members change.
    for (int row = 0; row < std::min(rows, m_rows); ++row)
        std::copy_n(this->row(row), std::min(columns, m_columns),
                    &cells[size_t(row) * size_t(columns)]);
    m_cells = std::move(cells);
    m_rows = rows;
    m_columns = columns;
    m_top = 0;
    m_slots.resize(size_t(rows));
    std::iota(m_slots.begin(), m_slots.end(), 0);
}
