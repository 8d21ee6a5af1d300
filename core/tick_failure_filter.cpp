// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tick_failure_filter.h"

bool TickFailureFilter::shouldShow(const QString& message) {
    if (shown_ == message) {
        return false;
    }
    shown_ = message;
    return true;
}
