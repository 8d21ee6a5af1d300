// Configuration, opening and closing of the port: the five settings boxes, the open/close
// button and the lamp.
#include "core/settings_string.h"
#include "serial/serial_control.h"
#include "ui/controls/combo_box.h"
#include "ui/form1.h"

namespace {
// Turns every change of a port setting into a close, reconfigure and reopen of MSComm1. A change
// handler first writes its own field of State, then calls ApplyPortSettings, which builds the
// settings text and takes the port number from State alone. State.PortEnabled holds whether the
// user wants the port open, and decides whether it stays open at the end.
const QString SystemError = "系统错误";
} // namespace

void TForm1::ApplyPortSettings() {
    if (MSComm1.portOpen())
        MSComm1.setPortOpen(false);
    const QByteArray settings = BuildSettingsString(State);
    // A refused settings text is reported but does not end the method: the port number is still
    // set and the port still opened.
    try {
        MSComm1.setSettings(QString::fromLatin1(settings));
    } catch (const SerialError&) {
        platform.messageBox("设置不正确!请检查...", SystemError);
    }
    MSComm1.setCommPort(State.PortNumber);
    try {
        MSComm1.setPortOpen(true);
    } catch (const SerialError&) {
        State.PortEnabled = 0;
        platform.messageBox("该串口不存在或串口被占用!请检查...", SystemError);
        showPortWanted(false);
        return;
    }
    // Close, pause and open once more; then leave the port open only if the user wants it.
    MSComm1.setPortOpen(false);
    platform.sleepMs(10);
    MSComm1.setPortOpen(true);
    if (State.PortEnabled == 0)
        MSComm1.setPortOpen(false);
}

void TForm1::U_OPENClick() {
    if (State.PortEnabled == 1) {
        State.PortEnabled = 0;
        showPortWanted(false);
        if (MSComm1.portOpen())
            MSComm1.setPortOpen(false);
    } else {
        // Set before ApplyPortSettings, which closes the port again at its end when it finds 0
        // here.
        State.PortEnabled = 1;
        showPortWanted(true);
        if (!MSComm1.portOpen())
            ApplyPortSettings();
    }
}

void TForm1::U_PortChange() {
    // The index counts from 0, port numbers from 1: index 2 gives port 3.
    State.PortNumber = static_cast<uint8_t>(U_Port->selectedIndex() + 1);
    ApplyPortSettings();
}

void TForm1::U_BondChange() {
    State.BaudText = U_Bond->itemTextOrEmpty(U_Bond->selectedIndex()).toLatin1();
    ApplyPortSettings();
}

void TForm1::U_CheckChange() {
    State.ParityText = U_Check->itemTextOrEmpty(U_Check->selectedIndex()).toLatin1();
    ApplyPortSettings();
}

void TForm1::U_DataChange() {
    State.DataBitsText = U_Data->itemTextOrEmpty(U_Data->selectedIndex()).toLatin1();
    ApplyPortSettings();
}

void TForm1::U_StopChange() {
    State.StopBitsText = U_Stop->itemTextOrEmpty(U_Stop->selectedIndex()).toLatin1();
    ApplyPortSettings();
}
