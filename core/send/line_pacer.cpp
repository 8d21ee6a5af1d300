// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/line_pacer.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// What is kept of the text heard since a line began: enough for any answer.
constexpr qsizetype kHeardLimit = 64 * 1024;

} // namespace

QString LinePacing::problem() const {
    if (charDelayMs < 0 || charDelayMs > kMaxDelayMs || lineDelayMs < 0 ||
        lineDelayMs > kMaxDelayMs)
        return QCoreApplication::translate("LinePacing", "延时应在 0 至 1000 毫秒之间");
    // With a plain delay the timeout and prompt go unused, so bad values left in them do not block
    // the send.
    if (wait == Wait::Delay)
        return QString();
    if (timeoutMs < 1 || timeoutMs > kMaxTimeoutMs)
        return QCoreApplication::translate("LinePacing", "超时应在 1 至 60000 毫秒之间");
    // An empty prompt is contained in any text, so each line would count as answered at once.
    if (wait == Wait::Prompt && prompt.isEmpty())
        return QCoreApplication::translate("LinePacing", "请填写要等待的提示符");
    if (wait == Wait::Prompt && promptIsRegex) {
        const QRegularExpression expression(prompt);
        if (!expression.isValid())
            return QCoreApplication::translate("LinePacing", "正则表达式有误: %1")
                .arg(expression.errorString());
    }
    return QString();
}

// Replaces any earlier run. The state is set before nextLine(), which only ends a run that is
// running; the index starts at -1 because nextLine() raises it to 0.
void LinePacer::start(QList<Line> lines, const LinePacing& pacing, qint64 nowMs) {
    m_lines = std::move(lines);
    m_pacing = pacing;
    m_expression = QRegularExpression(pacing.promptIsRegex ? pacing.prompt : QString());
    m_state = m_lines.isEmpty() ? State::Done : State::Running;
    m_line = -1;
    nextLine(nowMs);
}

void LinePacer::stop() {
    // A run that is done or timed out keeps that state.
    if (isRunning())
        m_state = State::Stopped;
}

void LinePacer::nextLine(qint64 nowMs) {
    ++m_line;
    m_position = 0;
    m_phase = Phase::Sending;
    m_due = nowMs;
    // Forgets what was heard before this line's first byte goes out, so an old prompt cannot
    // answer it.
    m_heard.clear();
    if (m_line >= m_lines.size() && isRunning())
        m_state = State::Done;
}

// Runs through the phases until one has to wait, so with no delays and no answer to await a single
// call returns all lines. With 10 ms per character and 50 ms per line, "AB" started at 0 sends A
// at 0 and B at 10, leaves Sending at 20 and reaches the next line at 70, if called on time.
QByteArray LinePacer::take(qint64 nowMs) {
    QByteArray out;
    while (isRunning()) {
        const Line& line = m_lines[m_line];
        switch (m_phase) {
        case Phase::Sending:
            if (nowMs < m_due)
                return out;
            if (m_pacing.charDelayMs == 0) {
                out += line.bytes.sliced(m_position);
                m_position = line.bytes.size();
            } else if (m_position < line.bytes.size()) {
                out += line.bytes[m_position++];
                // Counted from this call, not from the former due time: a late call sends one
                // character and does not catch up in a burst.
                m_due = nowMs + m_pacing.charDelayMs;
                continue;
            }
            // Every character is out (and the delay after the last has passed).
            if (m_pacing.wait == LinePacing::Wait::Delay) {
                m_phase = Phase::LineDelay;
                m_due = nowMs + m_pacing.lineDelayMs;
            } else {
                m_phase = Phase::Answer;
                m_due = nowMs + m_pacing.timeoutMs;
            }
            break;
        case Phase::Answer:
            // Tested before the timeout, so an answer already received wins even when this call
            // comes late.
            if (answered()) {
                m_phase = Phase::LineDelay;
                m_due = nowMs + m_pacing.lineDelayMs;
                break;
            }
            if (nowMs >= m_due)
                m_state = State::TimedOut;
            return out;
        case Phase::LineDelay:
            if (nowMs < m_due)
                return out;
            nextLine(nowMs);
            break;
        }
    }
    return out;
}

// Only stores the text; the run moves on at the next take().
void LinePacer::receive(QStringView text) {
    if (!isRunning())
        return;
    m_heard += text;
    // Drops the oldest text, since the answer is expected at the end.
    if (m_heard.size() > kHeardLimit)
        m_heard.remove(0, m_heard.size() - kHeardLimit);
}

bool LinePacer::answered() const {
    switch (m_pacing.wait) {
    case LinePacing::Wait::Delay:
        return true;
    case LinePacing::Wait::Echo: {
        // The line's text and the line break after it: the whole line has come back.
        const QString& text = m_lines[m_line].text;
        // A match without a line break after it does not end the search: for "AT" in
        // "AT+X\r\nAT\r" the match at 0 is followed by '+', the one at 6 by CR.
        for (qsizetype at = m_heard.indexOf(text); at >= 0; at = m_heard.indexOf(text, at + 1)) {
            const qsizetype end = at + text.size();
            if (end < m_heard.size() && (m_heard[end] == u'\r' || m_heard[end] == u'\n'))
                return true;
        }
        return false;
    }
    case LinePacing::Wait::Prompt:
        break;
    }
    return m_pacing.promptIsRegex ? m_expression.match(m_heard).hasMatch()
                                  : m_heard.contains(m_pacing.prompt);
}

// While an answer is awaited this is the timeout, and received text does not bring it forward.
std::optional<qint64> LinePacer::deadline() const {
    if (!isRunning())
        return std::nullopt;
    return m_due;
}

QString LinePacer::timeoutMessage() const {
    // After a completed run the index equals the line count, so there is no line to name.
    if (m_line < 0 || m_line >= m_lines.size())
        return QString();
    const QString& text = m_lines[m_line].text;
    const QString shown = text.size() > 60 ? text.left(59) + u'…' : text;
    return QCoreApplication::translate("LinePacer", "第 %1 行 \"%2\" 发出后 %3 毫秒内没有等到%4, "
                                                    "已停止逐行发送")
        .arg(m_line + 1)
        .arg(shown)
        .arg(m_pacing.timeoutMs)
        .arg(m_pacing.wait == LinePacing::Wait::Echo
                 ? QCoreApplication::translate("LinePacer", "回显")
                 : QCoreApplication::translate("LinePacer", "提示符 \"%1\"").arg(m_pacing.prompt));
}

QList<LinePacer::Line> pacedLines(const QString& text, TextEncoding encoding,
                                  QByteArrayView ending) {
    // CR LF stands first in the pattern, so a pair is not split as two breaks.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList texts = text.split(lineBreak);
    // Splitting "A\n" leaves an empty text at the end, and so does splitting an empty text. Only
    // one is removed: "A\n\n" keeps its blank second line.
    if (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    QList<LinePacer::Line> lines;
    for (const QString& line : texts)
        lines.append({encodeText(encoding, line) + ending.toByteArray(), line});
    return lines;
}
