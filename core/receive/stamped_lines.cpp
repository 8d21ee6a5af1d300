// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/stamped_lines.h"

#include "core/receive/timestamp.h"

// Copies the bytes line by line with a stamp before each line start; m_atLineStart carries over
// between calls, so a line continued from the last chunk gets none.
QByteArray StampedLines::take(QByteArrayView bytes, qint64 msecs) {
    QByteArray out;
    if (bytes.isEmpty())
        return out;
    const QByteArray stamp = timestampPrefix(msecs);
    // Room for one stamp per 32 bytes; shorter lines only make the array grow.
    out.reserve(bytes.size() + stamp.size() * (1 + bytes.size() / 32));
    qsizetype from = 0;
    while (from < bytes.size()) {
        if (m_atLineStart)
            out += stamp;
        const qsizetype end = bytes.sliced(from).indexOf('\n');
        const qsizetype to = end < 0 ? bytes.size() : from + end + 1;
        out += bytes.sliced(from, to - from);
        m_atLineStart = end >= 0;
        from = to;
    }
    return out;
}
