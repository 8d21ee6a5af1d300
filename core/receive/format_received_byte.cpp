#include "core/receive/format_received_byte.h"

#include "core/terminal_state.h"

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kLastSingleByte = 128;

ReceivedText hexItem(uint8_t b) {
    ReceivedText item;
    item.bytes = {kDigits[b >> 4], kDigits[b & 0x0F], ' ', ' '};
    item.size = 4;
    return item;
}

ReceivedText decimalItem(uint8_t b) {
    ReceivedText item;
    item.bytes = {char('0' + b / 100), char('0' + b / 10 % 10), char('0' + b % 10), ' ', ' '};
    item.size = 5;
    return item;
}

ReceivedText textItem(uint8_t b, const std::function<uint8_t()>& takePartner) {
    ReceivedText item;
    if (b == kLineFeed) {
        item.newLine = true;
    } else if (b > kLastSingleByte) {
        const uint8_t partner = takePartner();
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

ReceivedText FormatReceivedByte(uint8_t format, uint8_t b,
                                const std::function<uint8_t()>& takePartner) {
    switch (format) {
    case FmtHex:
        return hexItem(b);
    case FmtDec:
        return decimalItem(b);
    default:
        return textItem(b, takePartner);
    }
}
