// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/checksum/crc_table.h"

namespace {

// The value's low width bits in reverse order.
quint64 reflected(quint64 value, int width) {
    quint64 result = 0;
    for (int i = 0; i < width; ++i, value >>= 1)
        result = (result << 1) | (value & 1);
    return result;
}

} // namespace

CrcTable::CrcTable(const CrcParameters& parameters) : m_parameters(parameters) {
    const int width = parameters.width;
    if (parameters.refIn) {
        const quint64 poly = reflected(parameters.poly, width);
        for (quint64 byte = 0; byte < 256; ++byte) {
            quint64 crc = byte;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) ? (crc >> 1) ^ poly : crc >> 1;
            m_table[byte] = crc;
        }
    } else {
        const quint64 poly = parameters.poly << (64 - width);
        for (quint64 byte = 0; byte < 256; ++byte) {
            quint64 crc = byte << 56;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 63) ? (crc << 1) ^ poly : crc << 1;
            m_table[byte] = crc;
        }
    }
}

quint64 CrcTable::of(QByteArrayView bytes) const {
    const CrcParameters& p = m_parameters;
    quint64 crc = 0;
    if (p.refIn) {
        crc = reflected(p.init, p.width);
        for (const char b : bytes)
            crc = (crc >> 8) ^ m_table[(crc ^ quint8(b)) & 0xff];
        // The register holds the CRC reflected.
        if (!p.refOut)
            crc = reflected(crc, p.width);
    } else {
        crc = p.init << (64 - p.width);
        for (const char b : bytes)
            crc = (crc << 8) ^ m_table[(crc >> 56) ^ quint8(b)];
        crc >>= 64 - p.width;
        if (p.refOut)
            crc = reflected(crc, p.width);
    }
    return crc ^ p.xorOut;
}
