// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// Received text with the local time of each line's first byte before it
// ("[12:34:56.789] line"), for a log file: the bytes are kept as received, a line feed ends a
// line (a CR before it stays where it was), and a line divided between reads is stamped once,
// with the time its first byte came.
class StampedLines {
  public:
    // The bytes that arrived at the time (milliseconds since the epoch), with the stamps of the
    // lines that start in them.
    [[nodiscard]] QByteArray take(QByteArrayView bytes, qint64 msecs);
    // Whether the next byte starts a line.
    [[nodiscard]] bool atLineStart() const { return m_atLineStart; }
    // The next byte starts a line (a new file begins with one).
    void restart() { m_atLineStart = true; }

  private:
    bool m_atLineStart = true;
};
