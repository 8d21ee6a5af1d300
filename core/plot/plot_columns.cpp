// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_columns.h"

#include "core/plot/plot_samples.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    // Keys are counted in whole lines or milliseconds: the walk compares those.
    const double rawPerKey = byLine ? 1 : 1000;
    auto keyOf = [rawPerKey](qint64 raw) { return double(raw) / rawPerKey; };
    if (last - first <= qsizetype(std::max(columns, 1)) * kPointsPerColumn) {
        points.reserve(last - first);
        samples.visit(channel, first, last, [&](qint64 line, qint64 timeMs, double value) {
            points.push_back({keyOf(byLine ? line : timeMs), value});
        });
        return;
    }
    const double columnsPerKey = to > from ? columns / (to - from) : 0;
    // Far beyond the range (a zoomed-in view and an old sample before it), every column
    // number stays one that a 64-bit integer holds.
    constexpr double kFarColumn = 1e15;
    auto columnOf = [&](qint64 raw) {
        return qint64(
            std::clamp(std::floor((keyOf(raw) - from) * columnsPerKey), -kFarColumn, kFarColumn));
    };
    // A raw key up to which every raw key from `raw` on lies in the column of `raw`: the
    // start of the next column where it is found in a step or two, else the next raw key.
    auto columnEnd = [&](qint64 raw, qint64 column) {
        if (!(columnsPerKey > 0) || column >= qint64(kFarColumn))
            return std::numeric_limits<qint64>::max();
        const double estimate = std::ceil((from + double(column + 1) / columnsPerKey) * rawPerKey);
        if (!(estimate > double(raw) && estimate < 9e18))
            return raw + 1;
        auto end = qint64(estimate);
        for (int step = 0; columnOf(end - 1) != column; ++step, --end) {
            if (step == 2 || end - 1 <= raw)
                return raw + 1;
        }
        return end;
    };
    // The column being gathered: its number, where it ends, the key of its first sample, its
    // extremes. The sample before the range lies in a column below 0, the one after it
    // beyond the last.
    bool gathering = false;
    qint64 column = 0;
    qint64 end = 0;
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
        const qint64 raw = byLine ? line : timeMs;
        if (!gathering || raw >= end) {
            const qint64 at = columnOf(raw);
            end = columnEnd(raw, at);
            if (!gathering || at != column) {
                if (gathering)
                    flush();
                gathering = true;
                column = at;
                key = keyOf(raw);
                least = greatest = value;
                return;
            }
        }
        least = std::min(least, value);
        greatest = std::max(greatest, value);
    });
    if (gathering)
        flush();
}
