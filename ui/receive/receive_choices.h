// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/checksum/checksum.h"
#include "core/receive/timestamp.h"
#include "core/text_encoding.h"

#include <QString>

// What the receive area's menu remembers between runs, loaded and saved in one place: the text
// display's encoding, ANSI colours, timestamps and their form, frames by silence and their check,
// and the files last chosen for capture and for saving with timestamps.
struct ReceiveChoices {
    // The longest silence that frames may be divided by, in milliseconds.
    static constexpr int kMaxFrameGapMs = 60000;

    TextEncoding textEncoding = TextEncoding::Gb;
    bool ansiColours = false;
    bool timestamps = false;
    TimestampForm timestampForm = TimestampForm::Clock;
    int frameGapMs = 0; // 0: frames by silence are off
    QString captureFile = QStringLiteral("RXCapture.log");
    QString stampedSaveFile = QStringLiteral("RXData");
    ChecksumSetting frameChecksum;
    bool modbusRtu = false;
    int hexDumpRowBytes = 16; // bytes a row of the hex dump: 8, 16 or 32
    bool localEcho = false;   // what the program sends is shown in the text view
    bool echoSaved = false;   // and 保存 and 另存为 write it too

    // An encoding stored under a name no longer known reads as GB, a timestamp form so as the
    // time to the millisecond; a silence out of range is
    // taken to the nearest end of it, a row width of the hex dump not offered as 16.
    [[nodiscard]] static ReceiveChoices load();
    void save() const;
};
