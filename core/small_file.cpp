// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/small_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString cannotRead(const QString& path, const QString& why) {
    return QCoreApplication::translate("SmallFile", "无法读取 %1: %2").arg(path, why);
}

QString cannotWrite(const QString& path, const QString& why) {
    return QCoreApplication::translate("SmallFile", "无法写入 %1: %2").arg(path, why);
}

} // namespace

SmallFileReading readSmallFile(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return {{},
                QCoreApplication::translate("SmallFile", "无法读取 %1: 不是普通文件。").arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, cannotRead(path, file.errorString())};
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {{}, cannotRead(path, file.errorString())};
    if (bytes.size() > maxBytes)
        return {{},
                QCoreApplication::translate("SmallFile", "无法读取 %1: 文件大于 %2 字节。")
                    .arg(path)
                    .arg(maxBytes)};
    return {bytes, {}};
}

QString writeSmallFile(const QString& path, const QByteArray& bytes, qint64 maxBytes) {
    if (bytes.size() > maxBytes)
        return QCoreApplication::translate("SmallFile", "无法写入 %1: 文件会超过 %2 字节。")
            .arg(path)
            .arg(maxBytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(path, file.errorString());
    // A write the disk cut short is not always reported as an error: count what went out, and
    // flush the buffered rest before the commit, which would otherwise replace the old file
    // with a partial one and report success.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return cannotWrite(path, why);
    }
    if (!file.commit())
        return cannotWrite(path, file.errorString());
    return {};
}
