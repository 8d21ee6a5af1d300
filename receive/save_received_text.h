#pragma once

#include "app/platform.h"

#include <QByteArray>
#include <QString>

// The chosen name with the dialog's default extension appended when it has none.
QString withDefaultExtension(const QString& fileName, const QString& extension);

// Opens the save dialog; on confirmation its file name is the chosen path, with the default
// extension when the name had none. False when the user cancelled.
bool chooseSaveFile(Platform& platform, FileDialogState& dialog);

// Writes the bytes as the whole file, replacing any file of that name. A file is replaced
// only once every byte is written; a failure throws with a message naming the path.
void writeReceivedText(const QString& path, const QByteArray& bytes);
