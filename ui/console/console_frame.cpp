// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/console/console_frame.h"

#include "ui/console/console_screen.h"

#include <QStringList>

// Answers reads of the screen rows copied into a frame, without going back to the live screen.
// Bounds come from the stored vectors themselves, so a frame not yet filled gives empty cells and
// empty text.
ConsoleCell ConsoleFrame::cell(int row, int column) const {
    if (row < 0 || row >= screen.size() || column < 0 || column >= screen[row].size())
        return {};
    return screen[row][column];
}

QString ConsoleFrame::rowText(int row) const {
    return row >= 0 && row < screen.size() ? ConsoleScreen::textOf(screen[row]) : QString();
}

QString ConsoleFrame::screenText() const {
    QStringList lines;
    for (int row = 0; row < screen.size(); ++row)
        lines << rowText(row);
    return lines.join(QLatin1Char('\n'));
}
