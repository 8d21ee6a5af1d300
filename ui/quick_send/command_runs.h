// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/checksum/checksum.h"
#include "core/quick_send/quick_command.h"
#include "core/steady_clock.h"

#include <QObject>
#include <memory>
#include <vector>

class CommandRun;
class ScriptHost;
class Session;

// The runs of the ready commands, one for each row of the list and in its order: each an
// exchange of the session (CommandRun), followed through its signals and told here by its
// row. Rows come and go with the list's. A script command runs on the window's script host,
// as a script file does; the row that started the script runs while the host does.
class CommandRuns : public QObject {
    Q_OBJECT
  public:
    CommandRuns(Session& session, ScriptHost& scripts, QObject* parent = nullptr);
    ~CommandRuns() override;

    // The steady clock the runs' waits are measured on; tests drive their own.
    void setClock(SteadyClock nowMs);

    void insert(int row);
    void move(int from, int to);
    void remove(int row);

    // Whether the command of the row runs now (a sequence under way, repeating, or its script).
    [[nodiscard]] bool isRunning(int row) const;
    // Whether a script runs, whichever started it: a script command cannot start then.
    [[nodiscard]] bool isScriptRunning() const;
    void start(int row, const QuickCommand& command, const ChecksumSetting& sendAreaChecksum);
    void stop(int row);
    void stopAll();
    // What the run of the row's command is doing, or how it last ended.
    [[nodiscard]] QString status(int row, const QuickCommand& command) const;

  signals:
    // The run of the row moved on: another step, a repeat, a stop or an end.
    void changed(int row);
    // Its wait for the answer ran out; the run ended.
    void timedOut(int row, const QString& message);
    // The port refused its bytes; a repeating command goes on.
    void failed(const QString& message);
    // A run went through all its steps.
    void done();
    // Bytes handed to the port, for the transmit counter.
    void bytesSent(qint64 count);

  private:
    [[nodiscard]] std::unique_ptr<CommandRun> makeRun();
    [[nodiscard]] int rowOf(const CommandRun* run) const;
    void onScriptRunningChanged(bool running);

    Session& m_session;
    ScriptHost& m_scripts;
    // The row whose script runs or ran last (by its run, which moves with the row), and how it
    // ended; none once another script started or the row went.
    const CommandRun* m_scriptRow = nullptr;
    QString m_scriptVerdict;
    SteadyClock m_nowMs = steadyClock();
    std::vector<std::unique_ptr<CommandRun>> m_runs;
};
