// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/chunk_timing.h"

#include <QDateTime>
#include <chrono>
#include <utility>

// Stamps each chunk of received bytes from one microsecond clock, a millisecond clock being scaled
// up to it, and compares whole milliseconds with the chunk before to find the silence that divides
// frames.
ChunkTiming::ChunkTiming() : m_usecs(systemMicroseconds) {}

ChunkTiming::ChunkTiming(Clock msecs)
    : m_usecs([msecs = std::move(msecs)] { return msecs() * 1000; }) {}

ChunkTiming ChunkTiming::fromMicroseconds(Clock usecs) {
    ChunkTiming timing;
    timing.m_usecs = std::move(usecs);
    return timing;
}

qint64 ChunkTiming::systemClock() {
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 ChunkTiming::systemMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

ChunkTiming::Arrival ChunkTiming::arrive(bool backlog) {
    const qint64 usecs = m_usecs();
    const qint64 now = usecs / 1000;
    // With a gap of 5 and no backlog, reads at 100 and 105 ms make the second start a frame;
    // m_last is -1 before the first.
    const bool silence =
        m_frameGapMs > 0 && m_last >= 0 && !backlog && now - m_last >= m_frameGapMs;
    m_last = now;
    if (m_opened < 0)
        m_opened = usecs;
    return {now, silence, usecs, m_opened};
}
