// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/timestamp.h"

#include <QDateTime>

namespace {

constexpr qint64 kUsecsPerSecond = 1000000;

// Seconds with six decimals; a sign before them when asked, or when negative (a clock set
// back).
QByteArray seconds(qint64 usecs, bool signed_) {
    const qint64 magnitude = usecs < 0 ? -usecs : usecs;
    QByteArray text = QByteArray::number(magnitude / kUsecsPerSecond) + '.' +
                      QByteArray::number(magnitude % kUsecsPerSecond).rightJustified(6, '0');
    if (usecs < 0)
        return '-' + text;
    return signed_ ? '+' + text : text;
}

} // namespace

QByteArray timestampPrefix(qint64 msecsSinceEpoch) {
    const QTime time = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).time();
    return '[' + time.toString(u"HH:mm:ss.zzz").toLatin1() + "] ";
}

QByteArray timestampPrefix(TimestampForm form, const LineStamp& stamp, qint64 previousUsecs) {
    switch (form) {
    case TimestampForm::Clock:
        return timestampPrefix(stamp.usecs / 1000);
    case TimestampForm::Microseconds:
        return timestampPrefix(stamp.usecs / 1000).chopped(2) +
               QByteArray::number(stamp.usecs % 1000).rightJustified(3, '0') + "] ";
    case TimestampForm::SincePrevious:
        return "[" + seconds(previousUsecs < 0 ? 0 : stamp.usecs - previousUsecs, true) + "] ";
    case TimestampForm::SinceOpen:
        break;
    }
    const qint64 opened = stamp.openedUsecs < 0 ? stamp.usecs : stamp.openedUsecs;
    return "[" + seconds(stamp.usecs - opened, false).rightJustified(12) + "] ";
}

int timestampPrefixLength(TimestampForm form) {
    switch (form) {
    case TimestampForm::Clock:
        return kTimestampPrefixLength;
    case TimestampForm::Microseconds:
        return kTimestampPrefixLength + 3;
    case TimestampForm::SincePrevious:
        return kTimestampPrefixLength + 1;
    case TimestampForm::SinceOpen:
        break;
    }
    return kTimestampPrefixLength;
}
