// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// When an automatic log starts its next file: never, once the file holds maxBytes, or at the
// first bytes after local midnight.
struct LogRotation {
    enum class Kind { None, Size, Midnight };

    static constexpr qint64 kDefaultMaxBytes = 100LL * 1000 * 1000;

    Kind kind = Kind::Size;
    qint64 maxBytes = kDefaultMaxBytes;

    // How the file is cut: bytes as received anywhere, text only after a line feed.
    enum class Cut { Anywhere, AtLineEnds };

    // How many of the pending bytes go to the file that holds written bytes already; the rest
    // starts the next file. By size, bytes as received are cut at the limit exactly; text
    // only after a line feed: the last that fits within the limit, else at the file's end when
    // its last line is whole (midLine false), else after the line that crosses the limit, so
    // that no line is divided between two files. A file never ends empty.
    [[nodiscard]] qsizetype takes(QByteArrayView pending, qint64 written, Cut cut,
                                  bool midLine) const;
    // Whether bytes arriving at the time start the next file after one started on fileDay.
    [[nodiscard]] bool dayEnded(QDate fileDay, const QDateTime& arrival) const;

    friend bool operator==(const LogRotation&, const LogRotation&) = default;
};

// A log file in the folder: its name and when it was last written.
struct LogFileEntry {
    QString name;
    QDateTime modified;
};

// The files to remove so that only the newest keep remain (by the time last written, then by
// name); keep 0 keeps them all.
[[nodiscard]] QStringList logFilesToRemove(QList<LogFileEntry> files, int keep);
