// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/counters.h"

// Builds the caption of a counter and steps the receive counter with its wrap.
QString counterLabel(const char* prefix, qint64 count) {
    return QLatin1String(prefix) + QString::number(count);
}

uint32_t nextRxCount(uint32_t count) {
    return count + 1 > 9999999 ? 0 : count + 1;
}
