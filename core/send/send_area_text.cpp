// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/send_area_text.h"

#include "core/send/line_breaks.h"

QByteArray sendAreaBytes(const QString& shownText, TextEncoding encoding) {
    return withCrLfLineBreaks(encodeText(encoding, shownText));
}

QString shownSendAreaText(const QByteArray& bytes, TextEncoding encoding) {
    QString text = decodeText(encoding, bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}
