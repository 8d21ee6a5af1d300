// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/checksum/checksum.h"
#include "core/text_encoding.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One step of a ready command: send a text (or bytes written in hex), wait a while, or wait
// until the received text matches a pattern.
struct CommandStep {
    enum class Kind { Send, Wait, WaitFor };

    Kind kind = Kind::Send;
    QString text;       // Send: what goes out; WaitFor: the pattern
    bool regex = false; // WaitFor: the pattern is a regular expression, else plain text
    int ms = 0;         // Wait: how long; WaitFor: the timeout

    friend bool operator==(const CommandStep&, const CommandStep&) = default;
};

// A ready command: its name, its steps, and the rules its texts go out by. A plain command is
// one send step; a sequence has more. A script command is a Lua script instead, run on the
// window's port as a script file is; its steps and send rules are left at their defaults.
struct QuickCommand {
    enum class Kind { Steps, Script };

    static constexpr int kMinMs = 1;
    static constexpr int kMaxRepeatMs = 65535; // as the auto-send period
    static constexpr int kMaxWaitMs = 3600000; // an hour: a board that reboots slowly
    static constexpr qsizetype kMaxSteps = 100;
    static constexpr qsizetype kMaxNameLength = 100;
    static constexpr qsizetype kMaxTextLength = 65536;
    static constexpr qsizetype kMaxScriptLength = 256 * 1024;

    Kind kind = Kind::Steps;

    QString name;
    QList<CommandStep> steps{CommandStep{}};
    QString lineEnding = QStringLiteral("none"); // a key of lineEndings()
    bool hex = false;                            // the send texts are bytes written in hex
    int repeatMs = 0;                            // 0: sent once; else the period
    // Appended to each send: empty, the one chosen in the send area's menu at the time;
    // otherwise a key or name that parseChecksum reads ("none" for no checksum).
    QString checksum;
    bool checksumTurnedRound = false; // with its own checksum: its bytes the other way round
    QString script;                   // Script: the Lua source

    [[nodiscard]] bool isScript() const { return kind == Kind::Script; }
    [[nodiscard]] bool isSequence() const {
        return !isScript() && (steps.size() != 1 || steps.front().kind != CommandStep::Kind::Send);
    }

    friend bool operator==(const QuickCommand&, const QuickCommand&) = default;
};

// Why the command cannot be kept, in a sentence for the user; empty when it can.
[[nodiscard]] QString commandProblem(const QuickCommand& command);

// The bytes a send step puts out, by the same rules as the send button: hex text read as its
// bytes, otherwise the text in the encoding with its line breaks as the command's ending; then
// the command's checksum, or the send area's when the command follows it, before the ending.
// The command must be one that commandProblem() accepts.
[[nodiscard]] QByteArray sendStepBytes(const QuickCommand& command, const CommandStep& step,
                                       TextEncoding encoding,
                                       const ChecksumSetting& sendAreaChecksum = {});
// The checksum the command's sends get.
[[nodiscard]] ChecksumSetting commandChecksum(const QuickCommand& command,
                                              const ChecksumSetting& sendAreaChecksum);

// What the command does in one line, for the list: its steps joined by arrows, or the first
// line of its script.
[[nodiscard]] QString describeCommand(const QuickCommand& command);
// A step in one line, for the list and for messages: "发送 AT", "等待 100 毫秒", ...
[[nodiscard]] QString describeStep(const CommandStep& step);
// The text on one line, each line break shown as ↵.
[[nodiscard]] QString oneLine(const QString& text);
