// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

// A remembered value, if it is one of those offered; otherwise the fallback (a value stored
// by another version, or edited by hand).
template <typename Value, size_t N>
[[nodiscard]] Value offeredChoice(const std::array<Value, N>& offered, Value value,
                                  Value fallback) {
    return std::find(offered.begin(), offered.end(), value) != offered.end() ? value : fallback;
}
