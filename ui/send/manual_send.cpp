#include "core/send/send_area_text.h"
#include "serial/serial_control.h"
#include "ui/controls/memo.h"
#include "ui/form1.h"
#include "ui/send/send_steps.h"

qsizetype sendWholeArea(TForm1& form) {
    if (!form.State.PortEnabled) {
        return 0;
    }
    // One copy of the text, taken at the start: the run sends exactly this.
    const QByteArray text = sendAreaBytes(form.Send_Box->text());
    qsizetype handed = 0;
    for (const char b : text) {
        if (b == '\r' || b == '\n') {
            continue; // line breaks are never sent
        }
        form.MSComm1.SendOneByte(static_cast<uint8_t>(b));
        form.CountTransmittedByte();
        ++handed;
    }
    return handed;
}

void TForm1::Send_ButtonClick() {
    sendWholeArea(*this);
}
