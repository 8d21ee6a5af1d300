// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/flow_control.h"
#include "core/line_settings.h"
#include "core/quick_send/quick_command.h"
#include "core/receive/display_format.h"
#include "core/receive/highlight_rules.h"
#include "core/receive/timestamp.h"
#include "core/text_encoding.h"

#include <QList>
#include <QString>

// Where a profile's board is found. Each way that was known when the profile was saved is
// kept, and the board is looked for by the steadiest first: the adapter's USB serial number,
// then its /dev/serial/by-id/ name, then the device path.
struct ProfilePort {
    QString devicePath;   // "/dev/ttyUSB0", or an address such as "rfc2217://host:2000"
    QString byIdPath;     // "/dev/serial/by-id/usb-FTDI_...-if00-port0"; empty when none
    QString serialNumber; // the adapter's USB serial number; empty when none

    friend bool operator==(const ProfilePort&, const ProfilePort&) = default;
};

// A named setup for one board: the port, its line settings and line controls, the send area's
// line ending, the text encoding, the receive area's choices, the ready commands and a script
// to run once the port is open.
struct Profile {
    QString name;
    ProfilePort port;
    LineSettings lineSettings;
    bool dataTerminalReady = true;
    bool requestToSend = true;
    FlowControl flowControl = FlowControl::None;
    QString lineEnding = QStringLiteral("none"); // a key of lineEndings()
    TextEncoding textEncoding = TextEncoding::Gb;
    DisplayFormat view = DisplayFormat::Text;
    bool timestamps = false;
    TimestampForm timestampForm = TimestampForm::Clock;
    int frameGapMs = 0; // 0: frames by silence are off
    bool ansiColours = false;
    QList<HighlightRule> highlightRules;
    QList<QuickCommand> readyCommands;
    QString scriptPath; // empty: no script

    friend bool operator==(const Profile&, const Profile&) = default;
};
