// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_columns.h"

#include "core/plot/plot_samples.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Up to this many samples a column on average, a walk over them all costs less than a search
// for each column's ends.
constexpr qsizetype kWalkedPerColumn = 64;

// Gathers the samples from first up to last into their columns, one by one, and hands each
// column's key and extremes to add. columnEnd(raw, column) gives a raw key up to which every
// raw key from raw on lies in that column, so that most samples need no column worked out.
template <typename KeyOf, typename ColumnOf, typename ColumnEnd, typename Add>
void walkColumns(const PlotSamples& samples, int channel, bool byLine, qsizetype first,
                 qsizetype last, const KeyOf& keyOf, const ColumnOf& columnOf,
                 const ColumnEnd& columnEnd, const Add& add) {
    bool gathering = false;
    qint64 column = 0;
    qint64 end = 0;
    double key = 0;
    double least = 0;
    double greatest = 0;
    samples.visit(channel, first, last, [&](qint64 line, qint64 timeMs, double value) {
        const qint64 raw = byLine ? line : timeMs;
        if (!gathering || raw >= end) {
            const qint64 at = columnOf(raw);
            end = columnEnd(raw, at);
            if (!gathering || at != column) {
                if (gathering)
                    add(key, least, greatest);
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
        add(key, least, greatest);
}

} // namespace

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
    // A column's points: its least and greatest value at the key of its first sample, begun
    // with the one nearer the point before.
    auto addColumn = [&points](double key, double least, double greatest) {
        const bool leastFirst = points.empty() || std::abs(least - points.back().value) <=
                                                      std::abs(greatest - points.back().value);
        points.push_back({key, leastFirst ? least : greatest});
        if (greatest != least)
            points.push_back({key, leastFirst ? greatest : least});
    };
    if (last - first <= qsizetype(columns) * kWalkedPerColumn) {
        // The start of the next column where it is found in a step or two, else the next key.
        auto columnEnd = [&](qint64 raw, qint64 column) {
            if (!(columnsPerKey > 0) || column >= qint64(kFarColumn))
                return std::numeric_limits<qint64>::max();
            const double estimate =
                std::ceil((from + double(column + 1) / columnsPerKey) * rawPerKey);
            if (!(estimate > double(raw) && estimate < 9e18))
                return raw + 1;
            auto end = qint64(estimate);
            for (int step = 0; columnOf(end - 1) != column; ++step, --end)
                if (step == 2 || end - 1 <= raw)
                    return raw + 1;
            return end;
        };
        walkColumns(samples, channel, byLine, first, last, keyOf, columnOf, columnEnd, addColumn);
        return;
    }
    auto rawAt = [&](qsizetype index) {
        return byLine ? samples.line(channel, index) : samples.timeMs(channel, index);
    };
    // Columns follow the keys, which only grow: a column's samples are those after its first
    // up to the first in a later column, found in steps that double, then by halving. Their
    // extremes come from the samples' own summary, so a column costs about the logarithm of
    // the samples it holds.
    for (qsizetype begin = first; begin < last;) {
        const qint64 raw = rawAt(begin);
        const qint64 column = columnOf(raw);
        qsizetype end = begin + 1;
        qsizetype beyond = end;
        for (qsizetype step = 1; beyond < last && columnOf(rawAt(beyond)) == column; step *= 2) {
            end = beyond + 1;
            beyond = std::min(last, begin + 2 * step);
        }
        for (; end < beyond;) {
            const qsizetype middle = end + (beyond - end) / 2;
            if (columnOf(rawAt(middle)) == column)
                end = middle + 1;
            else
                beyond = middle;
        }
        const auto [least, greatest] = samples.extremes(channel, begin, end);
        addColumn(keyOf(raw), least, greatest);
        begin = end;
    }
}
