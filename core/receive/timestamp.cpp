// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/timestamp.h"

#include <QDateTime>

QByteArray timestampPrefix(qint64 msecsSinceEpoch) {
    const QTime time = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).time();
    return '[' + time.toString(u"HH:mm:ss.zzz").toLatin1() + "] ";
}
