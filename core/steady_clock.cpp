// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/steady_clock.h"

#include <QElapsedTimer>

// The lambda copies the started timer, so copies of the clock share one zero.
SteadyClock steadyClock() {
    QElapsedTimer clock;
    clock.start();
    return [clock] { return clock.elapsed(); };
}
