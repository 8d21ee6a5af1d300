// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/checksum/checksum.h"
#include "core/send/line_ending.h"
#include "core/send/send_history.h"

// What the send area's menu remembers between runs, loaded and saved in one place: the line
// ending, hex send, the checksum and the texts last sent by hand.
struct SendChoices {
    const LineEnding* lineEnding = &lineEndingByKey({});
    bool hexSend = false;
    ChecksumSetting checksum;
    SendHistory history;

    // A line ending or a checksum stored under a name no longer known reads as none.
    [[nodiscard]] static SendChoices load();
    void save() const;
};
