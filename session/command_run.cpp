// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/command_run.h"

#include "session/session.h"

// Drives a SequenceRunner with the session's text, a deadline timer and a repeat timer. After the
// runner starts, polls or changes step, follow() reads its state, arms the next deadline, reports
// an end and sets whether the session's input is still needed. Losing the wanted port ends only
// the sequence, while a session failure ends the repeating too.
CommandRun::CommandRun(Session& session, QObject* parent)
    : Exchange(session, Reads::Text, parent),
      m_runner([this](const QByteArray& bytes) { write(bytes); }, [this] { return m_nowMs(); }) {
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    m_repeat.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        m_runner.poll();
        follow();
    });
    connect(&m_repeat, &QTimer::timeout, this, [this] {
        // A run still under way when the period comes round is not started again.
        if (!m_runner.isRunning() && this->session().wanted())
            runOnce();
    });
    connect(&session, &Session::wantedChanged, this, &CommandRun::onWantedChanged);
    connect(&session, &Session::failed, this, &CommandRun::stop);
}

void CommandRun::start(const QuickCommand& command, const ChecksumSetting& sendAreaChecksum) {
    // Without a wanted port nothing is started, not even the repeat timer, so the command does not
    // begin by itself later.
    if (!session().wanted())
        return;
    m_command = command;
    m_sendAreaChecksum = sendAreaChecksum;
    if (command.repeatMs > 0)
        m_repeat.start(command.repeatMs);
    runOnce();
}

void CommandRun::runOnce() {
    m_runner.start(m_command, session().textEncoding(), m_sendAreaChecksum);
    follow();
}

void CommandRun::follow() {
    switch (m_runner.state()) {
    case SequenceRunner::State::Running:
        // A deadline already past is clamped to 0, as a timer takes no negative interval: deadline
        // 1000 at time 1030 fires on the next turn of the event loop. Without a deadline the timer
        // is left alone.
        if (const std::optional<qint64> deadline = m_runner.deadline())
            m_deadline.start(int(std::max<qint64>(0, *deadline - m_nowMs())));
        break;
    case SequenceRunner::State::TimedOut:
        // A timeout ends the repeating as well; the Failed case below leaves m_repeat ticking, so
        // the next period tries again.
        m_repeat.stop();
        emit timedOut(m_runner.message());
        break;
    case SequenceRunner::State::Failed:
        emit failed(m_runner.message());
        break;
    case SequenceRunner::State::Done:
        m_doneAt = QDateTime::currentDateTime();
        break;
    case SequenceRunner::State::Idle:
    case SequenceRunner::State::Stopped:
        break;
    }
    // A sequence under way waits for the board's answer: the session hands on what arrives
    // even while the display is stopped and nothing else listens.
    listen(m_runner.isRunning());
    emit progressed();
}

void CommandRun::stop() {
    m_repeat.stop();
    m_deadline.stop();
    m_runner.stop();
    listen(false);
    emit progressed();
}

// A sequence under way can get no answer now.
void CommandRun::onWantedChanged(bool wanted) {
    // m_repeat is left running here; its handler checks wanted() on each tick, so sending resumes
    // once the port is wanted again.
    if (wanted || !m_runner.isRunning())
        return;
    m_deadline.stop();
    m_runner.stop();
    listen(false);
    emit progressed();
}

void CommandRun::receiveText(QStringView text) {
    if (!m_runner.isRunning())
        return;
    // follow() runs only when the text moved the sequence to another step or ended it. Text that
    // completes nothing neither rearms the deadline nor emits progressed().
    const qsizetype step = m_runner.stepIndex();
    m_runner.receive(text);
    if (m_runner.stepIndex() != step || !m_runner.isRunning())
        follow();
}
