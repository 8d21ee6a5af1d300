// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_extremes.h"

#include <algorithm>

// Folds values into extremes level by level: push hands a value to the lowest level, and each
// block completed there becomes one part of the level above, so most pushes stop early.
bool PlotExtremes::Level::take(const Extent& part) {
    pending = pendingParts == 0 ? part
                                : Extent{std::min(pending.least, part.least),
                                         std::max(pending.greatest, part.greatest)};
    if (++pendingParts < kFanOut)
        return false;
    blocks.push_back(pending);
    pendingParts = 0;
    return true;
}

void PlotExtremes::push(double value) {
    ++m_count;
    Extent part{value, value};
    for (Level& level : m_levels) {
        if (!level.take(part))
            return;
        part = level.blocks.back();
    }
}

void PlotExtremes::dropBefore(qint64 first) {
    for (int i = 0; i < kLevels; ++i) {
        Level& level = m_levels[size_t(i)];
        // A block goes only when its end is at or below first: with first 40, blocks 0 and 1 of 16
        // go, block 2 (32 to 47) stays.
        while (!level.blocks.empty() && (level.first + 1) * blockSize(i) <= first) {
            level.blocks.pop_front();
            ++level.first;
        }
    }
}
