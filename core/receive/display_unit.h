#pragma once

#include <QByteArrayView>
#include <cstdint>
#include <functional>
#include <vector>

// The receive area is drawn and wrapped in units: one byte, or a byte above 128 with the
// byte after it (a double-byte GB character, or whatever pair the board sent). A lead byte
// whose partner never came is a unit of its own.
inline bool isLeadByte(uint8_t byte) {
    return byte > 128;
}

// The one character that shows a unit. Control bytes get symbols of their own (a carriage
// return must not break the line, a tab must not jump to a tab stop), and bytes that are no
// character of code page 936 show as the replacement character.
char16_t unitDisplayChar(QByteArrayView unit);

// Widths of units in the area's font, in 1/64 pixel, each measured once when first needed.
class UnitWidths {
  public:
    using Measure = std::function<int(char16_t)>;

    explicit UnitWidths(Measure measure);

    [[nodiscard]] int width(QByteArrayView unit) {
        const auto first = uint8_t(unit[0]);
        const int key = unit.size() == 1 ? first : 256 + ((first - 129) << 8) + uint8_t(unit[1]);
        int& known = known_[key];
        if (known < 0) {
            known = measure_(unitDisplayChar(unit));
        }
        return known;
    }
    // The width of a one-byte unit.
    [[nodiscard]] int singleWidth(uint8_t byte) {
        const int known = known_[byte];
        return known < 0 ? width(QByteArrayView(reinterpret_cast<const char*>(&byte), 1)) : known;
    }

  private:
    Measure measure_;
    std::vector<int> known_;
};
