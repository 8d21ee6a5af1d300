// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/chunk_timing.h"

#include <QDateTime>
#include <utility>

ChunkTiming::ChunkTiming(Clock clock) : m_clock(std::move(clock)) {}

qint64 ChunkTiming::systemClock() {
    return QDateTime::currentMSecsSinceEpoch();
}

ChunkTiming::Arrival ChunkTiming::arrive(bool backlog) {
    const qint64 now = m_clock();
    const bool silence =
        m_frameGapMs > 0 && m_last >= 0 && !backlog && now - m_last >= m_frameGapMs;
    m_last = now;
    return {now, silence};
}
