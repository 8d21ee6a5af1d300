// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/line_send.h"

#include "serial/serial_port.h"
#include "session/session.h"

#include <algorithm>

// Sends lines through the session as the pacer releases them. start() loads the pacer, and step()
// writes what is due and arms a single-shot timer for the next deadline. The timer, or received
// text during a wait for an answer, calls step() again. The run ends when no deadline is left,
// when a write fails or through stop().
LineSend::LineSend(Session& session, QObject* parent) : Exchange(session, Reads::Text, parent) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &LineSend::step);
    connect(&session, &Session::wantedChanged, this, [this](bool wanted) {
        if (!wanted)
            stop();
    });
    connect(&session, &Session::failed, this, &LineSend::stop);
}

void LineSend::start(QList<LinePacer::Line> lines, const LinePacing& pacing) {
    m_pacer.start(std::move(lines), pacing, m_nowMs());
    // The answer to a line may come while its characters go out: heard from the first.
    listen(true);
    step();
}

void LineSend::stop() {
    // The session's signals also come when nothing runs; they must not raise progressed() then.
    if (!m_pacer.isRunning())
        return;
    m_timer.stop();
    m_pacer.stop();
    listen(false);
    emit progressed();
}

void LineSend::step() {
    // Read before take() can move the pacer on, so that a new line is noticed below.
    const qsizetype line = m_pacer.lineIndex();
    const QByteArray due = m_pacer.take(m_nowMs());
    if (!due.isEmpty()) {
        try {
            write(due);
        } catch (const SerialError& error) {
            m_pacer.stop();
            m_timer.stop();
            listen(false);
            emit failed(QString::fromUtf8(error.what()));
            emit progressed();
            return;
        }
    }
    if (const std::optional<qint64> deadline = m_pacer.deadline()) {
        // An overdue deadline fires at once; one over an hour away wakes early, finds nothing due
        // and is armed again.
        m_timer.start(int(std::clamp<qint64>(*deadline - m_nowMs(), 0, 3600 * 1000)));
        if (m_pacer.lineIndex() != line)
            emit progressed();
        return;
    }
    m_timer.stop();
    listen(false);
    if (m_pacer.state() == LinePacer::State::TimedOut)
        emit timedOut(m_pacer.timeoutMessage());
    else if (m_pacer.state() == LinePacer::State::Done)
        emit finished();
    emit progressed();
}

void LineSend::receiveText(QStringView text) {
    if (!m_pacer.isRunning())
        return;
    m_pacer.receive(text);
    // An answer ends the wait at once.
    if (m_pacer.awaitsAnswer())
        step();
}
