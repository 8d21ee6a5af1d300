// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/width_pages.h"
#include "core/text_encoding.h"

#include <QByteArrayView>
#include <QHash>
#include <array>
#include <cstdint>
#include <functional>

// The receive area is drawn and wrapped in units: one character of the text encoding, or one
// byte that is none. In GB a byte above 128 takes the byte after it, whatever that is (a
// double-byte character, or whatever pair the board sent); in UTF-8 a well-formed sequence
// of two to four bytes is one unit and every other byte stands alone; in Latin-1 every byte
// is a unit. A byte that begins a longer unit whose rest never came (a lone lead) is a unit
// of its own.

// GB: a byte above 128 takes a partner.
inline bool isLeadByte(uint8_t byte) {
    return byte > 128;
}

// Whether the byte is a unit of its own whatever bytes follow it.
[[nodiscard]] inline bool isSingleByteUnit(TextEncoding encoding, uint8_t byte) {
    switch (encoding) {
    case TextEncoding::Gb:
        return !isLeadByte(byte);
    case TextEncoding::Utf8:
        return byte < 0x80;
    case TextEncoding::Latin1:
        break;
    }
    return true;
}

// Whether the byte begins a unit of more than one byte when the right bytes follow it.
[[nodiscard]] bool beginsLongUnit(TextEncoding encoding, uint8_t byte);

// The length in bytes of the unit at the start of bytes (not empty), or 0 when bytes end
// before that unit is complete. A UTF-8 lead byte that the next byte does not continue (an
// overlong form, a surrogate, a code point past U+10FFFF, any other byte) is a unit of one.
[[nodiscard]] int unitLength(TextEncoding encoding, QByteArrayView bytes);

// The character that shows a unit, and whether it is a mark rather than text: control bytes
// get symbols of their own (a carriage return must not break the line, a tab must not jump to
// a tab stop), and bytes that are no character show as the replacement character.
struct UnitGlyph {
    char32_t character = 0;
    bool mark = false;
};
[[nodiscard]] UnitGlyph unitGlyph(TextEncoding encoding, QByteArrayView unit);

// Widths of units in the area's font, in 1/64 pixel, each character measured once when first
// needed.
class UnitWidths {
  public:
    using Measure = std::function<int(char32_t)>;

    explicit UnitWidths(Measure measure);

    // The encoding the units are read in.
    void setEncoding(TextEncoding encoding);

    [[nodiscard]] int width(QByteArrayView unit) {
        if (unit.size() == 1)
            return singleWidth(uint8_t(unit[0]));
        if (m_encoding == TextEncoding::Gb) {
            // Pairs are the bulk of GB text: their widths are looked up by their bytes.
            const int known = m_gbPairs.find(pairKey(unit));
            return known < 0 ? measurePair(unit) : known;
        }
        return characterWidth(unitGlyph(m_encoding, unit).character);
    }
    // The width of a one-byte unit.
    [[nodiscard]] int singleWidth(uint8_t byte) {
        const int known = m_singles[byte];
        return known < 0 ? measureSingle(byte) : known;
    }
    // The width all printable ASCII characters (0x20 to 0x7E) share, as in a fixed-pitch font,
    // measured once; 0 when their widths differ.
    [[nodiscard]] int asciiWidth() { return m_asciiWidth < 0 ? measureAscii() : m_asciiWidth; }

  private:
    [[nodiscard]] static size_t pairKey(QByteArrayView unit) {
        return (size_t(uint8_t(unit[0]) - 129) << 8) | uint8_t(unit[1]);
    }
    int measurePair(QByteArrayView unit);
    int measureSingle(uint8_t byte);
    int measureAscii();
    int characterWidth(char32_t character);

    Measure m_measure;
    TextEncoding m_encoding = TextEncoding::Gb;
    std::array<int, 256> m_singles;
    int m_asciiWidth = -1; // -1 until measured
    WidthPages m_gbPairs;  // lead bytes 129 to 255 with any byte
    WidthPages m_basic;    // the Basic Multilingual Plane
    QHash<char32_t, int> m_others;
};
