// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// A file to send, read whole, or why it cannot be: only a regular file is sent (a FIFO or a
// device could block or never end), as 打开文件 takes them.
struct FileToSend {
    QByteArray data;
    std::optional<qint64> mtime; // seconds since 1970
    QString error;
};
[[nodiscard]] FileToSend readFileToSend(const QString& path);

// Where a received file goes: into the folder under the name sent, or under
// received-YYYYMMDD-HHMMSS.bin when none was sent (XMODEM); a target that is not a folder is
// the file's own path. Empty when the name sent is of no use.
[[nodiscard]] QString receivedFilePath(const QString& target, const QString& sentName,
                                       const QDateTime& now);

// Writes a received file under a temporary name beside the path and renames it there once
// every byte is written, so that a failure leaves nothing under the real name. An existing
// file is replaced only when asked, and only a regular file. Gives the reason it failed.
[[nodiscard]] std::optional<QString> saveReceivedFile(const QString& path, const QByteArray& data,
                                                      bool replace,
                                                      std::optional<qint64> mtime = {});
