// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/com_port_requests.h"

#include <algorithm>

using ComPort::Command;
using ComPort::ControlGroup;

// SET-CONTROL alone carries flow control, break, DTR and RTS, so its requests are told apart by
// the group of their value too: DtrOn (8) and RtsOn (11) can wait side by side.
ControlGroup ComPortRequests::groupOf(Command command, quint32 value) {
    return command == Command::SetControl ? ComPort::controlGroup(quint8(value))
                                          : ControlGroup::Other;
}

void ComPortRequests::ask(Command command, quint32 value, const QString& what, bool quiet,
                          qint64 nowMs) {
    // Appended after the older one of its kind is removed, so at most one request per command and
    // group waits and answer() cannot find two.
    const ControlGroup group = groupOf(command, value);
    m_waiting.removeIf([&](const Request& r) { return r.command == command && r.group == group; });
    m_waiting.append({command, group, value, what, quiet, nowMs + kAnswerMs});
}

QString ComPortRequests::answer(const ComPort::Reply& reply) {
    const ControlGroup group = groupOf(reply.command, reply.value);
    const auto found = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Request& r) {
        return r.command == reply.command && r.group == group;
    });
    if (found == m_waiting.end())
        return QString();
    // Copied out, since erasing the entry ends the life of what found points to.
    const Request request = *found;
    m_waiting.erase(found);
    if (request.quiet || reply.value == request.value)
        return QString();
    // The reply carries the rate in use, so the text can name both: 250000 asked and 230400
    // answered gives "230400 instead of 250000".
    if (reply.command == Command::SetBaudRate)
        return QStringLiteral("the server set the baud rate %1 instead of %2")
            .arg(reply.value)
            .arg(request.value);
    return QStringLiteral("the server refused %1").arg(request.what);
}

QStringList ComPortRequests::expire(qint64 nowMs) {
    QStringList refusals;
    m_waiting.removeIf([&](const Request& r) {
        // A deadline equal to nowMs counts as passed: a request made at 500 is kept at 2499 and
        // forgotten at 2500.
        if (r.deadline > nowMs)
            return false;
        if (!r.quiet)
            refusals << QStringLiteral("the server did not answer %1 within %2 s")
                            .arg(r.what)
                            .arg(kAnswerMs / 1000);
        return true;
    });
    return refusals;
}

qint64 ComPortRequests::nextDeadline() const {
    qint64 next = -1;
    for (const Request& r : m_waiting)
        if (next < 0 || r.deadline < next)
            next = r.deadline;
    return next;
}
