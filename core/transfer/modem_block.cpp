// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/modem_block.h"

#include "core/checksum/crc_catalogue.h"

namespace {

// Builds the framed blocks of a transfer and checks the ones that arrive. modemBlock and
// checkModemBlock take their check from the same two helpers, over the padded data but not the
// three bytes before it, so a change here alters both directions at once. The catalogue lookup
// runs on the first call and its result is kept.
quint16 crc16(QByteArrayView data) {
    static const CrcAlgorithm* const xmodem = crcByName(u"CRC-16/XMODEM");
    return quint16(crcOf(*xmodem, data));
}

// Adds modulo 256, so bytes 200 and 100 give 44. The cast keeps bytes from 0x80 up positive where
// char is signed.
quint8 sum8(QByteArrayView data) {
    quint8 sum = 0;
    for (char c : data)
        sum = quint8(sum + quint8(c));
    return sum;
}

} // namespace

QByteArray modemCancelBytes() {
    return QByteArray(8, ModemByte::Can);
}

QByteArray modemBlock(quint8 number, QByteArrayView data, int size, bool crc, char pad) {
    QByteArray block;
    block.reserve(size + 5);
    block += size == 1024 ? ModemByte::Stx : ModemByte::Soh;
    block += char(number);
    block += char(quint8(255 - number));
    const qsizetype start = block.size();
    block += data.first(std::min<qsizetype>(data.size(), size));
    block += QByteArray(size - (block.size() - start), pad);
    // A view into block itself, so the check is worked out from it before anything more is
    // appended.
    const QByteArrayView payload = QByteArrayView(block).sliced(start);
    if (crc) {
        const quint16 value = crc16(payload);
        block += char(value >> 8);
        block += char(value & 0xff);
    } else {
        block += char(sum8(payload));
    }
    return block;
}

int modemBlockLength(char header, bool crc) {
    const int check = crc ? 2 : 1;
    if (header == ModemByte::Soh)
        return 3 + 128 + check;
    if (header == ModemByte::Stx)
        return 3 + 1024 + check;
    return 0;
}

std::optional<ModemBlock> checkModemBlock(QByteArrayView bytes, bool crc) {
    // With CRC, a SOH block must be exactly 3 + 128 + 2 = 133 bytes; an empty input or an unknown
    // header stops here, before any indexing.
    const int length = bytes.isEmpty() ? 0 : modemBlockLength(bytes.front(), crc);
    if (length == 0 || bytes.size() != length)
        return std::nullopt;
    const quint8 number = quint8(bytes[1]);
    if (quint8(bytes[2]) != quint8(255 - number))
        return std::nullopt;
    const int size = length - 3 - (crc ? 2 : 1);
    const QByteArrayView data = bytes.sliced(3, size);
    if (crc) {
        const quint16 sent = quint16(quint8(bytes[3 + size]) << 8 | quint8(bytes[4 + size]));
        if (sent != crc16(data))
            return std::nullopt;
    } else if (quint8(bytes[3 + size]) != sum8(data)) {
        return std::nullopt;
    }
    return ModemBlock{number, data.toByteArray()};
}
