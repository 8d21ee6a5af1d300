// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/ansi_parser.h"

#include <vector>

// A hexadecimal or decimal item ("1B  ", "027  "), kept whole on one displayed line: its
// bytes from start to end (exclusive), counted from the start of the line it begins on, and
// its width. Only an item wider than the whole width goes on into the lines after it.
struct ItemSpan {
    int start = 0;
    int end = 0;
    int width = 0;

    friend bool operator==(const ItemSpan&, const ItemSpan&) = default;
};

// Bytes of a line from start to end (exclusive) that belong to an escape sequence: each is a
// unit of its own that takes no room and draws nothing.
struct HiddenSpan {
    int start = 0;
    int end = 0;

    friend bool operator==(const HiddenSpan&, const HiddenSpan&) = default;
};

// The look of a line's text from the byte at start on, up to the next run.
struct StyleRun {
    int start = 0;
    TextStyle style;

    friend bool operator==(const StyleRun&, const StyleRun&) = default;
};

// What a line's bytes are besides their text, each mark at byte offsets from the start of the
// line, in order. Cutting a line, or joining two, takes its marks along with these.
struct LineMarks {
    std::vector<int> loneLeads;     // offsets of bytes above 128 that stand alone
    std::vector<ItemSpan> items;    // hexadecimal and decimal items
    std::vector<HiddenSpan> hidden; // escape sequences
    // Changes of look; before the first (or with none), the default look.
    std::vector<StyleRun> styles;

    // Keeps the marks of the bytes before end. An item that end cuts into is no longer one.
    void keepBefore(int end);
    // Keeps the marks of the bytes from start on, counted from start: they keep their look.
    // An item that start cuts into is no longer one.
    void keepFrom(int start);
    // Moves every mark by offset bytes.
    void shift(int offset);
    // Adds the marks of bytes appended at offset at. They start in the default look unless
    // their first run says otherwise.
    void append(const LineMarks& marks, int at);
    // Shows the last count hidden bytes again and gives how many of them it did not find: the
    // rest lie on the lines before.
    int revealLast(int count);
    // Drops the escape sequences and the changes of look, and tells whether there were any.
    bool dropColours();
    void clear();

    friend bool operator==(const LineMarks&, const LineMarks&) = default;
};
