// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/log_rotation.h"

#include <algorithm>

// Decides where one log file ends and the next begins, by size or by day, and which old files are
// surplus. It keeps no running state: the caller passes in the bytes written and the file's day.
qsizetype LogRotation::takes(QByteArrayView pending, qint64 written, Cut cut, bool midLine) const {
    if (kind != Kind::Size || written + pending.size() <= maxBytes)
        return pending.size();
    const qsizetype room = qsizetype(std::max<qint64>(0, maxBytes - written));
    if (cut == Cut::Anywhere)
        return written == 0 ? std::max<qsizetype>(room, 1) : room;
    // With a limit of 10, 6 written and "ab\ncdef" pending, room is 4 and 3 bytes go.
    if (const qsizetype before = pending.first(room).lastIndexOf('\n'); before >= 0)
        return before + 1;
    if (written > 0 && !midLine)
        return 0;
    const qsizetype after = pending.sliced(room).indexOf('\n');
    return after < 0 ? pending.size() : room + after + 1;
}
bool LogRotation::dayEnded(QDate fileDay, const QDateTime& arrival) const {
    return kind == Kind::Midnight && arrival.date() != fileDay;
}

QStringList logFilesToRemove(QList<LogFileEntry> files, int keep) {
    if (keep <= 0 || files.size() <= keep)
        return {};
    std::sort(files.begin(), files.end(), [](const LogFileEntry& a, const LogFileEntry& b) {
        if (a.modified != b.modified)
            return a.modified > b.modified;
        return a.name > b.name;
    });
    QStringList names;
    for (qsizetype i = keep; i < files.size(); ++i)
        names << files[i].name;
    return names;
}
