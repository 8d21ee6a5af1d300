#pragma once

#include "core/terminal_state.h"
#include "ui/controls/timer.h"
#include "ui/platform.h"
#include "ui/receive/receive_side.h"
#include "ui/send/send_side.h"

#include <QWidget>
#include <functional>

class ComboBox;
class CheckBox;
class RadioButton;
class LineEdit;
class Memo;
class Shape;
class Panel;
class LinkLabel;
class ReceiveView;
class SerialControl;
class TForm2;
class QLabel;
class QPushButton;

// The main window. Its controls carry the names the handlers use; every event reaches its
// handler through one guard (see app/guard.h). Handlers are defined in the folder of the
// subsystem they belong to.
class TForm1 : public QWidget {
    Q_OBJECT
  public:
    TForm1(Platform& platform, SerialControl& serial, QWidget* parent = nullptr);
    ~TForm1() override;

    // Port settings.
    ComboBox* U_Port;
    ComboBox* U_Bond;
    ComboBox* U_Check;
    ComboBox* U_Data;
    ComboBox* U_Stop;
    QPushButton* U_OPEN;
    Shape* U_Status;

    // Receive area and its controls.
    QPushButton* T_Clear;
    QPushButton* T_Stop;
    CheckBox* T_AutoClear;
    CheckBox* T_TypeSet;
    RadioButton* T_Type_Hex;
    RadioButton* T_Type_Dec;
    QPushButton* T_Save;
    QPushButton* T_SaveAs;
    ReceiveView* DISPLAY;

    // Send area and its controls.
    QPushButton* S_Clear;
    CheckBox* Auto_Send;
    LineEdit* AutoSend_Time;
    QPushButton* Send_Button;
    Memo* Send_Box;

    // Status strip.
    Panel* FrontShow;
    Panel* RXCount;
    Panel* TXCount;
    QPushButton* ClearTXRX;
    QPushButton* Open_Filse;
    QPushButton* Send_Files;
    LinkLabel* Label12;
    LinkLabel* Label11;
    QLabel* Label10;
    QPushButton* Close_Uart;

    Timer Timer1;
    Timer Timer2;
    FileDialogState OpenDialog1;
    FileDialogState SaveDialog1;

    TerminalState State;
    SerialControl& MSComm1;
    Platform& platform;
    TForm2* Form2 = nullptr; // the contact window, set once it is created
    ReceiveSide Receive;
    SendSide Send;

    // Start-up.
    void FormCreate();

    // Port configuration.
    void ApplyPortSettings();
    void U_PortChange();
    void U_BondChange();
    void U_CheckChange();
    void U_DataChange();
    void U_StopChange();
    void U_OPENClick();

    // Receive side.
    void MSComm1Comm();
    void Timer1Timer();
    void ClearTXRXClick();
    void T_StopClick();
    void T_TypeSetClick();
    void T_Type_HexClick();
    void T_Type_DecClick();
    void T_ClearClick();
    void T_SaveClick();
    void T_SaveAsClick();
    // The transmit counter rule, applied after each byte handed to the serial control.
    void CountTransmittedByte();

    // Send side.
    void Send_ButtonClick();
    void Auto_SendClick();
    void AutoSend_TimeChange();
    void Timer2Timer();
    void Open_FilseClick();
    void Send_FilesClick();
    void Send_BoxChange();
    void S_ClearClick();
    void CancelFileMode();

    // Window extras.
    void FrontShowClick();
    void Close_UartClick();
    void Label11Click();
    void Label12Click();

    // Runs a handler through the guard: an exception is shown, never propagated.
    void guarded(const std::function<void()>& handler);

  protected:
    // When maximized, the left column keeps its width and the bottom band its height.
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildControls();
    void wireEvents();
    // The lamp and the open/close button show whether the port is wanted open.
    void showPortWanted(bool wanted);
    // Each item of the port list names its device in its tooltip, looked up as the list opens.
    void showPortDevices();
};
