// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tick_failure_filter.h"

bool TickFailureFilter::shouldShow(const QString& message) {
    if (m_shown == message)
        return false;
    m_shown = message;
    return true;
}
