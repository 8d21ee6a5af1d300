// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/line_settings.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the program is asked to do by its arguments.
struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };

    Action action = Action::Run;
    // The port to start with: a COM port of the list (1 to 16), or a device that COM1 is to
    // stand for. Neither is set when --port is not given.
    int comPort = 0;
    QString devicePath;
    std::optional<LineSettings> settings; // instead of 9600,N,8,1
    QString language;                     // "zh", "en", or empty when not given
    QString error;                        // one line, set when the arguments are refused
};

// Reads the program's arguments (the first is the program itself): --help, --version,
// --port DEVICE (a path, a name under /dev such as ttyUSB0, or COM1 to COM16),
// --settings BAUD,PARITY,DATA,STOP and --language zh|en. Never exits: a bad argument gives
// Action::Refuse with the error.
[[nodiscard]] CommandLine parseCommandLine(const QStringList& arguments);

// The usage and the options, as --help prints them.
[[nodiscard]] QString commandLineHelp();
