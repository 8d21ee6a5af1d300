// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/file_sender.h"

void FileSender::load(const QByteArray& bytes) {
    m_bytes = bytes;
    m_state = State::Loaded;
}

void FileSender::start(qint64 nowMs, int periodMs) {
    begin(nowMs, periodMs, m_bytes, true);
}

void FileSender::startAs(qint64 nowMs, int periodMs, const QByteArray& outgoing) {
    begin(nowMs, periodMs, outgoing, false);
}

void FileSender::begin(qint64 nowMs, int periodMs, const QByteArray& outgoing,
                       bool passesOverLineBreaks) {
    if (m_state != State::Loaded)
        return;
    m_outgoing = outgoing;
    m_passesOverLineBreaks = passesOverLineBreaks;
    m_pace.restart(nowMs, periodMs);
    m_state = State::Sending;
}

void FileSender::stop() {
    if (m_state == State::Sending)
        m_state = State::Loaded;
}

void FileSender::cancel() {
    m_bytes.clear();
    m_outgoing.clear();
    m_state = State::Idle;
}

qint64 FileSender::owed(qint64 nowMs) const {
    return m_state == State::Sending ? m_pace.owed(nowMs) : 0;
}

FileProgress FileSender::progress() const {
    const qint64 total = m_outgoing.size();
    // A position kept from a longer file lies past the end of this one: the next step ends it.
    const qint64 taken = qMin(m_position - 1, total);
    return {taken, total, (total - taken) * m_pace.periodMs()};
}

FileSender::Step FileSender::takeStep() {
    Q_ASSERT(m_state == State::Sending);
    // Taken from the pace before the byte is looked at: a byte whose send fails is not owed
    // again.
    m_pace.take();
    if (m_position > m_outgoing.size()) {
        m_position = 1;
        m_state = State::Loaded;
        return {Step::Kind::End, 0};
    }
    const char byte = m_outgoing[m_position - 1];
    ++m_position; // moves on before the byte is sent: a byte that fails is not taken again
    if (m_passesOverLineBreaks && (byte == '\r' || byte == '\n'))
        return {Step::Kind::Skip, byte};
    return {Step::Kind::Send, byte};
}
