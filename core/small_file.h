// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The program's own small files (the ready commands' list, the profiles): read whole up to a
// limit, and written whole or not at all. An error names the file and the reason, as the user
// reads it.
struct SmallFileReading {
    QByteArray bytes;
    QString error; // empty when the file was read
};

[[nodiscard]] SmallFileReading readSmallFile(const QString& path, qint64 maxBytes);
// The error, or empty when the bytes replaced the file. Bytes over maxBytes, which a read with
// the same limit would refuse, are not written: the old file stays, readable.
[[nodiscard]] QString writeSmallFile(const QString& path, const QByteArray& bytes, qint64 maxBytes);
