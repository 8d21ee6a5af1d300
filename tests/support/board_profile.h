// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/profile/profile.h"

// A board's setup away from the start-up defaults in every choice that a window on a
// pseudo-terminal can apply (8 data bits, no parity, DTR and RTS left up); tests that need more
// change it further.
inline Profile boardProfile(const QString& scriptPath = {}) {
    Profile profile;
    profile.name = QStringLiteral("STM32 板");
    profile.port = {QStringLiteral("/dev/ttyUSB9"), QString(), QStringLiteral("BOARD42")};
    profile.lineSettings = {115200, Parity::None, 8, 2};
    profile.flowControl = FlowControl::XonXoff;
    profile.lineEnding = QStringLiteral("crlf");
    profile.textEncoding = TextEncoding::Utf8;
    profile.view = DisplayFormat::Hex;
    profile.timestamps = true;
    profile.timestampForm = TimestampForm::SincePrevious;
    profile.frameGapMs = 20;
    profile.ansiColours = true;
    HighlightRule rule{QStringLiteral("ERROR"), false, {}, false};
    rule.style.foreground = TextStyle::kRgbColour | 0xFF0000;
    profile.highlightRules = {rule};
    QuickCommand reset;
    reset.name = QStringLiteral("reset");
    reset.steps = {CommandStep{CommandStep::Kind::Send, QStringLiteral("reset")}};
    profile.readyCommands = {reset};
    profile.scriptPath = scriptPath;
    return profile;
}
