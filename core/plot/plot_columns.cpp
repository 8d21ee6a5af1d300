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
    auto rawAt = [&](qsizetype index) {
        return byLine ? samples.line(channel, index) : samples.timeMs(channel, index);
    };
    // Columns follow the keys, which only grow: a column's samples are those after its first
    // up to the first in a later column, found by halving. Their extremes come from the
    // samples' own summary, so a column costs the same however many samples it holds.
    for (qsizetype begin = first; begin < last;) {
        const qint64 raw = rawAt(begin);
        const qint64 column = columnOf(raw);
        qsizetype end = begin + 1;
        for (qsizetype beyond = last; end < beyond;) {
            const qsizetype middle = end + (beyond - end) / 2;
            if (columnOf(rawAt(middle)) == column)
                end = middle + 1;
            else
                beyond = middle;
        }
        const auto [least, greatest] = samples.extremes(channel, begin, end);
        const double key = keyOf(raw);
        const bool leastFirst = points.empty() || std::abs(least - points.back().value) <=
                                                      std::abs(greatest - points.back().value);
        points.push_back({key, leastFirst ? least : greatest});
        if (greatest != least)
            points.push_back({key, leastFirst ? greatest : least});
        begin = end;
    }
}
