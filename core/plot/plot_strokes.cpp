// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_strokes.h"

#include <algorithm>
#include <cmath>

void plotStrokes(const QPointF* points, qsizetype count, const QRect& bounds,
                 PlotStrokes& strokes) {
    strokes.spans.clear();
    strokes.lines.clear();
    if (bounds.isEmpty())
        return;
    // A row beyond the bounds is never seen: rows far off are held one row beyond them, so
    // that every row fits an int and a span costs no more than the bounds' height.
    const double top = bounds.top() - 1.0;
    const double bottom = bounds.bottom() + 1.0;
    auto rowOf = [&](double y) { return int(std::lround(std::clamp(y, top, bottom))); };
    bool open = false;
    int column = 0;
    int least = 0;
    int greatest = 0;
    auto flush = [&] {
        if (open)
            strokes.spans.emplace_back(column, least, 1, greatest - least + 1);
        open = false;
    };
    auto cover = [&](double x, double y0, double y1) {
        if (x < bounds.left() || x > bounds.right())
            return;
        const int from = rowOf(std::min(y0, y1));
        const int to = rowOf(std::max(y0, y1));
        if (open && int(x) == column) {
            least = std::min(least, from);
            greatest = std::max(greatest, to);
            return;
        }
        flush();
        open = true;
        column = int(x);
        least = from;
        greatest = to;
    };
    bool joined = false;
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF& point = points[i];
        if (!std::isfinite(point.x()) || !std::isfinite(point.y())) {
            joined = false;
            continue;
        }
        if (joined) {
            const QPointF& previous = points[i - 1];
            const double from = std::round(previous.x());
            const double to = std::round(point.x());
            if (from == to) {
                cover(from, previous.y(), point.y());
            } else if (std::abs(to - from) == 1) {
                const double middle = (previous.y() + point.y()) / 2;
                cover(from, previous.y(), middle);
                cover(to, middle, point.y());
            } else {
                strokes.lines.emplace_back(previous, point);
            }
        }
        joined = true;
    }
    flush();
}

void PlotCover::reset(const QRect& bounds) {
    m_left = bounds.left();
    m_columns.assign(size_t(std::max(bounds.width(), 0)), Rows{0, -1});
}

void PlotCover::hide(std::vector<QRect>& spans) {
    m_shown.clear();
    for (const QRect& span : spans) {
        const qsizetype column = qsizetype(span.left()) - m_left;
        if (column < 0 || column >= qsizetype(m_columns.size())) {
            m_shown.push_back(span);
            continue;
        }
        Rows& covered = m_columns[size_t(column)];
        const int top = span.top();
        const int bottom = span.bottom();
        if (covered.bottom < covered.top) {
            m_shown.push_back(span);
            covered = {top, bottom};
            continue;
        }
        if (top < covered.top)
            m_shown.emplace_back(span.left(), top, 1, std::min(bottom, covered.top - 1) - top + 1);
        if (bottom > covered.bottom) {
            const int from = std::max(top, covered.bottom + 1);
            m_shown.emplace_back(span.left(), from, 1, bottom - from + 1);
        }
        if (top <= covered.bottom + 1 && bottom >= covered.top - 1)
            covered = {std::min(top, covered.top), std::max(bottom, covered.bottom)};
        else if (bottom - top > covered.bottom - covered.top)
            covered = {top, bottom};
    }
    spans.swap(m_shown);
}
