// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/ymodem_header.h"

#include <QList>

// Writes and reads the data of YMODEM's block 0, and cuts a sent name down to a bare file name.
// Name a.bin, size 1024 and time 8 become "a.bin", NUL, "1024 10", NUL.
QByteArray ymodemHeaderData(const YmodemHeader& header) {
    if (header.endsBatch())
        return {};
    QByteArray data = header.name.toUtf8();
    data += '\0';
    if (header.size) {
        data += QByteArray::number(*header.size);
        if (header.mtime)
            data += ' ' + QByteArray::number(*header.mtime, 8);
    }
    data += '\0';
    return data;
}

YmodemHeader parseYmodemHeader(QByteArrayView data) {
    YmodemHeader header;
    // Without a NUL the whole data is the name, and size and time stay unset.
    const qsizetype end = data.indexOf('\0');
    header.name = QString::fromUtf8(end < 0 ? data : data.first(end));
    if (end < 0)
        return header;
    QByteArrayView rest = data.sliced(end + 1);
    const qsizetype restEnd = rest.indexOf('\0');
    if (restEnd >= 0)
        rest = rest.first(restEnd);
    const QList<QByteArray> fields = rest.toByteArray().split(' ');
    bool ok = false;
    if (!fields.isEmpty()) {
        const qint64 size = fields[0].toLongLong(&ok);
        if (ok && size >= 0)
            header.size = size;
    }
    // Fields count by position, so a time is read only after a valid size; 0 means unknown.
    if (header.size && fields.size() > 1) {
        const qint64 mtime = fields[1].toLongLong(&ok, 8);
        if (ok && mtime > 0)
            header.mtime = mtime;
    }
    return header;
}

// Cuts at both separators: "a/b\c.bin" gives "c.bin", "dir/" an empty name.
QString safeReceivedName(const QString& sentName) {
    QString name = sentName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}
