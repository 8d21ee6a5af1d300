// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <QtGlobal>

// One cell of the console's grid as drawn: its character (0 for an empty cell and for the
// right half of a wide character), its width in cells, its colours resolved to RGB and its
// attributes. Small, so that 10,000 lines of scrollback stay a few megabytes.
struct ConsoleCell {
    enum Flag : quint8 {
        Bold = 1 << 0, // also blink, which is shown as bold
        Italic = 1 << 1,
        Underline = 1 << 2,
        Inverse = 1 << 3,
        Strike = 1 << 4,
        DefaultForeground = 1 << 5,
        DefaultBackground = 1 << 6,
        // Kept by the screen only, never shown: the board protected the cell from selective
        // erases.
        Protected = 1 << 7,
    };

    char32_t ch = 0;
    quint8 width = 1;
    quint8 flags = DefaultForeground | DefaultBackground;
    QRgb foreground = 0;
    QRgb background = 0;

    bool operator==(const ConsoleCell& other) const = default;

    [[nodiscard]] bool has(Flag flag) const { return (flags & flag) != 0; }
    // Same colours and attributes: drawn in one run.
    [[nodiscard]] bool sameStyle(const ConsoleCell& other) const {
        return flags == other.flags && foreground == other.foreground &&
               background == other.background;
    }
    // A space or nothing on the default background: what a line's end may drop.
    [[nodiscard]] bool blank() const {
        return (ch == 0 || ch == U' ') &&
               (flags & ~(DefaultForeground | Bold | Italic)) == DefaultBackground;
    }
};
