#include "receive/save_received_text.h"

#include "app/form1.h"
#include "receive/receive_view.h"

#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

} // namespace

QString withDefaultExtension(const QString& fileName, const QString& extension) {
    if (extension.isEmpty() || !QFileInfo(fileName).suffix().isEmpty()) {
        return fileName;
    }
    return fileName.endsWith('.') ? fileName + extension : fileName + '.' + extension;
}

bool chooseSaveFile(Platform& platform, FileDialogState& dialog) {
    if (!platform.executeSaveDialog(dialog)) {
        return false;
    }
    dialog.fileName = withDefaultExtension(dialog.fileName, dialog.defaultExtension);
    return true;
}

void writeReceivedText(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    }
    // The buffered rest is flushed and checked before the commit: commit() alone can report
    // success when the last write came up short, and would then replace the old file with a
    // partial one. Without a commit, the old file stays as it was and no partial one is left.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        fail(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
    }
}

// Save asks for a name only until one was chosen; later saves rewrite that file.
void TForm1::T_SaveClick() {
    if (State.SaveNamed == 0) {
        if (!chooseSaveFile(platform, SaveDialog1)) {
            return;
        }
        State.SaveNamed = 1;
    }
    writeReceivedText(SaveDialog1.fileName, DISPLAY->lines().text());
}

void TForm1::T_SaveAsClick() {
    if (!chooseSaveFile(platform, SaveDialog1)) {
        return;
    }
    State.SaveNamed = 1;
    writeReceivedText(SaveDialog1.fileName, DISPLAY->lines().text());
}
