// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// The bytes of the XMODEM family and its blocks: a header (SOH for 128 data bytes, STX for
// 1024), the block number and its complement, the data, and an 8-bit sum or a CRC-16/XMODEM
// sent high byte first.
namespace ModemByte {
constexpr char Soh = 0x01;
constexpr char Stx = 0x02;
constexpr char Eot = 0x04;
constexpr char Ack = 0x06;
constexpr char Nak = 0x15;
constexpr char Can = 0x18;
constexpr char AskCrc = 'C';
constexpr char Pad = 0x1A;
} // namespace ModemByte

// The bytes a side sends to cancel: enough CANs that a peer in the middle of a block still
// sees two in a row where it looks for a header.
[[nodiscard]] QByteArray modemCancelBytes();

// A block of `size` data bytes (128 or 1024): data shorter than that is padded with pad.
[[nodiscard]] QByteArray modemBlock(quint8 number, QByteArrayView data, int size, bool crc,
                                    char pad = ModemByte::Pad);

// How many bytes a block with this header byte takes in all, or 0 for a byte that starts none.
[[nodiscard]] int modemBlockLength(char header, bool crc);

// A whole block as received, checked: its number and data, or nullopt when its number and
// complement disagree or its check is wrong.
struct ModemBlock {
    quint8 number = 0;
    QByteArray data;
};
[[nodiscard]] std::optional<ModemBlock> checkModemBlock(QByteArrayView bytes, bool crc);
