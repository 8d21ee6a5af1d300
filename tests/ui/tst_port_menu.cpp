// SPDX-License-Identifier: GPL-3.0-or-later
// The port column's menu on the scripted port: DTR, RTS, flow control and a break applied at
// once, refusals shown once with the port left as it was, the input lines in the lamp's
// tooltip, reconnecting once a device that went away is back, and the choices remembered.
#include "port_column.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/shape.h"
#include "ui/port/port_menu.h"
#include "ui/port/port_panel.h"
#include "ui/window/colors.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace {
const QString kRefusal = "COM1 (/dev/x): the device refuses DTR (Inappropriate ioctl for device)";

// The port column shown, started as at start-up, with its menu and tooltips.
struct Column : PortColumn {
    Column() { column.show(); }
    // Right-clicks a control of the column, as the user does; gives the menu that opens.
    PortMenu* rightClick(const char* control) {
        QWidget* target = find<QWidget>(control);
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                                target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &click);
        auto* menu = column.findChild<PortMenu*>();
        return menu && menu->isVisible() ? menu : nullptr;
    }
    // The menu's item with this caption, in the menu or its flow control submenu.
    QAction* item(const QString& caption) {
        for (QAction* action : column.findChild<PortMenu*>()->findChildren<QAction*>())
            if (action->text() == caption)
                return action;
        qFatal("no menu item %s", qPrintable(caption));
    }
    // The tooltip that resting the pointer on a control shows.
    QString toolTip(const char* control) {
        QWidget* target = find<QWidget>(control);
        QHelpEvent rest(QEvent::ToolTip, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &rest);
        const QString text = QToolTip::text();
        QToolTip::hideText();
        return text;
    }
};
} // namespace

class TestPortMenu : public QObject {
    Q_OBJECT
  private slots:
    void init() { QSettings().clear(); }

    void rightClickOnThePortColumnOpensTheMenu_data();
    void rightClickOnThePortColumnOpensTheMenu();
    void controlsApplyAtOnceAndAreRemembered();
    void refusedControlsShowOneMessageAndKeepThePortAsItWas();
    void breakGoesToTheOpenPort();
    void lampTooltipShowsTheInputLines();
    void reconnectsOnceTheDeviceIsBack();
    void neverReconnectsWhatTheUserClosed();
    void remotePortIsOpenedAsItsComPortAndRemembered();
    void malformedRemoteAddressIsRefused();
    void settingARemotePortDidNotTakeIsSaidOnce();
};

void TestPortMenu::rightClickOnThePortColumnOpensTheMenu_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("a caption") << "Label2";
    QTest::newRow("the lamp") << "U_Status";
    QTest::newRow("the open button") << "U_OPEN";
}

void TestPortMenu::rightClickOnThePortColumnOpensTheMenu() {
    QFETCH(QString, control);
    Column c;
    PortMenu* menu = c.rightClick(qPrintable(control));
    QVERIFY(menu);
    // Everything off or neutral at first: the lines as opening leaves them, no flow control.
    QVERIFY(c.item("DTR (数据终端就绪)")->isChecked());
    QVERIFY(c.item("RTS (请求发送)")->isChecked());
    QVERIFY(c.item("无")->isChecked());
    QVERIFY(!c.item("设备断开后自动重连")->isChecked());
    QVERIFY(c.item("发送中断信号 (Break)")->isEnabled());
    menu->hide();
    QVERIFY(c.toolTip(qPrintable(control)).contains("右键单击"));
}

void TestPortMenu::controlsApplyAtOnceAndAreRemembered() {
    {
        Column c;
        c.rightClick("Label1");
        c.item("DTR (数据终端就绪)")->trigger();
        QCOMPARE(c.port.controls, (LineControls{false, true, FlowControl::None}));
        c.rightClick("Label1");
        c.item("硬件 (RTS/CTS)")->trigger();
        QCOMPARE(c.port.controls, (LineControls{false, true, FlowControl::RtsCts}));
        QVERIFY(c.port.opened);
        // RTS belongs to the flow control now.
        c.rightClick("Label1");
        QVERIFY(!c.item("RTS (请求发送)")->isEnabled());
        c.item("软件 (XON/XOFF)")->trigger();
        QCOMPARE(c.port.controls, (LineControls{false, true, FlowControl::XonXoff}));
        c.rightClick("Label1");
        c.item("RTS (请求发送)")->trigger();
        QCOMPARE(c.port.controls, (LineControls{false, false, FlowControl::XonXoff}));
        QVERIFY(c.platform.messages.isEmpty());
    }
    // The next run starts with them, before the port opens.
    Column next;
    QCOMPARE(next.port.controls, (LineControls{false, false, FlowControl::XonXoff}));
    next.rightClick("Label1");
    QVERIFY(!next.item("DTR (数据终端就绪)")->isChecked());
    QVERIFY(next.item("软件 (XON/XOFF)")->isChecked());
}

