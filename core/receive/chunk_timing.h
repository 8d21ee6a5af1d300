// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <functional>

// When received bytes arrived, and where silence divides them into frames. Bytes are timed as
// they are read, a chunk at a time, by a clock that tests replace.
class ChunkTiming {
  public:
    // Milliseconds since the epoch.
    using Clock = std::function<qint64()>;

    // A chunk's arrival: its time, and whether it starts a frame (silence came before it).
    struct Arrival {
        qint64 time = 0;
        bool startsFrame = false;
    };

    explicit ChunkTiming(Clock clock = systemClock);

    [[nodiscard]] static qint64 systemClock();

    // The silence that ends a frame, in milliseconds; 0 turns frames off.
    void setFrameGapMs(int ms) { m_frameGapMs = ms; }
    [[nodiscard]] int frameGapMs() const { return m_frameGapMs; }

    // A chunk was read now. backlog: bytes were still waiting when the chunk before was read,
    // so no silence can lie between the two, however long the reads were apart.
    [[nodiscard]] Arrival arrive(bool backlog);

  private:
    Clock m_clock;
    int m_frameGapMs = 0;
    qint64 m_last = -1;
};
