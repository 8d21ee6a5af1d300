// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_encoding.h"

#include <QByteArray>

class ReceiveLines;

// The receive area's limits on its displayed lines: above 62 it is emptied while auto-clear
// is on, and above 4096 always, leaving only the hard-limit message.
constexpr int kAutoClearLines = 62;
constexpr int kMaxLines = 4096;
// The hard-limit message, in the program's language, in the bytes of the encoding the lines are
// read in.
QByteArray hardLimitMessage(TextEncoding encoding = TextEncoding::Gb);

// Whether a count of lines passes a limit: only then does applyLineLimits change the lines.
[[nodiscard]] constexpr bool passesLineLimit(int count, bool autoClear) {
    return count > (autoClear ? kAutoClearLines : kMaxLines);
}

void applyLineLimits(ReceiveLines& lines, bool autoClear);
