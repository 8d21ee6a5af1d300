// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/checksum/checksum.h"
#include "core/receive/received_chunk.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Checks received frames, divided by silence, as their chunks arrive: each frame's last bytes
// against the checksum of the bytes before them, and with Modbus RTU a short reading of it. A
// frame ends when the next one starts or when the silence after it is over (finish()), and is
// checked then. A frame that finish() ended goes on when the next chunk comes with no silence
// before it (the silence was looked at late): its verdict is taken back and given again, with
// the same start, when it really ends.
class FrameChecker {
  public:
    // Longer frames are not kept: one is bad without a look at its bytes.
    static constexpr qsizetype kMaxFrameBytes = 1024 * 1024;

    // The outcome of one frame: when its first byte arrived, whether its checksum holds, and
    // its reading (empty without Modbus RTU).
    struct Verdict {
        qint64 start = 0;
        bool holds = false;
        QString reading;

        friend bool operator==(const Verdict&, const Verdict&) = default;
    };

    // A change ends the frame under way unchecked.
    void setChecksum(const Checksum& checksum, bool turnedRound);
    void setModbusReading(bool on);
    [[nodiscard]] const Checksum& checksum() const { return m_checksum; }
    [[nodiscard]] bool turnedRound() const { return m_turnedRound; }
    [[nodiscard]] bool modbusReading() const { return m_modbus; }
    // Whether frames are checked at all: a checksum is chosen.
    [[nodiscard]] bool checking() const { return m_checksum.kind() != Checksum::Kind::None; }

    // A chunk was read; gives the verdict of the frame it ended, if it started a new one.
    [[nodiscard]] std::optional<Verdict> take(const ReceivedChunk& chunk);
    // The silence after the frame under way is over; gives its verdict, if there is one.
    [[nodiscard]] std::optional<Verdict> finish();
    [[nodiscard]] bool frameUnderWay() const { return m_start >= 0; }

    // Frames checked since the counts were last reset.
    [[nodiscard]] int good() const { return m_good; }
    [[nodiscard]] int bad() const { return m_bad; }
    void resetCounts();

  private:
    Checksum m_checksum;
    bool m_turnedRound = false;
    bool m_modbus = false;
    QByteArray m_frame;
    qint64 m_start = -1; // when the frame under way began; -1 when none is
    bool m_tooLong = false;
    // The frame finish() ended last, kept until the next chunk shows whether it goes on.
    QByteArray m_ended;
    qint64 m_endedStart = -1;
    bool m_endedTooLong = false;
    bool m_endedHeld = false;
    int m_good = 0;
    int m_bad = 0;
};
