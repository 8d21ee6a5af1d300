/*
 * Checks what the window does to the port and to its controls while it starts. WindowFixture gives
 * a window that has already started with port one present; the test for a missing port builds the
 * form itself, because the port list must be changed before FormCreate runs. The fake port logs
 * its writes in order, so start-up is compared with one list, in full on success and up to the
 * failed open otherwise.
 */
#include "ui/colors.h"
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/line_edit.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/controls/shape.h"
#include "ui/receive/receive_view.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// The order counts, repeats included: settings come before the first open, and the port is opened,
// closed and opened again. The first open is entry 14 of 16.
const QStringList StartUpWrites{
    "InputLen=1",       "InBufferSize=2048", "InBufferCount=0",  "OutBufferSize=512",
    "OutBufferCount=0", "CommPort=1",        "InputMode=1",      "RThreshold=1",
    "SThreshold=0",     "InBufferCount=0",   "OutBufferCount=0", "Settings=9600,N,8,1",
    "CommPort=1",       "PortOpen=true",     "PortOpen=false",   "PortOpen=true"};
const QString PortMissing = "系统错误|该串口不存在或串口被占用!请检查...";
} // namespace

// Each slot builds its own window, so no start-up result carries over to the next.
class FormCreateTest : public QObject {
    Q_OBJECT
  private slots:
    void opensPortOneWithTheDefaultSettings() {
        WindowFixture w;
        QCOMPARE(w.serial.log, StartUpWrites);
        QVERIFY(w.serial.open);
        QCOMPARE(w.serial.settings, QString("9600,N,8,1"));
        // The whole start-up sleeps once, for 10; the fake platform records it instead of waiting.
        QCOMPARE(w.platform.sleeps, QList<int>{10});
        QVERIFY(w.platform.messages.isEmpty());
        QVERIFY(w.platform.exceptions.isEmpty());
        QCOMPARE(w.form->State.PortEnabled, 1);
        QCOMPARE(w.form->U_Status->fill(), Colors::Red);
        QCOMPARE(w.form->U_OPEN->text(), QString("关闭串口"));
    }

    void missingPortOneShowsOneMessageAndStartsClosed() {
        TestPlatform platform;
        FakeSerialControl serial;
        // With no port present the first open fails.
        serial.presentPorts.clear();
        TForm1 form(platform, serial);
        form.FormCreate();
        QCOMPARE(platform.messages, QStringList{PortMissing});
        QVERIFY(platform.exceptions.isEmpty());
        // The failed open is itself logged as entry 14, so the close and second open, entries 15
        // and 16, never happen.
        QCOMPARE(serial.log.mid(0, 14), StartUpWrites.mid(0, 14));
        QCOMPARE(serial.log.size(), 14); // ends at the failed open
        QVERIFY(!serial.open);
        QCOMPARE(form.State.PortEnabled, 0);
        QCOMPARE(form.U_Status->fill(), Colors::Black);
        QCOMPARE(form.U_OPEN->text(), QString("打开串口"));
        // Start-up goes on after the message.
        QVERIFY(form.T_AutoClear->isChecked());
        QCOMPARE(form.AutoSend_Time->text(), QString("1000"));
    }

    void leavesTheControlsInTheirStartUpStates() {
        WindowFixture w;
        TForm1& f = *w.form;
        QCOMPARE(f.State.DisplayFormat, FmtText);
        QVERIFY(f.T_Type_Hex->isChecked());
        QVERIFY(!f.T_Type_Hex->isEnabled());
        QVERIFY(!f.T_Type_Dec->isChecked());
        QVERIFY(!f.T_Type_Dec->isEnabled());
        QVERIFY(!f.T_TypeSet->isChecked());
        QVERIFY(f.T_AutoClear->isChecked());
        QVERIFY(!f.Send_Files->isEnabled());
        QVERIFY(!f.Auto_Send->isChecked());
        // The trailing spaces belong to the caption and are compared too.
        QCOMPARE(f.Label10->text(), QString("Halvorn制作V1.2        "));
        QCOMPARE(f.Send_Box->text(), QString());
        QCOMPARE(f.DISPLAY->toPlainText(), QString());
        QCOMPARE(f.AutoSend_Time->text(), QString("1000"));
        QCOMPARE(f.RXCount->caption(), QString("RX:0"));
        QCOMPARE(f.TXCount->caption(), QString("TX:0"));
        QCOMPARE(f.T_Stop->text(), QString("停止显示"));
        QCOMPARE(f.Timer2.interval(), 1000);
        QVERIFY(!f.Timer2.enabled());
        QCOMPARE(f.U_Port->currentText(), QString("COM1"));
        QCOMPARE(f.U_Bond->currentText(), QString("9600"));
        QCOMPARE(f.U_Check->currentText(), QString("NONE"));
        QCOMPARE(f.U_Data->currentText(), QString("8"));
        QCOMPARE(f.U_Stop->currentText(), QString("1"));
        // A default TerminalState is the expected value, so this also covers fields that no line
        // above names. PortEnabled is 1 after a good start, so its default has to be 1 as well;
        // changing a default or a start-up value alone breaks this.
        QCOMPARE(f.State, [] {
            TerminalState expected;
            return expected;
        }());
        QCOMPARE(f.windowTitle(), QString("VelmoraV1.2"));
        QCOMPARE(f.size(), QSize(687, 428));
    }

    void everyControlHasItsNameAndAnAccessibleName() {
        WindowFixture w;
        const char* names[] = {
            "U_Port",        "U_Bond",      "U_Check",    "U_Data",      "U_Stop",    "U_OPEN",
            "U_Status",      "T_Clear",     "T_Stop",     "T_AutoClear", "T_TypeSet", "T_Type_Hex",
            "T_Type_Dec",    "T_Save",      "T_SaveAs",   "DISPLAY",     "S_Clear",   "Auto_Send",
            "AutoSend_Time", "Send_Button", "Send_Box",   "FrontShow",   "RXCount",   "TXCount",
            "ClearTXRX",     "Open_Filse",  "Send_Files", "Label12",     "Label11",   "Label10",
            "Close_Uart"};
        // The controls are looked up by object name, and the name is passed as the failure text to
        // tell which one is at fault. Trimming makes a name of blanks fail like an empty one,
        // since a screen reader would have nothing to say.
        for (const char* name : names) {
            auto* widget = w.form->findChild<QWidget*>(name);
            QVERIFY2(widget, name);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY2(accessible, name);
            QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(), name);
        }
    }
};

QTEST_MAIN(FormCreateTest)
#include "tst_form_create.moc"
