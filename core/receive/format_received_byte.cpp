// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/format_received_byte.h"

#include "core/receive/display_unit.h"

#include <cstring>

namespace {

// Renders received bytes for the text, hexadecimal and decimal displays. formatReceivedByte()
// handles one byte, choosing by format between an item of fixed width and the line break or raw
// bytes of the text display. renderItems() handles runs by copying from tables that are filled
// with the same two item writers at build time, so both routes give the same characters. A change
// to an item's width must be made in its writer and in the size constant together.
constexpr char kDigits[] = "0123456789ABCDEF";
constexpr uint8_t kLineFeed = 10;

constexpr void writeHexItem(uint8_t b, char* out) {
    out[0] = kDigits[b >> 4];
    out[1] = kDigits[b & 0x0F];
    out[2] = ' ';
    out[3] = ' ';
}

constexpr void writeDecimalItem(uint8_t b, char* out) {
    // Three digits with leading zeros: 207 gives 2, then 20 % 10 = 0, then 7.
    out[0] = char('0' + b / 100);
    out[1] = char('0' + b / 10 % 10);
    out[2] = char('0' + b % 10);
    out[3] = ' ';
    out[4] = ' ';
}

// Every byte's item, rendered once when the program is built: a run of items is then copied.
struct ItemTables {
    std::array<char, 256 * kHexItemSize> hex;
    std::array<char, 256 * kDecimalItemSize> decimal;
};

constexpr ItemTables makeItemTables() {
    ItemTables tables{};
    for (int b = 0; b < 256; ++b) {
        writeHexItem(uint8_t(b), &tables.hex[size_t(b * kHexItemSize)]);
        writeDecimalItem(uint8_t(b), &tables.decimal[size_t(b * kDecimalItemSize)]);
    }
    return tables;
}

constexpr ItemTables kItems = makeItemTables();

template <int Size>
void copyItems(const std::array<char, 256 * Size>& table, QByteArrayView bytes, char* out) {
    for (const char byte : bytes) {
        // The cast keeps bytes from 0x80 up at index 128 to 255; where char is signed, they would
        // otherwise turn into huge indexes.
        std::memcpy(out, &table[size_t(uint8_t(byte)) * Size], Size);
        out += Size;
    }
}

// A hexadecimal or decimal item: the byte written by its format's writer, size bytes long.
FormattedByte formattedItem(uint8_t b, void (*write)(uint8_t, char*), uint8_t size) {
    FormattedByte item;
    item.item = true;
    write(b, item.bytes.data());
    item.size = size;
    return item;
}

// A zero byte gives an empty result of size 0, so it shows nothing, and a line feed gives a new
// line without text.
FormattedByte textItem(uint8_t b, uint8_t partner) {
    FormattedByte item;
    if (b == kLineFeed) {
        item.newLine = true;
    } else if (takesPartner(DisplayFormat::Text, b)) {
        item.bytes[0] = char(b);
        item.bytes[1] = char(partner);
        item.size = partner == 0 ? 1 : 2;
    } else if (b != 0) {
        item.bytes[0] = char(b);
        item.size = 1;
    }
    return item;
}

} // namespace

bool takesPartner(DisplayFormat format, uint8_t byte) {
    return format == DisplayFormat::Text && isLeadByte(byte);
}

FormattedByte formatReceivedByte(DisplayFormat format, uint8_t byte, uint8_t partner) {
    switch (format) {
    case DisplayFormat::Hex:
    case DisplayFormat::HexDump:
        return formattedItem(byte, writeHexItem, kHexItemSize);
    case DisplayFormat::Decimal:
        return formattedItem(byte, writeDecimalItem, kDecimalItemSize);
    case DisplayFormat::Text:
        break;
    }
    return textItem(byte, partner);
}

void renderItems(DisplayFormat format, QByteArrayView bytes, char* out) {
    // Any format but Decimal, Text included, gets hexadecimal items, which matches itemSize().
    if (format == DisplayFormat::Decimal)
        copyItems<kDecimalItemSize>(kItems.decimal, bytes, out);
    else
        copyItems<kHexItemSize>(kItems.hex, bytes, out);
}
