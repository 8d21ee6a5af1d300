// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

// Widths looked up by a dense key (a code point, a GB pair's bytes), kept in pages of 256
// keys, each page made when a width on it is first stored. Text uses a few pages of the
// keys' range, so the table holds a few kilobytes rather than one entry for every key.
class WidthPages {
  public:
    // Keys from 0 to pages * kPageKeys - 1.
    explicit WidthPages(size_t pages) : m_pages(pages) {}

    static constexpr size_t kPageKeys = 256;

    // The width stored for key, or -1 when none is.
    [[nodiscard]] int find(size_t key) const {
        const Page* page = m_pages[key / kPageKeys].get();
        return page ? (*page)[key % kPageKeys] : -1;
    }
    void store(size_t key, int width);

  private:
    using Page = std::array<int, kPageKeys>;
    std::vector<std::unique_ptr<Page>> m_pages;
};
