// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/line_damage.h"

// Sends a stream through a seeded random line where each byte may first stall, then start or
// continue a burst; burst and stall state outlive a call, so cutting the stream into pieces
// changes nothing.
LineDamage::LineDamage(quint32 seed) : LineDamage(seed, Pattern{}) {}

LineDamage::LineDamage(quint32 seed, Pattern pattern) : m_random(seed), m_pattern(pattern) {}

qsizetype LineDamage::pass(QByteArrayView in, QByteArray& out) {
    for (qsizetype i = 0; i < in.size(); ++i) {
        // The stall comes before byte i is taken, so i bytes are done. The flag lets that byte
        // through without a second draw next time; with stallEvery 1 nothing would ever pass
        // otherwise.
        if (!m_stalled && m_pattern.stallEvery > 0 && m_random.bounded(m_pattern.stallEvery) == 0) {
            m_stalled = true;
            ++m_counts.stalls;
            return i;
        }
        m_stalled = false;
        ++m_counts.bytes;
        if (m_burstLeft == 0 && m_pattern.burstEvery > 0 &&
            m_random.bounded(m_pattern.burstEvery) == 0) {
            ++m_counts.bursts;
            // bounded() excludes its limit: 64 draws 0 to 63, giving 1 to 64.
            m_burstLeft = 1 + int(m_random.bounded(m_pattern.longestBurst));
            m_dropping = m_random.bounded(2) == 0;
        }
        if (m_burstLeft == 0) {
            out += in[i];
            continue;
        }
        --m_burstLeft;
        if (m_dropping) {
            ++m_counts.dropped;
        } else {
            out += char(in[i] ^ char(1 + m_random.bounded(255)));
            ++m_counts.flipped;
        }
    }
    return in.size();
}
