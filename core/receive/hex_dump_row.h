// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringView>
#include <array>

// The rows of the hex dump view: "00000010  41 42 43 44 45 46 47 48  49 4A  |ABCDEFGHIJ|", the
// offset of the row's first byte in eight hexadecimal digits, the bytes in groups of eight,
// and the ASCII column, where a byte outside 0x20 to 0x7E shows as '.'. A row not yet full is
// padded so that its ASCII column starts where a full row's does.
namespace HexDump {

// The row widths offered; the first is the default.
constexpr std::array kRowWidths{16, 8, 32};
constexpr int kDefaultRowBytes = kRowWidths[0];
// A row width that is none of those offered gives the default.
[[nodiscard]] int validRowBytes(int rowBytes);

// The row for up to rowBytes bytes starting at offset.
[[nodiscard]] QByteArray row(qint64 offset, QByteArrayView bytes, int rowBytes);

// A byte as shown in a line: its value and the columns it takes, in the hexadecimal column
// and, in a dump row, in the ASCII column (-1 when it has none).
struct ShownByte {
    int hexStart = 0;
    int asciiColumn = -1;
    unsigned char value = 0;

    friend bool operator==(const ShownByte&, const ShownByte&) = default;
};

// The bytes a line shows: a dump row's bytes, or the items of the hexadecimal view ("0C  1B  ").
// A line that is neither shows none.
[[nodiscard]] QList<ShownByte> shownBytes(QStringView line);
// The bytes of a line whose hexadecimal digits or ASCII character lie in the columns from
// `from` up to `to` (exclusive).
[[nodiscard]] QByteArray selectedBytes(QStringView line, int from, int to);

// Bytes copied as text: "01 03", as a C array "{0x01, 0x03}" and as Python bytes "b'\x01\x03'".
[[nodiscard]] QString hexText(QByteArrayView bytes);
[[nodiscard]] QString cArray(QByteArrayView bytes);
[[nodiscard]] QString pythonBytes(QByteArrayView bytes);

} // namespace HexDump
