#include "app/controls/check_box.h"
#include "app/form1.h"
#include "receive/receive_view.h"
#include "serial/serial_control.h"

#include <QPushButton>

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
    if (formatted) {
        State.DisplayFormat = T_Type_Hex->isChecked() ? FmtHex : FmtDec;
    } else {
        State.DisplayFormat = FmtText;
    }
}

// Both radio buttons look at T_Type_Hex only, whichever was clicked.
void TForm1::T_Type_HexClick() {
    State.DisplayFormat = T_Type_Hex->isChecked() ? FmtHex : FmtDec;
}

void TForm1::T_Type_DecClick() {
    State.DisplayFormat = T_Type_Hex->isChecked() ? FmtHex : FmtDec;
}

void TForm1::T_ClearClick() {
    DISPLAY->clear();
}
