#pragma once

#include "core/send/file_pace.h"
#include "core/tick_failure_filter.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <functional>

// State the send side keeps beside the window's controls.
struct SendSide {
    // The send area's bytes while a file is loaded. Every change of the area leaves file mode,
    // so these are the bytes the area holds, and a file send takes one per tick from here
    // instead of converting the whole area again on every tick.
    QByteArray fileText;
    // Shows a serial failure that repeats on every tick of Timer2 only once.
    TickFailureFilter tickFailures;
    // How many positions a file send owes, and the clock it counts from (tests set their own).
    FilePace pace;
    std::function<qint64()> nowMs = [clock = steadyClock()] { return clock.elapsed(); };

  private:
    static QElapsedTimer steadyClock() {
        QElapsedTimer clock;
        clock.start();
        return clock;
    }
};
