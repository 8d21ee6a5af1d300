// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <vector>

class PlotSamples;

// A point of a curve: its key (seconds or line number) and its value.
struct PlotPoint {
    double key;
    double value;
    friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};

// What a plot's keys count: seconds since it started, or lines.
enum class PlotKeys { Seconds, Lines };

// Samples per pixel column handed over as they are; beyond it a column gives two points.
constexpr int kPointsPerColumn = 2;

// The points that draw a channel's samples with keys from `from` to `to` across `columns`
// pixel columns, with the sample just before and just after the range, so that the curve runs
// to the edges. Up to kPointsPerColumn samples per column are handed over as they are. Beyond
// that each column gives its least and greatest value at the key of its first sample: an
// upright stroke over every value in the column, begun at the end nearer the previous point,
// so that the stroke joining two columns is as short as the values allow. The points then
// stay at two per column whatever the number of samples, and draw the same band.
void plotColumns(const PlotSamples& samples, int channel, PlotKeys keys, double from, double to,
                 int columns, std::vector<PlotPoint>& points);
