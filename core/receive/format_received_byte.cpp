#include "core/receive/format_received_byte.h"

#include "core/receive/display_unit.h"

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";
constexpr uint8_t kLineFeed = 10;

ReceivedText hexItem(uint8_t b) {
    ReceivedText item;
    item.item = true;
    item.bytes = {kDigits[b >> 4], kDigits[b & 0x0F], ' ', ' '};
    item.size = 4;
    return item;
}

ReceivedText decimalItem(uint8_t b) {
    ReceivedText item;
    item.item = true;
    item.bytes = {char('0' + b / 100), char('0' + b / 10 % 10), char('0' + b % 10), ' ', ' '};
    item.size = 5;
    return item;
}

ReceivedText textItem(uint8_t b, uint8_t partner) {
    ReceivedText item;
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

ReceivedText formatReceivedByte(DisplayFormat format, uint8_t byte, uint8_t partner) {
    switch (format) {
    case DisplayFormat::Hex:
        return hexItem(byte);
    case DisplayFormat::Decimal:
        return decimalItem(byte);
    case DisplayFormat::Text:
        break;
    }
    return textItem(byte, partner);
}
