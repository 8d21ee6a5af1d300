// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/width_pages.h"

void WidthPages::store(size_t key, int width) {
    std::unique_ptr<Page>& page = m_pages[key / kPageKeys];
    if (!page) {
        page = std::make_unique<Page>();
        page->fill(-1);
    }
    (*page)[key % kPageKeys] = width;
}