void TestPortMenu::refusedControlsShowOneMessageAndKeepThePortAsItWas() {
    Column c;
    c.port.failures["controls"] = {kRefusal, -1};
    c.rightClick("Label1");
    c.item("DTR (数据终端就绪)")->trigger();
    QCOMPARE(c.platform.messages,
             QStringList{"系统错误|设备不接受这项设置, 串口保持原样。\n" + kRefusal});
    QCOMPARE(c.port.controls, LineControls{});
    QVERIFY(c.port.opened);
    QCOMPARE(c.lamp(), Colors::kRed);
    c.rightClick("Label1");
    QVERIFY(c.item("DTR (数据终端就绪)")->isChecked());
    // Nothing refused is remembered.
    QVERIFY(!QSettings().contains("port/dataTerminalReady"));

    // While closed the choice is kept for the next open.
    c.find<QPushButton>("U_OPEN")->click();
    c.rightClick("Label1");
    c.item("DTR (数据终端就绪)")->trigger();
    QCOMPARE(c.port.controls.dataTerminalReady, false);
    QCOMPARE(c.platform.messages.size(), 1);
}

void TestPortMenu::breakGoesToTheOpenPort() {
    Column c;
    c.rightClick("Label1");
    c.item("发送中断信号 (Break)")->trigger();
    QCOMPARE(c.port.breaks, 1);
    c.rightClick("Label1");
    c.port.failures["break"] = {"COM1 (/dev/x): the device refuses a break (I/O)", 1};
    c.item("发送中断信号 (Break)")->trigger();
    QCOMPARE(c.platform.messages,
             QStringList{
                 "系统错误|无法发送中断信号。\nCOM1 (/dev/x): the device refuses a break (I/O)"});
    QVERIFY(c.port.opened);

    c.find<QPushButton>("U_OPEN")->click();
    c.rightClick("Label1");
    QVERIFY(!c.item("发送中断信号 (Break)")->isEnabled());
}

// The lines are read each time the tooltip or the menu shows, never by a timer.
void TestPortMenu::lampTooltipShowsTheInputLines() {
    Column c;
    c.port.inputLines = {true, false, true, false};
    QVERIFY(c.toolTip("U_Status").startsWith("输入信号: CTS 有效, DSR 无效, DCD 有效, RI 无效\n"));
    c.port.inputLines = {false, true, false, true};
    QVERIFY(c.toolTip("U_Status").startsWith("输入信号: CTS 无效, DSR 有效, DCD 无效, RI 有效\n"));
    c.rightClick("Label1");
    QVERIFY(c.item("输入信号: CTS 无效, DSR 有效, DCD 无效, RI 有效"));

    c.port.failures["modemLines"] = {"COM1 (/dev/x): the device refuses its modem lines", -1};
    QVERIFY(c.toolTip("U_Status").startsWith("输入信号: 设备没有调制解调器信号\n"));
    c.find<QPushButton>("U_OPEN")->click();
    QVERIFY(c.toolTip("U_Status").startsWith("输入信号: 串口未打开\n"));
    QVERIFY(c.platform.messages.isEmpty());
}

void TestPortMenu::reconnectsOnceTheDeviceIsBack() {
    Column c;
    QSignalSpy notes(&c.panel, &PortPanel::noteChanged);
    c.rightClick("Label1");
    c.item("设备断开后自动重连")->trigger();
    QVERIFY(QSettings().value("port/reconnect").toBool());

    c.port.presentPorts.clear();
    c.port.goAway("the device went away");
    QTRY_COMPARE(c.platform.exceptions, QStringList{"COM1: 设备已断开"});
    QCOMPARE(c.lamp(), Colors::kBlack);
    QCOMPARE(notes.last().at(0).toString(), "等待 COM1 ...");
    c.port.log.clear();

    c.port.presentPorts.insert(1);
    QTRY_VERIFY_WITH_TIMEOUT(c.port.opened, 1500);
    QCOMPARE(c.port.log.last(), "open COM1 9600,N,8,1");
    QVERIFY(c.session.wanted());
    QCOMPARE(c.lamp(), Colors::kRed);
    QCOMPARE(c.find<QPushButton>("U_OPEN")->text(), "关闭串口");
    QCOMPARE(notes.last().at(0).toString(), "COM1 已重新连接");
    QCOMPARE(c.platform.exceptions.size(), 1);
    QVERIFY(c.platform.messages.isEmpty());
}

