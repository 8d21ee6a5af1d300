// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <cstring>

// How many bytes from the start are printable ASCII (0x20 to 0x7E), as most of a log's text
// is: eight bytes at a time, as a byte of 0x80 or more, one below 0x20 (taking 0x20 from it
// wraps) and 0x7F (adding 1 to it reaches 0x80) each set a byte's top bit in one of the three
// words.
[[nodiscard]] inline qsizetype printableAsciiPrefix(QByteArrayView bytes) {
    constexpr quint64 kOnes = 0x0101010101010101;
    constexpr quint64 kTops = 0x8080808080808080;
    qsizetype i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        quint64 word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if ((word | (word - 0x20 * kOnes) | (word + kOnes)) & kTops)
            break;
    }
    while (i < bytes.size() && uchar(bytes[i]) >= 0x20 && uchar(bytes[i]) < 0x7f)
        ++i;
    return i;
}
