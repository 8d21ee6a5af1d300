// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/timer.h"

Timer::Timer(int intervalMs, bool enabled, QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &Timer::tick);
    if (enabled)
        timer_.start();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == timer_.isActive())
        return;
    if (enabled)
        timer_.start();
    else
        timer_.stop();
}

void Timer::setInterval(int ms) {
    if (ms != timer_.interval())
        timer_.setInterval(ms); // QTimer restarts an active timer on a new interval
}
