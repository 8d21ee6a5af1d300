// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/checksum/checksum.h"
#include "core/send/line_ending.h"

#include <QString>

// The choices that change what a send of the area puts out, as a short mark ("HEX
// CRC-16/MODBUS", "CRC-8/SMBUS CR LF") and in words, one line each. Both are empty while every
// choice is off. The line ending is left out with hex send, which writes its line breaks
// itself; turning the checksum round is named only where it has two bytes or more to turn.
// The spaces inside a part of the mark are no-break spaces.
struct SendMark {
    QString mark;
    QString words;
};

[[nodiscard]] SendMark sendMark(bool hexSend, const ChecksumSetting& checksum,
                                const LineEnding& ending);
