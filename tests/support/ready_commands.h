// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/quick_send/quick_command.h"

// Ready commands as tests write them: one that sends a text with a line ending, and a script.
inline QuickCommand plainCommand(const QString& name, const QString& text,
                                 const QString& ending = QStringLiteral("none")) {
    QuickCommand command;
    command.name = name;
    command.steps = {CommandStep{CommandStep::Kind::Send, text}};
    command.lineEnding = ending;
    return command;
}

inline QuickCommand scriptCommand(const QString& name, const QString& source) {
    QuickCommand command;
    command.kind = QuickCommand::Kind::Script;
    command.name = name;
    command.script = source;
    return command;
}
