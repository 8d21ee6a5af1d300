#include "ui/form1.h"

#include "serial/serial_control.h"
#include "ui/colors.h"
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/line_edit.h"
#include "ui/controls/link_label.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/controls/shape.h"
#include "ui/guard.h"
#include "ui/receive/receive_view.h"

#include <QPushButton>
#include <QResizeEvent>

TForm1::TForm1(Platform& platform_, SerialControl& serial, QWidget* parent)
    : QWidget(parent), Timer1(1, true, this), Timer2(1000, false, this), MSComm1(serial),
      platform(platform_) {
    buildControls();
    wireEvents();
}

// Children destroyed after this point must not reach a handler: losing focus, a combo box
// would otherwise raise its change event on a half-destroyed window.
TForm1::~TForm1() {
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    MSComm1.disconnect(this);
}

void TForm1::guarded(const std::function<void()>& handler) {
    runGuarded(platform, handler);
}

void TForm1::wireEvents() {
    // Each event runs its handler through the guard.
    const auto on = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    on(U_Port, &ComboBox::changed, &TForm1::U_PortChange);
    on(U_Bond, &ComboBox::changed, &TForm1::U_BondChange);
    on(U_Check, &ComboBox::changed, &TForm1::U_CheckChange);
    on(U_Data, &ComboBox::changed, &TForm1::U_DataChange);
    on(U_Stop, &ComboBox::changed, &TForm1::U_StopChange);
    on(U_OPEN, &QPushButton::clicked, &TForm1::U_OPENClick);

    on(&MSComm1, &SerialControl::comm, &TForm1::MSComm1Comm);
    on(&Timer1, &Timer::tick, &TForm1::Timer1Timer);
    on(ClearTXRX, &QPushButton::clicked, &TForm1::ClearTXRXClick);
    on(T_Stop, &QPushButton::clicked, &TForm1::T_StopClick);
    on(T_TypeSet, &CheckBox::clickEvent, &TForm1::T_TypeSetClick);
    on(T_Type_Hex, &RadioButton::clickEvent, &TForm1::T_Type_HexClick);
    on(T_Type_Dec, &RadioButton::clickEvent, &TForm1::T_Type_DecClick);
    on(T_Clear, &QPushButton::clicked, &TForm1::T_ClearClick);
    on(T_Save, &QPushButton::clicked, &TForm1::T_SaveClick);
    on(T_SaveAs, &QPushButton::clicked, &TForm1::T_SaveAsClick);

    on(Send_Button, &QPushButton::clicked, &TForm1::Send_ButtonClick);
    on(Auto_Send, &CheckBox::clickEvent, &TForm1::Auto_SendClick);
    on(AutoSend_Time, &LineEdit::changed, &TForm1::AutoSend_TimeChange);
    on(&Timer2, &Timer::tick, &TForm1::Timer2Timer);
    on(Open_Filse, &QPushButton::clicked, &TForm1::Open_FilseClick);
    on(Send_Files, &QPushButton::clicked, &TForm1::Send_FilesClick);
    on(Send_Box, &Memo::changed, &TForm1::Send_BoxChange);
    on(S_Clear, &QPushButton::clicked, &TForm1::S_ClearClick);

    on(FrontShow, &Panel::clickEvent, &TForm1::FrontShowClick);
    on(Close_Uart, &QPushButton::clicked, &TForm1::Close_UartClick);
    on(Label11, &LinkLabel::clickEvent, &TForm1::Label11Click);
    on(Label12, &LinkLabel::clickEvent, &TForm1::Label12Click);

    // A failure the serial control finds on its own (the device went away) is shown like
    // any other exception.
    connect(&MSComm1, &SerialControl::failure, this,
            [this](const QString& message) { platform.showException(message); });
}

void TForm1::showPortWanted(bool wanted) {
    U_Status->setFill(wanted ? Colors::Red : Colors::Black);
    U_OPEN->setText(wanted ? "关闭串口" : "打开串口");
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    const int upper = height() - 104;
    findChild<QWidget*>("Panel1")->setGeometry(0, 0, 129, upper);
    findChild<QWidget*>("Panel3")->move(1, upper - 161);
    DISPLAY->setGeometry(129, 0, w - 129, upper);
    findChild<QWidget*>("Panel2")->setGeometry(0, upper, w, 104);
    Send_Box->setGeometry(169, 1, w - 170, 75);
    findChild<QWidget*>("PANEL7")->setGeometry(1, 76, w - 2, 27);
}
