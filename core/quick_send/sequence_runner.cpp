// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/quick_send/sequence_runner.h"

#include <QCoreApplication>
#include <exception>

namespace {

// The most of the received text a time-out message quotes: its end, where the answer is.
constexpr qsizetype kQuotedLength = 200;

// Puts received text into a message on one line. Empty text gets words of its own, as a bare pair
// of quotes would be easy to miss.
QString quoted(const QString& received) {
    if (received.isEmpty())
        return QCoreApplication::translate("SequenceRunner", "(什么也没有收到)");
    // Of 250 characters the last 200 are kept, with "…" in front to show the cut.
    const QString tail = received.size() > kQuotedLength
                             ? QStringLiteral("…") + received.right(kQuotedLength)
                             : received;
    return QStringLiteral("\"%1\"").arg(oneLine(tail));
}

} // namespace

SequenceRunner::SequenceRunner(Sender sender, SteadyClock clock)
    : m_sender(std::move(sender)), m_clock(std::move(clock)) {}

void SequenceRunner::start(const QuickCommand& command, TextEncoding encoding,
                           const ChecksumSetting& sendAreaChecksum) {
    // A copy, so the run does not depend on the caller's command staying unchanged.
    m_steps = command.steps;
    m_bytes.clear();
    m_expressions.clear();
    // Both lists get one entry for each step, empty where the kind has no use for it, so that
    // m_step indexes all three lists alike.
    for (const CommandStep& step : m_steps) {
        m_bytes.append(step.kind == CommandStep::Kind::Send
                           ? sendStepBytes(command, step, encoding, sendAreaChecksum)
                           : QByteArray());
        m_expressions.append(step.kind == CommandStep::Kind::WaitFor && step.regex
                                 ? QRegularExpression(step.text)
                                 : QRegularExpression());
    }
    m_step = 0;
    m_received.clear();
    m_message.clear();
    m_state = State::Running;
    advance();
}

// Runs steps until one has to wait; receive() and poll() call it again once that step is over. The
// state is tested on every round because the sender may call stop() from inside a send.
void SequenceRunner::advance() {
    while (m_state == State::Running) {
        if (m_step >= m_steps.size()) {
            m_state = State::Done;
            return;
        }
        const CommandStep& step = m_steps.at(m_step);
        switch (step.kind) {
        case CommandStep::Kind::Send:
            // What arrives from now on answers this send.
            m_received.clear();
            try {
                // Text that arrives while the sender is still running is kept, since the buffer
                // was cleared before the call.
                m_sender(m_bytes.at(m_step));
            } catch (const std::exception& e) {
                // A port that went away may have stopped the run from inside the send already.
                if (m_state == State::Running) {
                    m_state = State::Failed;
                    m_message = QString::fromUtf8(e.what());
                }
                return;
            }
            ++m_step;
            break;
        case CommandStep::Kind::Wait:
            m_deadline = m_clock() + step.ms;
            return;
        case CommandStep::Kind::WaitFor:
            // The match is tried at once, because the answer may have arrived during an earlier
            // step.
            if (m_deadline = m_clock() + step.ms; !consumeMatch())
                return;
            ++m_step;
            break;
        }
    }
}

bool SequenceRunner::consumeMatch() {
    const CommandStep& step = m_steps.at(m_step);
    qsizetype end = -1;
    if (step.regex) {
        const QRegularExpressionMatch match = m_expressions.at(m_step).match(m_received);
        if (match.hasMatch())
            end = match.capturedEnd();
    } else if (const qsizetype at = m_received.indexOf(step.text); at >= 0) {
        end = at + step.text.size();
    }
    if (end < 0)
        return false;
    // Goes up to the end of the match, so the next WaitFor sees only what followed: "OK\r\nREADY"
    // leaves "\r\nREADY" after waiting for "OK".
    m_received.remove(0, end);
    return true;
}

void SequenceRunner::receive(QStringView text) {
    if (m_state != State::Running)
        return;
    m_received.append(text);
    // The oldest text goes first, as the answer is expected at the end.
    if (m_received.size() > kMaxReceived)
        m_received.remove(0, m_received.size() - kMaxReceived);
    // During a Wait the text is only gathered, for a later WaitFor to find.
    if (m_steps.at(m_step).kind == CommandStep::Kind::WaitFor && consumeMatch()) {
        ++m_step;
        advance();
    }
}

void SequenceRunner::poll() {
    if (m_state != State::Running || m_clock() < m_deadline)
        return;
    const CommandStep& step = m_steps.at(m_step);
    if (step.kind == CommandStep::Kind::Wait) {
        ++m_step;
        advance();
        return;
    }
    m_state = State::TimedOut;
    // The two texts are filled in by one arg() call, so a "%3" within the step's text is not
    // replaced.
    m_message = QCoreApplication::translate("SequenceRunner", "第 %1 步 (%2) 超时, 收到的是: %3")
                    .arg(m_step + 1)
                    .arg(describeStep(step), quoted(m_received));
}

void SequenceRunner::stop() {
    // A run that has already ended keeps its own outcome and message.
    if (m_state == State::Running)
        m_state = State::Stopped;
}

std::optional<qint64> SequenceRunner::deadline() const {
    // During a send m_deadline is left over from an earlier step, so none is given.
    if (m_state != State::Running || m_steps.at(m_step).kind == CommandStep::Kind::Send)
        return std::nullopt;
    return m_deadline;
}
