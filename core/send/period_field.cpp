// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/period_field.h"

#include <QCoreApplication>

#include <limits>

namespace {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

std::optional<int32_t> toInt32(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    int64_t value = 0;
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

PeriodCheck checkPeriodText(const QString& text) {
    for (const QChar c : text)
        if (!isAsciiDigit(c))
            return {PeriodVerdict::NotADigit, 0};
    const std::optional<int32_t> value = toInt32(text);
    if (!value)
        return {PeriodVerdict::NotAnInteger, 0};
    if (*value < 1 || *value > 65535)
        return {PeriodVerdict::OutOfRange, 0};
    return {PeriodVerdict::Accepted, *value};
}

QString notAnIntegerMessage(const QString& text) {
    return QCoreApplication::translate("PeriodField", "'%1' is not a valid integer value")
        .arg(text);
}
