// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/checksum/frame_checker.h"

#include "core/checksum/modbus_rtu.h"

void FrameChecker::setChecksum(const Checksum& checksum, bool turnedRound) {
    m_checksum = checksum;
    m_turnedRound = turnedRound;
    m_frame.clear();
    m_start = -1;
    m_tooLong = false;
    m_ended.clear();
    m_endedStart = -1;
}

void FrameChecker::setModbusReading(bool on) {
    m_modbus = on;
}

std::optional<FrameChecker::Verdict> FrameChecker::take(const ReceivedChunk& chunk) {
    if (!checking() || chunk.bytes.isEmpty())
        return std::nullopt;
    std::optional<Verdict> ended;
    if (chunk.arrival.startsFrame) {
        ended = finish();
    } else if (m_start < 0 && m_endedStart >= 0) {
        // No silence came after all: the frame goes on.
        --(m_endedHeld ? m_good : m_bad);
        m_frame = m_ended;
        m_start = m_endedStart;
        m_tooLong = m_endedTooLong;
    }
    m_endedStart = -1;
    m_ended.clear();
    if (m_start < 0)
        m_start = chunk.arrival.time;
    if (m_frame.size() + chunk.bytes.size() > kMaxFrameBytes) {
        m_tooLong = true;
        m_frame.clear();
    }
    if (!m_tooLong)
        m_frame.append(chunk.bytes);
    return ended;
}

std::optional<FrameChecker::Verdict> FrameChecker::finish() {
    if (m_start < 0)
        return std::nullopt;
    Verdict verdict{m_start, !m_tooLong && frameChecksumHolds(m_frame, m_checksum, m_turnedRound),
                    m_modbus && !m_tooLong ? ::modbusReading(m_frame) : QString()};
    ++(verdict.holds ? m_good : m_bad);
    m_ended.swap(m_frame);
    m_endedStart = m_start;
    m_endedTooLong = m_tooLong;
    m_endedHeld = verdict.holds;
    m_frame.clear();
    m_start = -1;
    m_tooLong = false;
    return verdict;
}

void FrameChecker::resetCounts() {
    m_good = 0;
    m_bad = 0;
}
