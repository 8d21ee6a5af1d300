// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/quick_send/quick_command.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The ready commands as a JSON file that a team can keep beside its firmware:
//   {"format": "velmora-commands", "version": 1, "commands": [
//     {"name": "AT", "text": "AT", "lineEnding": "crlf"},
//     {"name": "Signal", "lineEnding": "crlf", "steps": [
//       {"send": "AT"}, {"waitFor": "OK", "timeoutMs": 1000}, {"waitMs": 50},
//       {"waitFor": "\\+CSQ: \\d+", "regex": true, "timeoutMs": 1000}]},
//     {"name": "Read", "hex": true, "text": "01 03 00 00 00 0A C5 CD", "repeatMs": 500}]}
// A plain command has "text", a sequence "steps"; "lineEnding" (none, cr, lf, crlf), "hex" and
// "repeatMs" may be left out. Version 2 adds script commands, a name and the Lua source:
//     {"name": "Login", "script": "port.sendline('root')\ncheck(port.expect('# '), 'shell')"}
// A list without scripts is still written as version 1, so that a reader of version 1 reads it;
// one with a script is written as version 2, which such a reader refuses as too new.
namespace CommandFile {

inline constexpr int kVersion = 2;
// The version a list is written as: the lowest that holds its commands.
[[nodiscard]] int versionFor(const QList<QuickCommand>& commands);
// Larger than any list of commands a person writes; a larger file is refused unread, and a list
// that would make one is not written.
inline constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// The commands of a file, or why it is refused: the first bad entry named by its place and
// name. A refused file gives no commands at all.
struct Reading {
    QList<QuickCommand> commands;
    QString error; // empty when the file was read

    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

[[nodiscard]] QByteArray toJson(const QList<QuickCommand>& commands);
[[nodiscard]] Reading fromJson(const QByteArray& json);

// Reads the file at path; one that is missing, unreadable or too large is refused with why.
[[nodiscard]] Reading read(const QString& path);
// Writes the file whole or not at all (a new file moved over the old one once complete);
// gives why it failed (a list over kMaxFileBytes among the reasons), empty on success.
[[nodiscard]] QString write(const QString& path, const QList<QuickCommand>& commands);

} // namespace CommandFile
