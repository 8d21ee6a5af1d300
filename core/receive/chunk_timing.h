// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <functional>

// When received bytes arrived, and where silence divides them into frames. Bytes are timed as
// they are read, a chunk at a time, by a clock that tests replace.
class ChunkTiming {
  public:
    // Milliseconds, or microseconds, since the epoch.
    using Clock = std::function<qint64()>;

    // A chunk's arrival: its time, whether it starts a frame (silence came before it), the time
    // to the microsecond and when the port was opened, also in microseconds.
    struct Arrival {
        qint64 time = 0;
        bool startsFrame = false;
        qint64 usecs = -1;
        qint64 openedUsecs = -1;
    };

    // Times from the system's clock, to the microsecond.
    ChunkTiming();
    // Times from a clock in milliseconds.
    explicit ChunkTiming(Clock msecs);
    [[nodiscard]] static ChunkTiming fromMicroseconds(Clock usecs);

    [[nodiscard]] static qint64 systemClock();
    [[nodiscard]] static qint64 systemMicroseconds();

    // The silence that ends a frame, in milliseconds; 0 turns frames off.
    void setFrameGapMs(int ms) { m_frameGapMs = ms; }
    [[nodiscard]] int frameGapMs() const { return m_frameGapMs; }

    // The port was opened now: the time since the open counts from here. Until the first open
    // it counts from the first chunk.
    void markOpened() { m_opened = m_usecs(); }

    // A chunk was read now. backlog: bytes were still waiting when the chunk before was read,
    // so no silence can lie between the two, however long the reads were apart.
    [[nodiscard]] Arrival arrive(bool backlog);

  private:
    Clock m_usecs;
    int m_frameGapMs = 0;
    qint64 m_last = -1;
    qint64 m_opened = -1;
};
