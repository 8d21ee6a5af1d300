// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/display_format.h"

#include <QByteArrayView>
#include <array>
#include <cstdint>

// What one received byte (or lead byte with its partner) does to the receive area: start a
// new line, or append a short text, possibly empty, either as text or as one item that is
// never split by wrapping. Held by value so the pump allocates nothing.
struct FormattedByte {
    bool newLine = false;
    bool item = false;
    uint8_t size = 0;
    std::array<char, 5> bytes{};

    [[nodiscard]] QByteArrayView text() const { return {bytes.data(), size}; }
};

// Whether the byte is shown together with the byte after it, its partner: a lead byte (above
// 128) in the text display.
[[nodiscard]] bool takesPartner(DisplayFormat format, uint8_t byte);

// Renders a byte by the display format. A byte that takes a partner is shown with it; a zero
// partner (none came, or the byte after it was zero) leaves it alone. Other bytes ignore the
// partner.
[[nodiscard]] FormattedByte formatReceivedByte(DisplayFormat format, uint8_t byte, uint8_t partner);

// The bytes of one item in the hexadecimal ("0C  ") or decimal ("012  ") display.
constexpr int kHexItemSize = 4;
constexpr int kDecimalItemSize = 5;
[[nodiscard]] constexpr int itemSize(DisplayFormat format) {
    return format == DisplayFormat::Decimal ? kDecimalItemSize : kHexItemSize;
}
// Renders bytes as the items of the hexadecimal or decimal display, one after another, into
// out: itemSize(format) bytes each, as formatReceivedByte renders them one at a time.
void renderItems(DisplayFormat format, QByteArrayView bytes, char* out);
