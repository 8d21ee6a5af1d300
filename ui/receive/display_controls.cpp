#include "serial/serial_control.h"
#include "ui/controls/check_box.h"
#include "ui/form1.h"
#include "ui/receive/receive_view.h"

#include <QPushButton>

namespace {
// The formatted display the radio buttons choose: both look at T_Type_Hex only.
uint8_t chosenFormat(const RadioButton& hex) {
    return hex.isChecked() ? FmtHex : FmtDec;
}
} // namespace

// Stops or resumes the display. Stopping closes and reopens an open port.
void TForm1::T_StopClick() {
    if (State.DisplayOn == 1) {
        if (MSComm1.portOpen()) {
            MSComm1.setPortOpen(false);
            MSComm1.setPortOpen(true);
        }
        State.DisplayOn = 0;
        T_Stop->setText("继续显示");
    } else {
        State.DisplayOn = 1;
        T_Stop->setText("停止显示");
    }
}

void TForm1::T_TypeSetClick() {
    const bool formatted = T_TypeSet->isChecked();
    T_Type_Hex->setEnabled(formatted);
    T_Type_Dec->setEnabled(formatted);
    State.DisplayFormat = formatted ? chosenFormat(*T_Type_Hex) : uint8_t{FmtText};
}

void TForm1::T_Type_HexClick() {
    State.DisplayFormat = chosenFormat(*T_Type_Hex);
}

void TForm1::T_Type_DecClick() {
    State.DisplayFormat = chosenFormat(*T_Type_Hex);
}

void TForm1::T_ClearClick() {
    DISPLAY->clear();
}
