// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// Keeps a serial failure that repeats on every tick of a timer (the receive pump, auto-send,
// file send) from flooding the user with boxes: a failure is shown the first time, and again
// only once a different one was shown or the filter was told that the port works again.
class TickFailureFilter {
  public:
    // True when this failure is to be shown; it is then remembered as the one shown.
    [[nodiscard]] bool shouldShow(const QString& message);
    // Forgets the failure shown, so the next failure is shown whatever it is.
    void forget() { shown_.reset(); }

  private:
    std::optional<QString> shown_;
};
