#include "ui/receive/save_received_text.h"

#include "core/receive/received_text_file.h"
#include "ui/form1.h"
#include "ui/receive/receive_view.h"

bool chooseSaveFile(Platform& platform, FileDialogState& dialog) {
    if (!platform.executeSaveDialog(dialog)) {
        return false;
    }
    dialog.fileName = withDefaultExtension(dialog.fileName, dialog.defaultExtension);
    return true;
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
