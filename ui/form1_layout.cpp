// Composition of the main window: every control at its place, size, colour and caption.
#include "serial/port_map.h"
#include "ui/colors.h"
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/line_edit.h"
#include "ui/controls/link_label.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/controls/shape.h"
#include "ui/form1.h"
#include "ui/receive/receive_view.h"
#include "ui/widget_factory.h"
#include "ui/window_font.h"

#include <QLabel>
#include <QPushButton>

void TForm1::buildControls() {
    setObjectName("Form1");
    setWindowTitle("VelmoraV1.2");
    setFont(windowFont());
    setMinimumSize(687, 428);
    resize(687, 428);

    auto* panel1 = placeWidget(new Panel(Colors::SkyBlue, Panel::Bevel::Raised, this), "Panel1", 0,
                               0, 129, 324);
    const QStringList captions{"串口:", "波特率:", "校验位:", "数据位:", "停止位:"};
    const int labelLefts[] = {16, 8, 8, 8, 8};
    for (int i = 0; i < 5; ++i)
        makeLabel(panel1, qPrintable(QString("Label%1").arg(i + 1)), captions[i], labelLefts[i],
                  16 + 24 * i);
    QStringList ports;
    for (int n = 1; n <= 16; ++n)
        ports << QString("COM%1").arg(n);
    U_Port = makeSettingsBox(panel1, "U_Port", ports, 8, "串口");
    U_Port->setCurrentIndex(0); // shows "COM1"
    U_Bond = makeSettingsBox(panel1, "U_Bond",
                             {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200",
                              "38400", "56000", "57600", "115200"},
                             32, "波特率");
    U_Bond->setCurrentIndex(6);
    U_Check =
        makeSettingsBox(panel1, "U_Check", {"NONE", "ODD", "EVEN", "SPACE", "MARK"}, 56, "校验位");
    U_Check->setCurrentIndex(0); // shows "NONE"
    U_Data = makeSettingsBox(panel1, "U_Data", {"5", "6", "7", "8"}, 80, "数据位");
    U_Data->setCurrentIndex(3); // shows "8"
    U_Stop = makeSettingsBox(panel1, "U_Stop", {"1", "2"}, 104, "停止位");
    U_Stop->setCurrentIndex(0);
    connect(U_Port, &ComboBox::aboutToShowPopup, this, &TForm1::showPortDevices);

    U_Status =
        placeWidget(new Shape(Colors::Red, Colors::Maroon, panel1), "U_Status", 14, 140, 25, 17);
    U_Status->setAccessibleName("串口状态");
    U_OPEN = makeButton(panel1, "U_OPEN", "关闭串口", 48, 136, 73, 25);

    auto* panel3 = placeWidget(new Panel(Colors::SkyBlue, Panel::Bevel::Raised, panel1), "Panel3",
                               1, 163, 127, 160);
    T_Clear = makeButton(panel3, "T_Clear", "清空接收区", 8, 8, 65, 25);
    T_Stop = makeButton(panel3, "T_Stop", "停止显示", 8, 36, 65, 25);
    makeCaptionPlate(panel3, "Panel4", "Label6", "接收区:", 76, 8);
    T_AutoClear = placeWidget(new CheckBox("自动清空", panel3), "T_AutoClear", 12, 64, 73, 17);
    T_AutoClear->setToolTip("当文件长度超过62行时自动清空");
    auto* panel5 = placeWidget(new Panel(Colors::SkyBlue, Panel::Bevel::Raised, panel3), "Panel5",
                               -1, 86, 129, 41);
    T_TypeSet = placeWidget(new CheckBox("格式显示", panel5), "T_TypeSet", 12, 3, 73, 17);
    T_TypeSet->setToolTip("选中将以规范的格式显示,否则将按国标码显示");
    T_Type_Hex = placeWidget(new RadioButton("Hex", panel5), "T_Type_Hex", 11, 21, 44, 17);
    T_Type_Hex->setToolTip("接收区以十六进制规范格式显示,如收到12,将显示为0C");
    T_Type_Dec = placeWidget(new RadioButton("Dec", panel5), "T_Type_Dec", 75, 21, 113, 17);
    T_Type_Dec->setToolTip("接收区以十进制规范格式显示,如收到12,将显示为012");
    T_Save = makeButton(panel3, "T_Save", "保存", 8, 132, 49, 25);
    T_SaveAs = makeButton(panel3, "T_SaveAs", "另存为", 67, 132, 54, 25);

    DISPLAY = placeWidget(new ReceiveView(this), "DISPLAY", 129, 0, 558, 324);
    DISPLAY->setAccessibleName("接收区");

    auto* panel2 = placeWidget(new Panel(Colors::SkyBlue, Panel::Bevel::Raised, this), "Panel2", 0,
                               324, 687, 104);
    auto* panel6 = placeWidget(new Panel(Colors::SkyBlue, Panel::Bevel::Raised, panel2), "Panel6",
                               1, 1, 168, 75);
    S_Clear = makeButton(panel6, "S_Clear", "清空发送区", 8, 5, 73, 25);
    makeCaptionPlate(panel6, "Panel8", "Label7", "发送区:", 117, 3);
    Auto_Send = placeWidget(new CheckBox("自动发送", panel6), "Auto_Send", 8, 33, 81, 17);
    makeLabel(panel6, "Label8", "周期:         ", 6, 57);
    AutoSend_Time = placeWidget(new LineEdit(panel6), "AutoSend_Time", 35, 52, 46, 21);
    AutoSend_Time->setText("AutoSend_Time");
    AutoSend_Time->setAccessibleName("周期 毫秒");
    makeLabel(panel6, "Label9", "毫秒   ", 84, 57);
    Send_Button = makeButton(panel6, "Send_Button", "发送", 117, 31, 49, 41);
    Send_Box = placeWidget(new Memo(panel2), "Send_Box", 169, 1, 517, 75);
    Send_Box->setPlainText("Send_Box");
    Send_Box->setAccessibleName("发送区");

    auto* panel7 = placeWidget(new Panel(Colors::SkyBlue, Panel::Bevel::Raised, panel2), "PANEL7",
                               1, 76, 685, 27);
    FrontShow = placeWidget(new Panel(Colors::LightCyan, Panel::Bevel::Raised, panel7), "FrontShow",
                            5, 7, 25, 17);
    FrontShow->setCaption("TOP");
    FrontShow->setCaptionColor(Colors::Fuchsia);
    FrontShow->setToolTip("选择是否总在最前");
    RXCount = placeWidget(new Panel(Colors::SkyBlue, Panel::Bevel::Lowered, panel7), "RXCount", 36,
                          6, 77, 17);
    RXCount->setCaption("RX:0");
    TXCount = placeWidget(new Panel(Colors::SkyBlue, Panel::Bevel::Lowered, panel7), "TXCount", 114,
                          6, 79, 17);
    TXCount->setCaption("TX:0");
    ClearTXRX = makeButton(panel7, "ClearTXRX", "计数器清零", 198, 5, 72, 20);
    Open_Filse = makeButton(panel7, "Open_Filse", "打开文件", 276, 5, 60, 20);
    Send_Files = makeButton(panel7, "Send_Files", "发送文件", 342, 5, 60, 20);
    Label12 = new LinkLabel("联系我 ", Colors::Aqua, panel7);
    Label12->setObjectName("Label12");
    Label12->move(407, 8);
    Label12->adjustSize();
    Label12->setToolTip("点击获取联系方式");
    Label11 = new LinkLabel("软件升级 ", Colors::Yellow, panel7);
    Label11->setObjectName("Label11");
    Label11->move(454, 8);
    Label11->adjustSize();
    Label11->setToolTip("点击进入升级网址");
    Label10 = makeLabel(panel7, "Label10", "Halvorn制作V1.2     ", 512, 8);
    Close_Uart = makeButton(panel7, "Close_Uart", "关闭程序", 622, 5, 60, 20);

    OpenDialog1.filter = "Text Files(*.txt)|*.txt";
    SaveDialog1.filter = "Text File(*.txt)|*.txt";
    SaveDialog1.defaultExtension = "txt";
    SaveDialog1.fileName = "RXData";
}

void TForm1::showPortDevices() {
    const QStringList devices = comPortDevicePaths();
    for (int i = 0; i < U_Port->count() && i < devices.size(); ++i) {
        const QString device = devices[i].isEmpty() ? QString("no device") : devices[i];
        U_Port->setItemData(i, QString("%1: %2").arg(U_Port->itemText(i), device), Qt::ToolTipRole);
    }
}
