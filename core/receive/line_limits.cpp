// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/line_limits.h"

#include "core/cp936.h"
#include "core/receive/receive_lines.h"

// Bounds the number of displayed lines: past a limit applyLineLimits empties them, and past the
// hard one it appends this message.
QByteArray hardLimitMessage(TextEncoding encoding) {
    static const QString message = QStringLiteral("Velmora提醒您,数据太长,自动清空!");
    static const QByteArray gb = toCp936(message);
    return encoding == TextEncoding::Gb ? gb : encodeText(encoding, message);
}

void applyLineLimits(ReceiveLines& lines, bool autoClear) {
    if (autoClear && lines.count() > kAutoClearLines) {
        lines.clear();
    }
    // Counts afresh after the first check, so with auto-clear on the message is not shown.
    if (lines.count() > kMaxLines) {
        lines.clear();
        lines.append(hardLimitMessage(lines.encoding()));
    }
}
