#include "core/send/line_breaks.h"
#include "core/send/send_area_text.h"
#include "serial/serial_control.h"
#include "ui/controls/check_box.h"
#include "ui/controls/memo.h"
#include "ui/form1.h"
#include "ui/send/send_steps.h"

#include <QFile>
#include <QPushButton>
#include <stdexcept>

namespace {

constexpr int kFileStepMs = 1;

// The whole content of a file, or the file error when it cannot be opened or read.
QByteArray readWholeFile(const QString& name) {
    QFile file(name);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray content = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            return content;
        }
    }
    throw std::runtime_error(QStringLiteral("Cannot open file %1").arg(name).toStdString());
}

// Takes the byte at FilePos, or ends the send past the end of the text. Returns true when a
// byte was handed over.
bool takeFileStep(TForm1& form) {
    TerminalState& state = form.State;
    const QByteArray& text = form.Send.fileText;
    if (text.size() < state.FilePos) {
        // Past the end: the send is over, file mode stays, and the next start begins at 1.
        state.FilePos = 1;
        form.Timer2.setEnabled(false);
        form.Timer2.setInterval(kResetPeriodMs);
        form.Send_Files->setText("发送文件");
        state.FileSending = 0;
        return false;
    }
    const char b = text[state.FilePos - 1];
    ++state.FilePos; // moves on before sending: a byte that fails is not taken again
    if (b == '\r' || b == '\n') {
        return false; // a line break uses up its tick and is never sent
    }
    form.MSComm1.SendOneByte(static_cast<uint8_t>(b));
    form.CountTransmittedByte();
    return true;
}

} // namespace

bool takeOwedFileSteps(TForm1& form) {
    SendSide& send = form.Send;
    bool handedOver = false;
    for (qint64 owed = send.pace.owed(send.nowMs()); owed > 0 && form.State.FileSending; --owed) {
        send.pace.take(); // taken before the step: a byte that fails is not owed again
        handedOver = takeFileStep(form) || handedOver;
    }
    return handedOver;
}

void TForm1::Open_FilseClick() {
    if (!platform.executeOpenDialog(OpenDialog1)) {
        return;
    }
    // Read before anything changes: a file that cannot be read leaves every control as it was.
    const QByteArray text = withCrLfLineBreaks(readWholeFile(OpenDialog1.fileName));
    // Disabled first, so the change event of the new text finds no file mode to cancel.
    Send_Files->setEnabled(false);
    Send.fileText = text;
    Send_Box->setText(shownSendAreaText(text));
    Send_Button->setEnabled(false);
    Auto_Send->setChecked(false); // runs Auto_SendClick when it was checked
    Auto_Send->setEnabled(false);
    Timer2.setEnabled(false);
    Timer2.setInterval(kResetPeriodMs);
    State.FileSending = 0;
    Send_Files->setText("发送文件");
    Send_Files->setEnabled(true);
}

void TForm1::Send_FilesClick() {
    if (State.FileSending) {
        Timer2.setInterval(kResetPeriodMs);
        Timer2.setEnabled(false);
        Send_Files->setText("发送文件");
        State.FileSending = 0;
    } else {
        Send.tickFailures.forget();
        Send.pace.restart(Send.nowMs(), kFileStepMs);
        Timer2.setInterval(kFileStepMs);
        Timer2.setEnabled(true);
        Send_Files->setText("终止发送");
        State.FileSending = 1;
    }
}

void TForm1::Send_BoxChange() {
    CancelFileMode();
}

void TForm1::S_ClearClick() {
    CancelFileMode();
    Send_Box->Clear();
}

void TForm1::CancelFileMode() {
    if (!Send_Files->isEnabled()) {
        return; // no file loaded
    }
    State.FileSending = 0;
    Send_Button->setEnabled(true);
    Auto_Send->setEnabled(true);
    Timer2.setInterval(kResetPeriodMs);
    Timer2.setEnabled(false);
    Send_Files->setText("发送文件");
    Send_Files->setEnabled(false);
    Send_Box->Clear();
    Send.fileText.clear();
}
