#pragma once

#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <functional>

// What one received byte (or double-byte pair) does to the receive area: start a new line,
// or append a short text, possibly empty. Held by value so the pump allocates nothing.
struct ReceivedText {
    bool newLine = false;
    uint8_t size = 0;
    std::array<char, 5> bytes{};

    [[nodiscard]] QByteArrayView text() const { return {bytes.data(), size}; }
};

// Renders byte b by the display format (FmtText, FmtHex, FmtDec). In text display a byte
// above 128 is a lead byte: takePartner gives the byte that goes with it, 0 when none came.
ReceivedText FormatReceivedByte(uint8_t format, uint8_t b,
                                const std::function<uint8_t()>& takePartner);
