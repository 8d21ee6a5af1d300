// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/com_port_codec.h"

#include <QList>
#include <QString>
#include <QStringList>

// The COM-port requests sent and not yet answered, each with its deadline: a reply with
// another value than asked is a refusal, and so is no reply within kAnswerMs. A quiet request
// (a modem line a server on a pseudo-terminal never answers) is only forgotten. Times are
// milliseconds from any fixed start.
class ComPortRequests {
  public:
    static constexpr qint64 kAnswerMs = 2000;

    // Records a request; one of the same kind still waiting is replaced. what names it in
    // refusals ("the baud rate 250000").
    void ask(ComPort::Command command, quint32 value, const QString& what, bool quiet,
             qint64 nowMs);
    // Takes the reply to its request; gives the refusal it means, empty when none.
    [[nodiscard]] QString answer(const ComPort::Reply& reply);
    // Forgets the requests whose time is up; gives the refusals of those not quiet.
    [[nodiscard]] QStringList expire(qint64 nowMs);
    // When the next deadline falls; -1 when nothing waits.
    [[nodiscard]] qint64 nextDeadline() const;
    void clear() { m_waiting.clear(); }

  private:
    struct Request {
        ComPort::Command command;
        ComPort::ControlGroup group;
        quint32 value;
        QString what;
        bool quiet;
        qint64 deadline;
    };
    static ComPort::ControlGroup groupOf(ComPort::Command command, quint32 value);

    QList<Request> m_waiting;
};
