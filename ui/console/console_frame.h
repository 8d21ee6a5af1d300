// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/console/console_cell.h"

#include <QPoint>
#include <QString>
#include <QVector>

// What the console's view draws and reads between two changes of the screen, taken whole in
// one short hold of the engine's lock: the lines shown (scrolled back or not), the screen's
// own rows, the cursor and the counts that map a place on the view to a line.
struct ConsoleFrame {
    int rows = 0;
    int columns = 0;
    int scrollbackLines = 0;
    qint64 droppedLines = 0;
    // Lines scrolled back from the bottom, as shown.
    int scrollBack = 0;
    QPoint cursor;
    bool cursorVisible = true;
    // rows lines from the line numbered firstShown(); then the screen's rows (the same lines
    // when not scrolled back).
    QVector<QVector<ConsoleCell>> shown;
    QVector<QVector<ConsoleCell>> screen;

    [[nodiscard]] int lineCount() const { return scrollbackLines + rows; }
    [[nodiscard]] int firstShown() const { return scrollbackLines - scrollBack; }
    // Lines numbered so far, dropped ones included.
    [[nodiscard]] qint64 linesSeen() const { return droppedLines + scrollbackLines; }
    // A cell of the screen's rows; an empty one outside them.
    [[nodiscard]] ConsoleCell cell(int row, int column) const;
    // A screen row's text and the rows' text, as ConsoleScreen gives them.
    [[nodiscard]] QString rowText(int row) const;
    [[nodiscard]] QString screenText() const;
};
