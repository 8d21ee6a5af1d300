// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The chosen name with the dialog's default extension appended when it has none.
[[nodiscard]] QString withDefaultExtension(const QString& fileName, const QString& extension);

// Writes the bytes as the whole file, replacing any file of that name. A file is replaced
// only once every byte is written, and only a regular file is; a failure throws with a
// message naming the path.
void writeReceivedText(const QString& path, const QByteArray& bytes);