void TestPortMenu::neverReconnectsWhatTheUserClosed() {
    Column c;
    QSignalSpy notes(&c.panel, &PortPanel::noteChanged);
    c.rightClick("Label1");
    c.item("设备断开后自动重连")->trigger();
    c.port.presentPorts.clear();
    c.port.goAway("the device went away");
    QTRY_COMPARE(notes.count(), 1);

    // The user tries the port and it is missing: from here on it is the user's to open.
    c.find<QPushButton>("U_OPEN")->click();
    QCOMPARE(c.platform.messages, QStringList{"系统错误|该串口不存在或串口被占用!请检查..."});
    QCOMPARE(notes.last().at(0).toString(), QString());
    c.port.presentPorts.insert(1);
    QSignalSpy wanted(&c.session, &Session::wantedChanged);
    QVERIFY(!wanted.wait(1200));
    QVERIFY(!c.port.opened);
    QCOMPARE(c.lamp(), Colors::kBlack);
}

// "远程端口…" asks for the address and the COM number, opens it, names it in the port's tooltip
// and brings it back in the next run.
void TestPortMenu::remotePortIsOpenedAsItsComPortAndRemembered() {
    qunsetenv("VELMORA_COM7");
    {
        Column c;
        c.port.presentPorts.insert(7);
        c.platform.textAnswers.push_back(QStringLiteral("  rfc2217://[::1]:4001 "));
        c.platform.numberAnswers.push_back(7);
        c.rightClick("Label1");
        c.item("远程端口…")->trigger();
        QCOMPARE(c.platform.questions,
                 (QStringList{"远程端口|地址 (tcp://、telnet:// 或 rfc2217:// 主机:端口):",
                              "远程端口|用哪个 COM 编号代表它 (1 至 16):"}));
        QCOMPARE(qEnvironmentVariable("VELMORA_COM7"), "rfc2217://[::1]:4001");
        QCOMPARE(c.session.portNumber(), 7);
        QCOMPARE(c.find<ComboBox>("U_Port")->currentText(), "COM7");
        QCOMPARE(c.port.log.last(), "open COM7 9600,N,8,1");
        QVERIFY(c.port.opened);
        QCOMPARE(c.lamp(), Colors::kRed);
        QVERIFY(c.platform.messages.isEmpty());
        auto* box = c.find<ComboBox>("U_Port");
        emit box->aboutToShowPopup();
        QCOMPARE(box->itemData(6, Qt::ToolTipRole).toString(), "COM7: rfc2217://[::1]:4001");
    }
    qunsetenv("VELMORA_COM7");
    Column next;
    QCOMPARE(qEnvironmentVariable("VELMORA_COM7"), "rfc2217://[::1]:4001");
    qunsetenv("VELMORA_COM7");
}

void TestPortMenu::malformedRemoteAddressIsRefused() {
    Column c;
    c.platform.textAnswers.push_back(QStringLiteral("rfc2217://board:99999"));
    c.rightClick("Label1");
    c.item("远程端口…")->trigger();
    QCOMPARE(c.platform.messages, QStringList{"系统错误|地址不正确。"});
    QCOMPARE(c.platform.questions.size(), 1);
    QCOMPARE(c.session.portNumber(), 1);
    QVERIFY(QSettings().value("port/remotePorts").toStringList().isEmpty());
}

// Said from the event loop, as the port may find it inside one of its calls; the port stays
// open.
void TestPortMenu::settingARemotePortDidNotTakeIsSaidOnce() {
    Column c;
    emit c.port.settingNotTaken(SerialError(SerialErrorCode::Refused,
                                            QStringLiteral("COM1 (rfc2217://lab:2001)"),
                                            QStringLiteral("the server refused 5 data bits")));
    QVERIFY(c.platform.messages.isEmpty());
    QTRY_COMPARE(c.platform.messages,
                 QStringList{"系统错误|远程端口没有接受这项设置。\nCOM1 (rfc2217://lab:2001): "
                             "设备不接受这项操作 (the server refused 5 data bits)"});
    QCOMPARE(c.lamp(), Colors::kRed);
    QVERIFY(c.session.isOpen());
}

QTEST_MAIN(TestPortMenu)
#include "tst_port_menu.moc"
