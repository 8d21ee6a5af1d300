// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/profile/profile.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Profiles as a JSON file that a person can read and edit, the user's own list and an exported
// one alike:
//   {"format": "velmora-profiles", "version": 1, "profiles": [
//     {"name": "ESP32", "port": {"device": "/dev/ttyUSB0", "serialNumber": "0001"},
//      "settings": "115200,N,8,1", "dtr": false, "rts": false, "flowControl": "none",
//      "lineEnding": "crlf", "textEncoding": "UTF-8", "view": "text", "timestamps": true,
//      "timestampForm": "clock", "frameGapMs": 0, "ansiColours": true,
//      "highlightRules": [{"pattern": "E (", "foreground": "#ff0000", "bold": true}],
//      "readyCommands": [{"name": "reset", "text": "reset", "lineEnding": "crlf"}],
//      "script": "/home/me/esp32-check.lua"}]}
// Only "name" must be given in a profile; what is left out takes the program's default. A key
// the format does not know is refused, so that a misspelt one is never silently dropped.
namespace ProfileFile {
inline constexpr int kVersion = 1;
// Far larger than any list a person keeps; a larger file is refused unread.
inline constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
// The longest silence frames are divided by, in milliseconds.
inline constexpr int kMaxFrameGapMs = 60000;

// The profiles of a file, or why it is refused: the first fault, named by the profile, the key
// and the value. A refused file gives no profiles at all.
struct Reading {
    QList<Profile> profiles;
    QString error; // empty when the file was read
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

[[nodiscard]] QByteArray toJson(const QList<Profile>& profiles);
[[nodiscard]] Reading fromJson(const QByteArray& json);
// Reads the file at path; one that is missing, unreadable or too large is refused with why.
[[nodiscard]] Reading read(const QString& path);
// Writes the file whole or not at all (a new file moved over the old one once complete); gives
// why it failed, empty on success.
[[nodiscard]] QString write(const QString& path, const QList<Profile>& profiles);
} // namespace ProfileFile
