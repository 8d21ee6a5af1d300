#include "serial/serial_control.h"
#include "ui/controls/check_box.h"
#include "ui/controls/line_edit.h"
#include "ui/controls/memo.h"
#include "ui/form1.h"
#include "ui/receive/receive_view.h"

#include <QLabel>
#include <QPushButton>

// Programs the serial control, opens the port and sets the controls' start-up states.
// The order is binding: checking T_Type_Hex runs its click handler, and setting the period
// field runs its change handler.
void TForm1::FormCreate() {
    MSComm1.setInputLen(1);
    MSComm1.setInBufferSize(2048);
    MSComm1.setInBufferCount(0);
    MSComm1.setOutBufferSize(512);
    MSComm1.setOutBufferCount(0);
    MSComm1.setCommPort(1);
    MSComm1.setInputMode(1); // binary
    MSComm1.setRThreshold(1);
    MSComm1.setSThreshold(0);
    MSComm1.setInBufferCount(0);
    MSComm1.setOutBufferCount(0);
    ApplyPortSettings();
    T_Type_Hex->setChecked(true);
    T_AutoClear->setChecked(true);
    T_Type_Hex->setEnabled(false);
    T_Type_Dec->setEnabled(false);
    Send_Files->setEnabled(false);
    Label10->setText("Halvorn制作V1.2        ");
    Send_Box->Clear();
    DISPLAY->clear();
    AutoSend_Time->setText(QString::number(1000));
    State.DisplayFormat = FmtText;
}
