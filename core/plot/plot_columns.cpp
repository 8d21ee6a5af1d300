// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_columns.h"

#include "core/plot/plot_samples.h"

#include <algorithm>
#include <cmath>

void plotColumns(const PlotSamples& samples, int channel, PlotKeys keys, double from, double to,
                 int columns, std::vector<PlotPoint>& points) {
    points.clear();
    const bool byLine = keys == PlotKeys::Lines;
    qsizetype first = byLine ? samples.firstFromLine(channel, qint64(std::ceil(from)))
                             : samples.firstAtOrAfterTime(channel, qint64(std::ceil(from * 1000)));
    qsizetype last = byLine
                         ? samples.firstFromLine(channel, qint64(std::floor(to)) + 1)
                         : samples.firstAtOrAfterTime(channel, qint64(std::floor(to * 1000)) + 1);
    first = std::max<qsizetype>(first - 1, 0);
    last = std::min(last + 1, samples.sampleCount(channel));
    auto keyOf = [byLine](qint64 line, qint64 timeMs) {
        return byLine ? double(line) : double(timeMs) / 1000;
    };
    if (last - first <= qsizetype(std::max(columns, 1)) * kPointsPerColumn) {
        points.reserve(last - first);
        samples.visit(channel, first, last, [&](qint64 line, qint64 timeMs, double value) {
            points.push_back({keyOf(line, timeMs), value});
        });
        return;
    }
    const double columnsPerKey = to > from ? columns / (to - from) : 0;
    // Far beyond the range (a zoomed-in view and an old sample before it), every column
    // number stays one that a 64-bit integer holds.
    constexpr double kFarColumn = 1e15;
    // The column being gathered: its number, the key of its first sample, its extremes. The
    // sample before the range lies in a column below 0, the one after it beyond the last.
    bool gathering = false;
    qint64 column = 0;
    double key = 0;
    double least = 0;
    double greatest = 0;
    auto flush = [&] {
        const bool leastFirst = points.empty() || std::abs(least - points.back().value) <=
                                                      std::abs(greatest - points.back().value);
        points.push_back({key, leastFirst ? least : greatest});
        if (greatest != least)
            points.push_back({key, leastFirst ? greatest : least});
    };
    samples.visit(channel, first, last, [&](qint64 line, qint64 timeMs, double value) {
        const double at = keyOf(line, timeMs);
        const auto atColumn =
            qint64(std::clamp(std::floor((at - from) * columnsPerKey), -kFarColumn, kFarColumn));
        if (gathering && atColumn == column) {
            least = std::min(least, value);
            greatest = std::max(greatest, value);
            return;
        }
        if (gathering)
            flush();
        gathering = true;
        column = atColumn;
        key = at;
        least = greatest = value;
    });
    if (gathering)
        flush();
}
