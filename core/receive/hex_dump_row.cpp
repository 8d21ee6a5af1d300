// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/hex_dump_row.h"

#include <QString>
#include <algorithm>

namespace HexDump {

namespace {

// Builds the text rows of a hex dump and reads such rows back into bytes. row() lays out offset,
// hexadecimal groups and ASCII column at fixed places, and shownBytes() relies on that layout to
// tell a dump row from a line of plain hexadecimal items and to tie each byte to its columns.
// selectedBytes() works on that result, so a selection in either column yields the same bytes. The
// copy formats share joined() and differ in the texts around the digits and in their case.
constexpr char kDigits[] = "0123456789ABCDEF";
constexpr int kOffsetDigits = 8;
constexpr int kGroupBytes = 8;
// The offset and the two spaces after it.
constexpr int kHexColumn = kOffsetDigits + 2;

bool isShownAscii(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// The byte of two hexadecimal digits at at, or -1.
int hexPair(QStringView line, qsizetype at) {
    if (at + 1 >= line.size())
        return -1;
    const int high = hexValue(line[at]);
    const int low = hexValue(line[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

bool isSpaceAt(QStringView line, qsizetype at) {
    return at >= line.size() || line[at] == u' ';
}

// A dump row starts with its offset, two spaces and a byte.
bool isDumpRow(QStringView line) {
    // The size test also guards the digit loop and the byte read at column 10.
    if (line.size() < kHexColumn + 2 || line.mid(kOffsetDigits, 2) != u"  ")
        return false;
    for (int i = 0; i < kOffsetDigits; ++i)
        if (hexValue(line[i]) < 0)
            return false;
    return hexPair(line, kHexColumn) >= 0;
}

// Hexadecimal pairs each followed by a space or the end, from at on, up to the first thing that
// is neither a pair nor a space; gives where that is.
qsizetype readPairs(QStringView line, qsizetype at, QList<ShownByte>& out) {
    while (at < line.size()) {
        if (line[at] == u' ') {
            ++at;
            continue;
        }
        const int value = hexPair(line, at);
        // A pair must stand alone: reading stops at "0C1B", so a longer word is not taken for
        // bytes.
        if (value < 0 || !isSpaceAt(line, at + 2))
            break;
        out.push_back({int(at), -1, static_cast<unsigned char>(value)});
        at += 2;
    }
    return at;
}

// Each byte as two digits after its prefix, the bytes apart by the separator, all between
// before and after.
QString joined(QByteArrayView bytes, QLatin1StringView before, QLatin1StringView prefix,
               QLatin1StringView separator, QLatin1StringView after, bool lowerDigits) {
    QString text = before;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            text += separator;
        const QString digits = QStringLiteral("%1").arg(uchar(bytes[i]), 2, 16, QLatin1Char('0'));
        text += prefix;
        text += lowerDigits ? digits : digits.toUpper();
    }
    return text + after;
}

} // namespace

int validRowBytes(int rowBytes) {
    return std::ranges::find(kRowWidths, rowBytes) != kRowWidths.end() ? rowBytes
                                                                       : kDefaultRowBytes;
}

QByteArray row(qint64 offset, QByteArrayView bytes, int rowBytes) {
    const qsizetype count = std::min<qsizetype>(bytes.size(), rowBytes);
    QByteArray text;
    text.reserve(kHexColumn + rowBytes * 4 + rowBytes / kGroupBytes + 3);
    // Shifts run from 28 down to 0, so an offset past 32 bits shows its low eight digits:
    // 0x100000010 gives 00000010.
    for (int shift = (kOffsetDigits - 1) * 4; shift >= 0; shift -= 4)
        text += kDigits[(offset >> shift) & 0x0F];
    text += ' ';
    for (int i = 0; i < rowBytes; ++i) {
        // The first group's space joins the one after the offset to make two, which isDumpRow()
        // looks for; each later group gets its extra space here.
        if (i % kGroupBytes == 0)
            text += ' ';
        if (i < count) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            text += kDigits[byte >> 4];
            text += kDigits[byte & 0x0F];
        } else {
            // Padding matches the two digits of a byte, so a 16-byte row has its opening bar at
            // column 60 however few bytes it holds.
            text += "  ";
        }
        text += ' ';
    }
    text += " |";
    for (qsizetype i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text += isShownAscii(byte) ? char(byte) : '.';
    }
    text += '|';
    return text;
}

QList<ShownByte> shownBytes(QStringView line) {
    QList<ShownByte> bytes;
    if (!isDumpRow(line)) {
        // One part that is no lone pair rejects the whole line, so text that merely starts with
        // "AB " shows no bytes.
        if (readPairs(line, 0, bytes) != line.size())
            bytes.clear();
        return bytes;
    }
    const qsizetype bar = readPairs(line, kHexColumn, bytes);
    if (bar >= line.size() || line[bar] != u'|')
        return {};
    // The line's last character is taken as the closing bar and gets no byte. In a 16-byte row the
    // first byte has hexStart 10 and asciiColumn 61.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i].asciiColumn = bar + 1 + i < line.size() - 1 ? int(bar + 1 + i) : -1;
    return bytes;
}

QByteArray selectedBytes(QStringView line, int from, int to) {
    QByteArray selected;
    for (const ShownByte& byte : shownBytes(line)) {
        // One touched digit is enough: columns 11 up to 12 take the byte whose digits are at 10
        // and 11.
        const bool hexSelected = byte.hexStart + 2 > from && byte.hexStart < to;
        const bool asciiSelected =
            byte.asciiColumn >= 0 && byte.asciiColumn >= from && byte.asciiColumn < to;
        if (hexSelected || asciiSelected)
            selected += char(byte.value);
    }
    return selected;
}

QString hexText(QByteArrayView bytes) {
    return joined(bytes, {}, {}, QLatin1StringView(" "), {}, false);
}

QString cArray(QByteArrayView bytes) {
    return joined(bytes, QLatin1StringView("{"), QLatin1StringView("0x"), QLatin1StringView(", "),
                  QLatin1StringView("}"), false);
}

QString pythonBytes(QByteArrayView bytes) {
    return joined(bytes, QLatin1StringView("b'"), QLatin1StringView("\\x"), {},
                  QLatin1StringView("'"), true);
}

} // namespace HexDump
