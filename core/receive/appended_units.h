// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/display_unit.h"

#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>

// Calls visit(unit, lone) for every unit of text appended to the receive area, read in the
// encoding: zero bytes are dropped, and a unit the text ends before completing is a lone lead.
// In GB a byte above 128 pairs with the next byte that is not zero, and one at the end stands
// alone. In the other encodings the zero bytes go first, then the units are read.
template <typename Visit>
void forEachAppendedUnit(TextEncoding encoding, QByteArrayView text, Visit&& visit) {
    if (encoding != TextEncoding::Gb) {
        QByteArray withoutZeros;
        if (text.contains('\0')) {
            withoutZeros = text.toByteArray();
            withoutZeros.removeIf([](char byte) { return byte == 0; });
            text = withoutZeros;
        }
        for (qsizetype i = 0; i < text.size();) {
            const int length = unitLength(encoding, text.sliced(i));
            visit(text.sliced(i, std::max(length, 1)), length == 0);
            i += std::max(length, 1);
        }
        return;
    }
    const char* data = text.data();
    const int size = int(text.size());
    for (int i = 0; i < size; ++i) {
        const auto byte = uint8_t(data[i]);
        if (byte == 0)
            continue;
        if (!isLeadByte(byte)) {
            visit(QByteArrayView(data + i, 1), false);
            continue;
        }
        int partner = i + 1;
        while (partner < size && data[partner] == 0)
            ++partner;
        if (partner == size) {
            visit(QByteArrayView(data + i, 1), true);
            break;
        }
        const char unit[2] = {data[i], data[partner]};
        visit(QByteArrayView(unit, 2), false);
        i = partner;
    }
}
