// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/quick_send/command_runs.h"

#include "session/command_run.h"

CommandRuns::CommandRuns(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

CommandRuns::~CommandRuns() = default;

void CommandRuns::setClock(SteadyClock nowMs) {
    m_nowMs = std::move(nowMs);
    for (const auto& run : m_runs)
        run->setClock(m_nowMs);
}

std::unique_ptr<CommandRun> CommandRuns::makeRun() {
    auto run = std::make_unique<CommandRun>(m_session);
    run->setClock(m_nowMs);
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

int CommandRuns::rowOf(const CommandRun* run) const {
    for (int row = 0; row < int(m_runs.size()); ++row)
        if (m_runs[row].get() == run)
            return row;
    return -1;
}

void CommandRuns::insert(int row) {
    m_runs.insert(m_runs.begin() + row, makeRun());
}

void CommandRuns::move(int from, int to) {
    auto run = std::move(m_runs[from]);
    m_runs.erase(m_runs.begin() + from);
    m_runs.insert(m_runs.begin() + to, std::move(run));
}

// The run ends with its row: its timers and its demand go with it.
void CommandRuns::remove(int row) {
    m_runs.erase(m_runs.begin() + row);
}

bool CommandRuns::isRunning(int row) const {
    return m_runs.at(row)->isRunning();
}

void CommandRuns::start(int row, const QuickCommand& command,
                        const ChecksumSetting& sendAreaChecksum) {
    m_runs.at(row)->start(command, sendAreaChecksum);
}

void CommandRuns::stop(int row) {
    m_runs.at(row)->stop();
}

void CommandRuns::stopAll() {
    for (const auto& run : m_runs)
        run->stop();
}

QString CommandRuns::status(int row, const QuickCommand& command) const {
    const CommandRun& run = *m_runs.at(row);
    const SequenceRunner& runner = run.runner();
    const int period = command.repeatMs;
    if (runner.isRunning() && command.isSequence())
        return tr("第 %1 步: %2")
            .arg(runner.stepIndex() + 1)
            .arg(describeStep(runner.currentStep()));
    if (run.isRepeating())
        return tr("重复中, 每 %1 毫秒").arg(period);
    switch (runner.state()) {
    case SequenceRunner::State::TimedOut:
        return tr("超时, 已停止");
    case SequenceRunner::State::Failed:
        return tr("发送失败");
    case SequenceRunner::State::Done: {
        const QString done = tr("完成 %1").arg(run.doneAt().toString(QStringLiteral("HH:mm:ss")));
        return period ? tr("%1, 每 %2 毫秒").arg(done).arg(period) : done;
    }
    default:
        return period ? tr("每 %1 毫秒").arg(period) : QString();
    }
}
