// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/line_breaks.h"

QByteArray withCrLfLineBreaks(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 8 + 2);
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char b = bytes[i];
        if (b == '\r') {
            out.append("\r\n", 2);
            if (i + 1 < n && bytes[i + 1] == '\n')
                ++i;
        } else if (b == '\n') {
            out.append("\r\n", 2);
        } else {
            out.append(b);
        }
    }
    return out;
}
