// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/line_limits.h"

#include "core/cp936.h"
#include "core/receive/receive_lines.h"

#include <QCoreApplication>

QByteArray hardLimitMessage(TextEncoding encoding) {
    // In the program's language at the time it is shown: a switch changes the next notice.
    const QString message =
        QCoreApplication::translate("LineLimits", "Velmora提醒您,数据太长,自动清空!");
    return encoding == TextEncoding::Gb ? toCp936(message) : encodeText(encoding, message);
}

void applyLineLimits(ReceiveLines& lines, bool autoClear) {
    if (autoClear && lines.count() > kAutoClearLines)
        lines.clear();
    if (lines.count() > kMaxLines) {
        lines.clear();
        lines.append(hardLimitMessage(lines.encoding()));
    }
}
