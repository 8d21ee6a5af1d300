// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <deque>
#include <utility>

// The least and greatest of any run of a sequence of finite values that grows at its end and
// drops its oldest values, in time that does not grow with the run: a pyramid of blocks of
// 16, 256, 4,096... values, each block's extremes kept once it is complete. Values are
// numbered from 0 as they come, dropped ones included. It keeps no values itself: a query
// reads the few it needs at the run's ends from its owner, about a byte per value more.
class PlotExtremes {
  public:
    struct Extent {
        double least;
        double greatest;
    };

    // The value numbered count(), the next.
    void push(double value);
    // Values numbered below first are gone; blocks wholly below it go too.
    void dropBefore(qint64 first);
    // Forgets every value; numbers start at 0 again.
    void clear() { *this = {}; }
    [[nodiscard]] qint64 count() const { return m_count; }

    // The extremes of the values numbered first up to last (exclusive, first < last, none of
    // them dropped); valueAt(number) gives a value. Of equal values the first is taken, as a
    // walk from first to last with std::min and std::max takes it.
    template <typename ValueAt>
    [[nodiscard]] Extent extent(qint64 first, qint64 last, ValueAt&& valueAt) const {
        Extent found{valueAt(first), valueAt(first)};
        for (qint64 at = first + 1; at < last;) {
            int level = kLevels - 1;
            while (level >= 0 && !(at % blockSize(level) == 0 && at + blockSize(level) <= last))
                --level;
            if (level < 0) {
                const double value = valueAt(at++);
                found = {std::min(found.least, value), std::max(found.greatest, value)};
                continue;
            }
            const Extent& block = m_levels[size_t(level)].block(at / blockSize(level));
            found = {std::min(found.least, block.least), std::max(found.greatest, block.greatest)};
            at += blockSize(level);
        }
        return found;
    }

  private:
    static constexpr int kLevels = 5;
    static constexpr int kFanOut = 16;
    static constexpr qint64 blockSize(int level) {
        qint64 size = kFanOut;
        for (int i = 0; i < level; ++i)
            size *= kFanOut;
        return size;
    }

    struct Level {
        std::deque<Extent> blocks; // complete blocks, from the block numbered first on
        qint64 first = 0;
        Extent pending{};     // the extremes of the block under way
        int pendingParts = 0; // values, or blocks of the level below, in it so far

        [[nodiscard]] const Extent& block(qint64 number) const {
            return blocks[size_t(number - first)];
        }
        // Takes a part into the block under way; gives whether that completed it.
        bool take(const Extent& part);
    };

    std::array<Level, kLevels> m_levels;
    qint64 m_count = 0;
};
