// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The pace of a file send: one position per period, counted from a clock rather than from
// the timer's ticks, which come late and fewer than asked (a 1 ms timer ticks about 850
// times a second). A late tick takes the positions owed, never more than the periods that
// have passed since the send (re)started.
class FilePace {
  public:
    // Counts from now at this period: nothing is owed yet.
    void restart(qint64 nowMs, int periodMs) {
        m_startMs = nowMs;
        m_periodMs = periodMs > 0 ? periodMs : 1;
        m_taken = 0;
    }
    // Positions owed at nowMs.
    [[nodiscard]] qint64 owed(qint64 nowMs) const {
        return qMax<qint64>(0, (nowMs - m_startMs) / m_periodMs - m_taken);
    }
    void take() { ++m_taken; }
    [[nodiscard]] int periodMs() const { return m_periodMs; }

  private:
    qint64 m_startMs = 0;
    int m_periodMs = 1;
    qint64 m_taken = 0;
};
