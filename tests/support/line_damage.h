// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QRandomGenerator>
#include <QtGlobal>

// What a bad line does to the bytes that cross it, drawn byte by byte from a seed, so that the
// same seed damages the same bytes of the same stream again and a failure can be replayed.
// Damage comes in bursts: a burst starts at a byte with a chance of one in burstEvery and
// takes 1 to longestBurst bytes, all flipped (each XORed with a random non-zero value) or all
// dropped. With the defaults, bursts of 32.5 bytes on average once in 3,200 bytes, that is
// about 1 % of the bytes, a third of 1 K blocks and a twentieth of 128-byte ones: spread
// evenly, 1 % of the bytes would hit nearly every 1 K block and no protocol could get through.
// Now and then (one byte in stallEvery) the line holds the bytes still to come for a moment.
// A pattern's 0 means never: Pattern{0, 0, 0, 0} is a clean line.
class LineDamage {
  public:
    struct Pattern {
        int burstEvery = 3200;
        int longestBurst = 64;
        int stallEvery = 4096;
        int stallMs = 50;
    };
    // What the line has done so far.
    struct Counts {
        qint64 bytes = 0;
        qint64 flipped = 0;
        qint64 dropped = 0;
        qint64 stalls = 0;
        qint64 bursts = 0;
    };

    explicit LineDamage(quint32 seed);
    LineDamage(quint32 seed, Pattern pattern);

    // Takes bytes from the front of in and appends what the line makes of them to out. Stops
    // where a stall begins: then gives how many bytes it took, fewer than in has, and the
    // caller passes the rest once stallMs has gone by.
    qsizetype pass(QByteArrayView in, QByteArray& out);

    [[nodiscard]] const Pattern& pattern() const { return m_pattern; }
    [[nodiscard]] const Counts& counts() const { return m_counts; }

  private:
    QRandomGenerator m_random;
    Pattern m_pattern;
    Counts m_counts;
    int m_burstLeft = 0;
    bool m_dropping = false;
    // The stall before the next byte has been drawn and served.
    bool m_stalled = false;
};
