// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/quick_send/command_runs.h"

#include "session/command_run.h"
#include "ui/script/script_host.h"

// Keeps one CommandRun for each row, in row order, and starts, stops and describes what the rows
// do. Step commands run in the row's own CommandRun, while scripts go to the shared ScriptHost,
// with m_scriptRow marking the row that started the last one and m_scriptVerdict holding how it
// ended. Runs are known by pointer and turned into a row number only when a signal goes out.
// Callers pass the command along with the row, so insert, move and remove must follow every change
// in their own list.
CommandRuns::CommandRuns(Session& session, ScriptHost& scripts, QObject* parent)
    : QObject(parent), m_session(session), m_scripts(scripts) {
    connect(&m_scripts, &ScriptHost::runningChanged, this, &CommandRuns::onScriptRunningChanged);
    connect(&m_scripts, &ScriptHost::finished, this, [this](const QString& verdict) {
        m_scriptVerdict = verdict;
        if (m_scriptRow)
            emit changed(rowOf(m_scriptRow));
    });
}

// Deleting the runs needs the full CommandRun type, which this file includes.
CommandRuns::~CommandRuns() = default;

void CommandRuns::setClock(SteadyClock nowMs) {
    // Kept for runs made later as well; makeRun hands it on.
    m_nowMs = std::move(nowMs);
    for (const auto& run : m_runs)
        run->setClock(m_nowMs);
}

std::unique_ptr<CommandRun> CommandRuns::makeRun() {
    auto run = std::make_unique<CommandRun>(m_session);
    run->setClock(m_nowMs);
    // The handlers remember the run, not its row, since rows move. The pointer cannot outlast its
    // use: the connections end when the run is destroyed.
    const CommandRun* followed = run.get();
    connect(
        run.get(), &CommandRun::progressed, this,
        [this, followed] {
            if (followed->runner().state() == SequenceRunner::State::Done)
                emit done();
            emit changed(rowOf(followed));
        });
    connect(run.get(), &CommandRun::timedOut, this,
            [this, followed](const QString& message) { emit timedOut(rowOf(followed), message); });
    connect(run.get(), &CommandRun::failed, this, &CommandRuns::failed);
    connect(run.get(), &CommandRun::bytesSent, this, &CommandRuns::bytesSent);
    return run;
}

// Gives -1 for a run that is not in the list.
int CommandRuns::rowOf(const CommandRun* run) const {
    for (int row = 0; row < int(m_runs.size()); ++row)
        if (m_runs[row].get() == run)
            return row;
    return -1;
}

void CommandRuns::insert(int row) {
    m_runs.insert(m_runs.begin() + row, makeRun());
}

// The target is counted after the row is taken out: with A B C D, move(0, 2) gives B C A D. The
// run itself stays where it is in memory, so m_scriptRow remains valid.
void CommandRuns::move(int from, int to) {
    auto run = std::move(m_runs[from]);
    m_runs.erase(m_runs.begin() + from);
    m_runs.insert(m_runs.begin() + to, std::move(run));
}

// The run ends with its row: its timers and its demand go with it, and its script.
void CommandRuns::remove(int row) {
    // stop() recognises the script's row by m_scriptRow, so the pointer is cleared after it, and
    // before the erase that would leave it dangling.
    if (m_runs.at(row).get() == m_scriptRow) {
        stop(row);
        m_scriptRow = nullptr;
    }
    m_runs.erase(m_runs.begin() + row);
}

// Another script started (from the send menus, or by another row): the row that ran the last
// one no longer shows how it ended.
void CommandRuns::onScriptRunningChanged(bool running) {
    if (!running || !m_scriptRow)
        return;
    // Cleared before the signal, so a receiver that asks for status() already gets none for the
    // old row.
    const int row = rowOf(std::exchange(m_scriptRow, nullptr));
    emit changed(row);
}

bool CommandRuns::isRunning(int row) const {
    const CommandRun* run = m_runs.at(row).get();
    return run->isRunning() || (run == m_scriptRow && m_scripts.isRunning());
}

bool CommandRuns::isScriptRunning() const {
    return m_scripts.isRunning();
}

// A script command starts only while no script runs: the caller says why it does not.
void CommandRuns::start(int row, const QuickCommand& command,
                        const ChecksumSetting& sendAreaChecksum) {
    if (!command.isScript()) {
        m_runs.at(row)->start(command, sendAreaChecksum);
        return;
    }
    if (m_scripts.isRunning())
        return;
    m_scripts.runSource(command.script.toUtf8(), command.name);
    // Set only after runSource: a runningChanged(true) raised during that call then clears the
    // previous row's mark and not this one.
    m_scriptRow = m_runs.at(row).get();
    m_scriptVerdict.clear();
    emit changed(row);
}

void CommandRuns::stop(int row) {
    m_runs.at(row)->stop();
    // A script started elsewhere is left running, also by stopAll.
    if (m_runs.at(row).get() == m_scriptRow && m_scripts.isRunning())
        m_scripts.stop();
}

void CommandRuns::stopAll() {
    for (int row = 0; row < int(m_runs.size()); ++row)
        stop(row);
}

QString CommandRuns::status(int row, const QuickCommand& command) const {
    const CommandRun& run = *m_runs.at(row);
    if (command.isScript()) {
        if (&run != m_scriptRow)
            return {};
        return m_scripts.isRunning() ? tr("脚本运行中") : m_scriptVerdict;
    }
    const SequenceRunner& runner = run.runner();
    const int period = command.repeatMs;
    // The step in progress comes before the repeat text; step index 0 is shown as step 1.
    if (runner.isRunning() && command.isSequence())
        return tr("第 %1 步: %2")
            .arg(runner.stepIndex() + 1)
            .arg(describeStep(runner.currentStep()));
    // Tested before the last result, so a repeating command shows its period between passes and
    // not how the last pass ended.
    if (run.isRepeating())
        return tr("重复中, 每 %1 毫秒").arg(period);
    switch (runner.state()) {
    case SequenceRunner::State::TimedOut:
        return tr("超时, 已停止");
    case SequenceRunner::State::Failed:
        return tr("发送失败");
    case SequenceRunner::State::Done: {
        const QString done = tr("完成 %1").arg(run.doneAt().toString(QStringLiteral("HH:mm:ss")));
        // With a period of 500 the text reads "完成 14:05:09, 每 500 毫秒"; with 0 the time stands
        // alone.
        return period ? tr("%1, 每 %2 毫秒").arg(done).arg(period) : done;
    }
    default:
        return period ? tr("每 %1 毫秒").arg(period) : QString();
    }
}
