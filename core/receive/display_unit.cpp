// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/display_unit.h"

#include "core/cp936.h"

#include <algorithm>

namespace {

// Divides received bytes into the units of the text encoding, finds the character that shows each
// unit, and caches how wide that character is. unitLength() gives the size of the unit at the
// start of the bytes, and unitGlyph() takes exactly such a unit and relies on its form having been
// checked. UnitWidths passes units through the same glyph choice before measuring, so a control
// byte gets the width of its symbol. Widths are kept by byte, by GB pair and by character, so that
// a repeat needs no measuring.
constexpr char32_t kTabSymbol = U'\u2192';     // →
constexpr char32_t kReturnSymbol = U'\u2190';  // ←
constexpr char32_t kControlSymbol = U'\u25A1'; // □
constexpr char32_t kNoCharacter = U'\uFFFD';   // �
constexpr char32_t kEuro = U'\u20AC';          // the single byte 128 of code page 936
constexpr int kBasicPlane = 0x10000;
// The bytes that lead a GB pair, 129 to 255: one page of widths each.
constexpr size_t kGbLeadBytes = 255 - 129 + 1;

bool isControl(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

UnitGlyph controlGlyph(char32_t character) {
    if (character == '\t')
        return {kTabSymbol, true};
    if (character == '\r')
        return {kReturnSymbol, true};
    return {kControlSymbol, true};
}

UnitGlyph singleByteGlyph(TextEncoding encoding, uint8_t byte) {
    // Bytes 0x80 to 0x9F are controls in Latin-1 alone. Without that test, GB's byte 0x80 would
    // show as the control symbol and not reach the euro case.
    if (isControl(byte) && (byte < 0x80 || encoding == TextEncoding::Latin1))
        return controlGlyph(byte);
    if (byte < 0x80 || encoding == TextEncoding::Latin1)
        return {byte, false};
    if (encoding == TextEncoding::Gb && byte == 0x80)
        return {kEuro, false};
    return {kNoCharacter, true};
}

bool inRange(uint8_t byte, uint8_t low, uint8_t high) {
    return byte >= low && byte <= high;
}

// The bytes a well-formed UTF-8 sequence starting with lead has in all, and the range its
// second byte must lie in (the later ones are always 80 to BF); 1 for a byte that begins none.
struct Utf8Form {
    int length = 1;
    uint8_t secondLow = 0x80;
    uint8_t secondHigh = 0xBF;
};

Utf8Form utf8Form(uint8_t lead) {
    if (inRange(lead, 0xC2, 0xDF))
        return {2};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF}; // below A0 it would be overlong
    if (lead == 0xED)
        return {3, 0x80, 0x9F}; // from A0 on it would be a surrogate
    if (inRange(lead, 0xE1, 0xEF))
        return {3};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF}; // below 90 it would be overlong
    if (lead == 0xF4)
        return {4, 0x80, 0x8F}; // from 90 on it would pass U+10FFFF
    if (inRange(lead, 0xF1, 0xF3))
        return {4};
    return {};
}

// Checks the sequence byte by byte: E2 82 with nothing after it gives 0, as the rest may still
// come, while E2 41 gives 1, as 41 cannot continue it.
int utf8Length(QByteArrayView bytes) {
    const Utf8Form form = utf8Form(uint8_t(bytes[0]));
    for (int i = 1; i < form.length; ++i) {
        if (i >= bytes.size())
            return 0;
        const auto byte = uint8_t(bytes[i]);
        const bool continues =
            i == 1 ? inRange(byte, form.secondLow, form.secondHigh) : inRange(byte, 0x80, 0xBF);
        if (!continues)
            return 1;
    }
    return form.length;
}

char32_t utf8Character(QByteArrayView unit) {
    const auto lead = uint8_t(unit[0]);
    // The shift leaves the lead's payload bits: 1F for two bytes, 0F for three, 07 for four. C3 A9
    // gives 3, then 3 << 6 | 29, which is E9.
    char32_t character = lead & (0x7F >> unit.size());
    for (qsizetype i = 1; i < unit.size(); ++i)
        character = (character << 6) | (uint8_t(unit[i]) & 0x3F);
    return character;
}

} // namespace

bool beginsLongUnit(TextEncoding encoding, uint8_t byte) {
    switch (encoding) {
    case TextEncoding::Gb:
        return isLeadByte(byte);
    case TextEncoding::Utf8:
        return utf8Form(byte).length > 1;
    case TextEncoding::Latin1:
        break;
    }
    return false;
}

int unitLength(TextEncoding encoding, QByteArrayView bytes) {
    const auto first = uint8_t(bytes[0]);
    if (isSingleByteUnit(encoding, first))
        return 1;
    if (encoding == TextEncoding::Gb)
        return bytes.size() >= 2 ? 2 : 0;
    return utf8Length(bytes);
}

UnitGlyph unitGlyph(TextEncoding encoding, QByteArrayView unit) {
    if (unit.size() == 1)
        return singleByteGlyph(encoding, uint8_t(unit[0]));
    if (encoding == TextEncoding::Gb) {
        const char16_t character = cp936PairToUnicode(uint8_t(unit[0]), uint8_t(unit[1]));
        // A result of 0 stands for a pair without a character, which shows as a replacement mark.
        return character == 0 ? UnitGlyph{kNoCharacter, true} : UnitGlyph{character, false};
    }
    const char32_t character = utf8Character(unit);
    return isControl(character) ? controlGlyph(character) : UnitGlyph{character, false};
}

UnitWidths::UnitWidths(Measure measure)
    : m_measure(std::move(measure)), m_gbPairs(kGbLeadBytes),
      m_basic(kBasicPlane / WidthPages::kPageKeys) {
    m_singles.fill(-1);
}

// Single bytes can mean other characters in another encoding, so their widths are forgotten. Pair
// widths are measured as GB whatever the encoding, and the rest are kept by character, so those
// stay valid.
void UnitWidths::setEncoding(TextEncoding encoding) {
    if (encoding != m_encoding) {
        m_encoding = encoding;
        m_singles.fill(-1);
        m_asciiWidth = -1;
    }
}

int UnitWidths::measurePair(QByteArrayView unit) {
    const int width = characterWidth(unitGlyph(TextEncoding::Gb, unit).character);
    m_gbPairs.store(pairKey(unit), width);
    return width;
}

int UnitWidths::measureSingle(uint8_t byte) {
    m_singles[byte] = characterWidth(singleByteGlyph(m_encoding, byte).character);
    return m_singles[byte];
}

int UnitWidths::measureAscii() {
    m_asciiWidth = singleWidth(0x20);
    // One differing width sets the result to 0, which also ends the loop.
    for (uint8_t byte = 0x21; byte < 0x7f && m_asciiWidth > 0; ++byte)
        if (singleWidth(byte) != m_asciiWidth)
            m_asciiWidth = 0;
    // A negative width would read as not yet measured, and asciiWidth() would measure again on
    // each call.
    m_asciiWidth = std::max(m_asciiWidth, 0);
    return m_asciiWidth;
}

int UnitWidths::characterWidth(char32_t character) {
    if (character < char32_t(kBasicPlane)) {
        int known = m_basic.find(character);
        if (known < 0) {
            known = m_measure(character);
            m_basic.store(character, known);
        }
        return known;
    }
    const auto known = m_others.constFind(character);
    if (known != m_others.cend())
        return *known;
    return *m_others.insert(character, m_measure(character));
}
