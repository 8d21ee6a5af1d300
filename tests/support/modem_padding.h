// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Whether an XMODEM file as received is the data sent followed only by the 0x1A padding of
// its last block (XMODEM sends no size): whole 128-byte blocks, less than one block of it.
inline bool keptWithPadding(const QByteArray& kept, const QByteArray& data, int largestBlock) {
    const qsizetype padding = kept.size() - data.size();
    return kept.startsWith(data) && kept.size() % 128 == 0 && padding >= 0 &&
           padding < largestBlock && kept.sliced(data.size()) == QByteArray(padding, 0x1A);
}
