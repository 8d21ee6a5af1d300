// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/received_text_file.h"

#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

} // namespace

QString withDefaultExtension(const QString& fileName, const QString& extension) {
    if (extension.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName.endsWith('.') ? fileName + extension : fileName + '.' + extension;
}

void writeReceivedText(const QString& path, const QByteArray& bytes) {
    // The file is written beside the target and renamed onto it: onto a device, a FIFO or a
    // socket that would put a plain file in its place (run as root, /dev/full or a serial
    // device itself would be gone). Only a regular file is replaced.
    if (const QFileInfo target(path); target.exists() && !target.isFile() && !target.isDir())
        fail(QStringLiteral("Cannot create file \"%1\". It is not a regular file").arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    // The buffered rest is flushed and checked before the commit: commit() alone can report
    // success when the last write came up short, and would then replace the old file with a
    // partial one. Without a commit, the old file stays as it was and no partial one is left.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        fail(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}
