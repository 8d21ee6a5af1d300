// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/checksum/checksum.h"
#include "core/quick_send/quick_command.h"
#include "core/quick_send/sequence_runner.h"
#include "core/steady_clock.h"
#include "session/exchange.h"

#include <QDateTime>
#include <QTimer>

// A ready command's run: its sequence runner, the timer of the wait under way and the timer
// that repeats the command. Both timers are precise: a 500 ms period is kept as the auto-send
// keeps its own. It reads what arrives as text while a sequence waits, and follows the port:
// nothing goes out while the port is not wanted open, a sequence under way ends when it is no
// longer wanted (a repeating command ticks on and sends nothing, as the auto-send does), and
// everything ends when the device goes away.
class CommandRun : public Exchange {
    Q_OBJECT
  public:
    explicit CommandRun(Session& session, QObject* parent = nullptr);

    // The steady clock the waits are measured on; tests drive their own.
    void setClock(SteadyClock nowMs) { m_nowMs = std::move(nowMs); }
    // Runs the command from its first step, and again every period when it repeats, until
    // stop(); the steps before the first wait go out before it returns. The command must be
    // one commandProblem() accepts.
    void start(const QuickCommand& command, const ChecksumSetting& sendAreaChecksum);
    // Ends the run and its repeating where they stand; nothing more is sent.
    void stop();

    // A sequence under way, or a command repeating.
    [[nodiscard]] bool isRunning() const { return m_runner.isRunning() || isRepeating(); }
    [[nodiscard]] bool isRepeating() const { return m_repeat.isActive(); }
    [[nodiscard]] const SequenceRunner& runner() const { return m_runner; }
    // When the last run went through all its steps; null before.
    [[nodiscard]] const QDateTime& doneAt() const { return m_doneAt; }

  signals:
    // The run moved on: another step, a repeat, a stop or an end.
    void progressed();
    // A wait for the answer ran out; the run and its repeating ended.
    void timedOut(const QString& message);
    // The port refused the bytes; a repeating command goes on.
    void failed(const QString& message);

  protected:
    void receiveText(QStringView text) override;

  private:
    void runOnce();
    // After the runner moved on: arms its deadline, reports how it ended.
    void follow();
    void onWantedChanged(bool wanted);

    SteadyClock m_nowMs = steadyClock();
    SequenceRunner m_runner;
    QTimer m_deadline;
    QTimer m_repeat;
    QuickCommand m_command;
    ChecksumSetting m_sendAreaChecksum;
    QDateTime m_doneAt;
};
