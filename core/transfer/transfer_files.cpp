// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/transfer_files.h"

#include "core/transfer/ymodem_header.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Moves whole files between disk and memory for a transfer: one function reads a file to send, one
// chooses the path for a received file, and one writes it there. Reading reports trouble as text
// in the result, while saving returns the message itself and nullopt when all went well. The path
// function returns an empty string when the name sent is of no use, so its result must be checked
// before saving.
FileToSend readFileToSend(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {{}, {}, QCoreApplication::translate("TransferFiles", "文件 %1 不存在").arg(path)};
    if (!info.isFile())
        return {{}, {}, QCoreApplication::translate("TransferFiles", "%1 不是普通文件").arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{},
                {},
                QCoreApplication::translate("TransferFiles", "无法打开文件 %1: %2")
                    .arg(path, file.errorString())};
    FileToSend result;
    result.data = file.readAll();
    // readAll() returns whatever it got, so only error() tells an empty file from a failed read.
    if (file.error() != QFileDevice::NoError)
        return {{},
                {},
                QCoreApplication::translate("TransferFiles", "无法读取文件 %1: %2")
                    .arg(path, file.errorString())};
    result.mtime = info.lastModified().toSecsSinceEpoch();
    return result;
}

QString receivedFilePath(const QString& target, const QString& sentName, const QDateTime& now) {
    // A target that is no directory is taken as the full path, and the name sent is ignored.
    if (!QFileInfo(target).isDir())
        return target;
    // XMODEM sends no name, so the time makes one up. A name that was sent comes from the other
    // side and goes through safeReceivedName before it is joined to the directory.
    const QString name =
        sentName.isEmpty()
            ? QStringLiteral("received-%1.bin").arg(now.toString(QStringLiteral("yyyyMMdd-HHmmss")))
            : safeReceivedName(sentName);
    if (name.isEmpty())
        return {};
    return QDir(target).filePath(name);
}

std::optional<QString> saveReceivedFile(const QString& path, const QByteArray& data, bool replace,
                                        std::optional<qint64> mtime) {
    const QFileInfo target(path);
    if (target.exists() && !replace)
        return QCoreApplication::translate("TransferFiles", "文件 %1 已存在, 没有替换").arg(path);
    if (target.exists() && !target.isFile())
        return QCoreApplication::translate("TransferFiles", "%1 不是普通文件, 没有替换").arg(path);
    // Writes to a temporary file that takes the target's place only at commit(), so an early
    // return leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QCoreApplication::translate("TransferFiles", "无法创建文件 %1: %2")
            .arg(path, file.errorString());
    // The flush brings out errors still hidden in the buffer, such as a full disk.
    if (file.write(data) != data.size() || !file.flush())
        return QCoreApplication::translate("TransferFiles", "无法写入文件 %1: %2")
            .arg(path, file.errorString());
    // Set after the last write, which would change the time again. The result is not looked at: a
    // time that cannot be set does not fail the save.
    if (mtime)
        file.setFileTime(QDateTime::fromSecsSinceEpoch(*mtime), QFileDevice::FileModificationTime);
    // Checked again just before the rename: a file that appeared meanwhile is not replaced.
    if (!replace && QFileInfo::exists(path)) {
        file.cancelWriting();
        file.commit();
        return QCoreApplication::translate("TransferFiles", "文件 %1 已存在, 没有替换").arg(path);
    }
    if (!file.commit())
        return QCoreApplication::translate("TransferFiles", "无法写入文件 %1: %2")
            .arg(path, file.errorString());
    return std::nullopt;
}
