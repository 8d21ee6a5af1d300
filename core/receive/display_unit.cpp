#include "core/receive/display_unit.h"

#include "core/cp936.h"

namespace {

constexpr char16_t kTabSymbol = u'\u2192';     // →
constexpr char16_t kReturnSymbol = u'\u2190';  // ←
constexpr char16_t kControlSymbol = u'\u25A1'; // □
constexpr char16_t kNoCharacter = u'\uFFFD';   // �
constexpr char16_t kEuro = u'\u20AC';          // the single byte 128 of code page 936

char16_t singleByteChar(uint8_t byte) {
    if (byte == '\t') {
        return kTabSymbol;
    }
    if (byte == '\r') {
        return kReturnSymbol;
    }
    if (byte < 0x20 || byte == 0x7F) {
        return kControlSymbol;
    }
    if (byte < 0x80) {
        return byte;
    }
    return byte == 0x80 ? kEuro : kNoCharacter;
}

} // namespace

char16_t unitDisplayChar(QByteArrayView unit) {
    if (unit.size() == 1) {
        return singleByteChar(uint8_t(unit[0]));
    }
    const char16_t character = cp936PairToUnicode(uint8_t(unit[0]), uint8_t(unit[1]));
    return character == 0 ? kNoCharacter : character;
}

UnitWidths::UnitWidths(Measure measure)
    : measure_(std::move(measure)), known_(256 + 127 * 256, -1) {}
