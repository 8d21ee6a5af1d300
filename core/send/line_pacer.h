// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_encoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <optional>

// How a text is sent line by line, for interpreters, bootloaders and modems that drop what
// comes too fast: a delay after each character and after each line, and before the next line
// either nothing more or an answer: a prompt (plain text or a regular expression) or the
// line's own echo (its text and a line break after it), within a timeout.
struct LinePacing {
    enum class Wait { Delay, Prompt, Echo };
    static constexpr int kMaxDelayMs = 1000;
    static constexpr int kMaxTimeoutMs = 60000;

    bool on = false;
    int charDelayMs = 0; // 0 to kMaxDelayMs
    int lineDelayMs = 0; // 0 to kMaxDelayMs
    Wait wait = Wait::Delay;
    QString prompt;
    bool promptIsRegex = false;
    int timeoutMs = 1000; // 1 to kMaxTimeoutMs

    // Why the pacing cannot be used, empty when it can: a delay or timeout out of range, an
    // empty prompt, or a regular expression that does not compile.
    [[nodiscard]] QString problem() const;

    friend bool operator==(const LinePacing&, const LinePacing&) = default;
};

// The rules of one run of a line-by-line send, with no timer and no port: what is due at a
// moment of a steady clock, when to look again, and whether the answer awaited has come. Text
// received since a line began to go out is searched for its answer, so that a prompt printed
// before the line is not taken for the answer to it.
class LinePacer {
  public:
    enum class State { Idle, Running, Done, TimedOut, Stopped };

    // A line to send: its bytes (the line ending included) and its text, which its echo shows.
    struct Line {
        QByteArray bytes;
        QString text;
    };

    // Starts with the first line at nowMs. The pacing must be one that problem() accepts.
    void start(QList<Line> lines, const LinePacing& pacing, qint64 nowMs);
    void stop();
    // The bytes due at nowMs, in order (empty when nothing is); the state moves on.
    [[nodiscard]] QByteArray take(qint64 nowMs);
    // Text received at nowMs.
    void receive(QStringView text);
    // When take() has something to do next, or the wait runs out; nullopt when not running.
    [[nodiscard]] std::optional<qint64> deadline() const;

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool isRunning() const { return m_state == State::Running; }
    // The line going out or awaiting its answer (0-based), and how many there are.
    [[nodiscard]] qsizetype lineIndex() const { return m_line; }
    [[nodiscard]] qsizetype lineCount() const { return m_lines.size(); }
    // Whether the run waits for an answer now (text received is wanted).
    [[nodiscard]] bool awaitsAnswer() const { return isRunning() && m_phase == Phase::Answer; }
    // The line that timed out, numbered from 1, with its text, for the message.
    [[nodiscard]] QString timeoutMessage() const;

  private:
    enum class Phase { Sending, Answer, LineDelay };
    [[nodiscard]] bool answered() const;
    void nextLine(qint64 nowMs);

    QList<Line> m_lines;
    LinePacing m_pacing;
    QRegularExpression m_expression;
    State m_state = State::Idle;
    Phase m_phase = Phase::Sending;
    qsizetype m_line = 0;
    qsizetype m_position = 0;
    qint64 m_due = 0;
    QString m_heard;
};

// The lines of a text to send line by line: each line in the encoding with the ending after
// it. A final line break ends the last line; an empty text gives none.
[[nodiscard]] QList<LinePacer::Line> pacedLines(const QString& text, TextEncoding encoding,
                                                QByteArrayView ending);
