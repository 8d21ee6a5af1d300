#include "core/send/send_area_text.h"

#include "core/cp936.h"
#include "core/send/line_breaks.h"

QByteArray sendAreaBytes(const QString& shownText) {
    return withCrLfLineBreaks(toCp936(shownText));
}

QString shownSendAreaText(const QByteArray& bytes) {
    QString text = fromCp936(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}
