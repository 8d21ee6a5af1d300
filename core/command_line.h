// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/line_settings.h"
#include "core/remote_address.h"
#include "core/text_encoding.h"

#include <QString>
#include <QStringList>
#include <optional>

// Why the arguments were refused, and the argument or value at fault. The text is made
// apart (commandLineErrorText), once the language to print in is known.
struct CommandLineError {
    enum class Kind {
        None,
        UnknownOption,     // subject: the option as given ("--baud")
        MissingValue,      // subject: the option ("--port")
        UnexpectedValue,   // subject: the option ("--help")
        ExtraArgument,     // subject: the first argument that is no option
        RepeatedOption,    // subject: the option ("--port")
        EmptyPort,         // subject: none
        ComPortOutOfRange, // subject: the COM name given ("COM17")
        BadAddress,        // subject: the address given to --port
        BadShareAddress,   // subject: the address given to --share
        BadSettings,       // subject: the settings text given
        BadLanguage,       // subject: the language given
        EmptyLogFolder,    // subject: none
        BadNumber,         // subject: the option and its value ("--timeout x")
        BadChoice,         // subject: the option and its value ("--encoding big5")
        NeedsScript,       // subject: the option that only a script run takes ("--junit")
        EmptyProfile,      // subject: none
        WindowOnly,        // subject: the option that only the window takes ("--profile")
    };

    Kind kind = Kind::None;
    QString subject;

    friend bool operator==(const CommandLineError&, const CommandLineError&) = default;
};

// What the program is asked to do by its arguments.
struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };

    Action action = Action::Run;
    // The port to start with: a COM port of the list (1 to 16), or a device that COM1 is to
    // stand for. Neither is set when --port is not given.
    int comPort = 0;
    QString devicePath;
    std::optional<LineSettings> settings; // instead of 9600,N,8,1
    // The folder every open of the port is logged into for this run, as an absolute path;
    // empty when --log-dir is not given.
    QString logFolder;
    std::optional<RemoteAddress> share; // where to share the port on the network
    // The saved profile to load once the window has started; empty when not given.
    QString profile;
    // "zh", "en", or empty when not given. Set also when other arguments are refused, so that
    // the refusal can be printed in the language asked for.
    QString language;
    CommandLineError error; // set when the arguments are refused

    // A script to run once the port is open (--script), and how.
    QString scriptPath;
    bool headless = false;  // no window: the run ends with the script
    bool quiet = false;     // received bytes are not copied to standard output
    QString junitPath;      // where the test report goes; empty for none
    int timeoutSeconds = 0; // 0: no limit
    int scriptMemoryMb = 64;
    QString lineEnding; // "none", "cr", "lf" or "crlf"; empty when not given
    std::optional<TextEncoding> encoding;
    QStringList scriptArguments; // those after "--"
};

// Reads the program's arguments (the first is the program itself): --help, --version,
// --port DEVICE (a path, a name under /dev such as ttyUSB0, or COM1 to COM16),
// --settings BAUD,PARITY,DATA,STOP, --language zh|en, --share
// rfc2217://|telnet://|tcp://ADDRESS:PORT, --log-dir FOLDER and --profile NAME; for a script,
// --script FILE,
// --headless, --quiet, --junit FILE, --timeout SECONDS, --script-memory MB,
// --line-ending none|cr|lf|crlf, --encoding gb|utf-8|latin-1 and the script's own arguments
// after "--". Never exits: a bad argument gives Action::Refuse with the error.
[[nodiscard]] CommandLine parseCommandLine(const QStringList& arguments);

// The texts below are translated when they are made (QCoreApplication::translate), in the
// language installed at that moment: Chinese when no translation is installed.

// One line saying why the arguments were refused, wholly in one language.
[[nodiscard]] QString commandLineErrorText(const CommandLineError& error);
// The usage and the options, as --help prints them.
[[nodiscard]] QString commandLineHelp();
