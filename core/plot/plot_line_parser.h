// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <vector>

// One value of a received line: a named channel's ("Temp=23.5"), or, when the line names no
// channel, the value at a position among the line's fields (1 for the first).
struct PlotField {
    QStringView name; // empty for a value by position; points into the parsed line
    int position = 0; // the field's position when name is empty
    double value = 0;

    friend bool operator==(const PlotField& a, const PlotField& b) {
        return a.name == b.name && a.position == b.position && a.value == b.value;
    }
};

// Whether a line's bare numbers become channels by their position, or only its named pairs
// count (a log's line numbers, times and counts then plot nothing).
enum class PlotChannels { NamesAndPositions, NamesOnly };

// Reads the numbers of one received line, without its line end, into fields (cleared first).
//
// Fields are separated by commas, semicolons, spaces and tabs. A line with at least one
// name:value or name=value pair gives its pairs only; otherwise every field that starts with a
// number gives a value by position, a comma or semicolon after another (an empty field) taking
// a position of its own, so that a value missing from a line leaves its channel a gap. Numbers
// are integers, decimals, exponents with a sign, or 0x hexadecimal; text right after a number
// is its unit and is ignored. A name starts with a letter or '_' (so that "12:30:05" is no
// pair, and no name reads as a spreadsheet formula). A number too large or too small for a
// double, or longer than kMaxNumberChars, gives no value. Positions beyond kMaxPositions are
// not read: no plot has more channels. With NamesOnly, a line gives its pairs only, whatever
// else it holds.
void parsePlotLine(QStringView line, std::vector<PlotField>& fields,
                   PlotChannels channels = PlotChannels::NamesAndPositions);

inline constexpr int kMaxPositions = 64;
inline constexpr int kMaxNumberChars = 128;
