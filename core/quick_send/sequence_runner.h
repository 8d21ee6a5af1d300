// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/quick_send/quick_command.h"
#include "core/steady_clock.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <functional>
#include <optional>

// Runs one ready command's steps in order. Send steps go out at once, one after the other;
// a wait ends at its deadline; a pattern wait ends as soon as the received text matches, or
// times out and ends the run with a message naming the step and what arrived instead. The
// runner keeps no timer: its owner calls poll() at deadline() and hands it received text.
class SequenceRunner {
  public:
    // Hands bytes to the port; throws (std::exception) when the port fails.
    using Sender = std::function<void(const QByteArray&)>;

    enum class State { Idle, Running, Done, TimedOut, Failed, Stopped };

    // The most received text a pattern wait looks back on; older text is dropped.
    static constexpr qsizetype kMaxReceived = 64 * 1024;

    SequenceRunner(Sender sender, SteadyClock clock);

    // Runs the command from its first step; the sends before the first wait go out before it
    // returns. The command must be one commandProblem() accepts.
    void start(const QuickCommand& command, TextEncoding encoding,
               const ChecksumSetting& sendAreaChecksum = {});
    // Text received from the port, in order. A pattern wait looks at the text received since
    // the last send step, less what an earlier pattern wait matched.
    void receive(QStringView text);
    // The clock has reached deadline(): a wait ends or a pattern wait times out.
    void poll();
    // Ends the run where it stands; nothing more is sent.
    void stop();

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool isRunning() const { return m_state == State::Running; }
    // The step running now, counted from 0.
    [[nodiscard]] qsizetype stepIndex() const { return m_step; }
    [[nodiscard]] const CommandStep& currentStep() const { return m_steps.at(m_step); }
    // When poll() must be called next, while a wait runs.
    [[nodiscard]] std::optional<qint64> deadline() const;
    // Why the run ended, after a time-out or a failure of the port.
    [[nodiscard]] const QString& message() const { return m_message; }

  private:
    // Takes steps from the current one until a wait holds the run or the steps are done.
    void advance();
    // Whether the current pattern wait matches the text received; the match and what came
    // before it are used up.
    bool consumeMatch();

    Sender m_sender;
    SteadyClock m_clock;
    State m_state = State::Idle;
    QList<CommandStep> m_steps;
    QList<QByteArray> m_bytes;               // each send step's bytes
    QList<QRegularExpression> m_expressions; // each regular-expression wait's, compiled once
    qsizetype m_step = 0;
    qint64 m_deadline = 0;
    QString m_received;
    QString m_message;
};
