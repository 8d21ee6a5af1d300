// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/timer.h"

Timer::Timer(int intervalMs, bool enabled, QObject* parent) : QObject(parent) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &Timer::tick);
    if (enabled)
        m_timer.start();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == m_timer.isActive())
        return;
    if (enabled)
        m_timer.start();
    else
        m_timer.stop();
}

void Timer::setInterval(int ms) {
    if (ms != m_timer.interval())
        m_timer.setInterval(ms); // QTimer restarts an active timer on a new interval
}
