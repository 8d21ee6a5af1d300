// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/search_expression.h"

#include <QStringList>

QRegularExpression searchExpression(const QString& typed, bool matchCase) {
    const QStringList words = typed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QRegularExpression(QStringLiteral("(?!)"));
    QString pattern;
    if (typed.startsWith(QLatin1Char(' ')))
        pattern += QStringLiteral(" +");
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0)
            pattern += QStringLiteral(" +");
        pattern += QRegularExpression::escape(words[i]);
    }
    if (typed.endsWith(QLatin1Char(' ')))
        pattern += QStringLiteral(" +");
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(pattern, options);
}
