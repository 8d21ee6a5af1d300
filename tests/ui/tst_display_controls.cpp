/*
 * Clicks the display controls of a window whose serial port is a fake, then reads back State, the
 * captions and the port's log. A fresh WindowFixture in each test hands over a started window with
 * its port open, so a test that needs another starting point changes that first. Stopping the
 * display goes through the port as well as the screen. The format comes from a check box and two
 * radio buttons taken together.
 */
#include "ui/controls/check_box.h"
#include "ui/controls/panel.h"
#include "ui/receive/receive_view.h"
#include "window_fixture.h"

#include <QPushButton>
#include <QTest>

// Stopping the display, choosing the format and clearing the area.
class TestDisplayControls : public QObject {
    Q_OBJECT
  private slots:
    void stopWithThePortOpenClosesAndReopensIt();
    void stopWithThePortClosedChangesOnlyTheDisplay();
    void failedReopenLeavesTheDisplayRunning();
    void formatFollowsTheChoices();
    void radioChoiceSurvivesUncheckingTypeSet();
    void clickingTheCheckedRadioChangesNothing();
    void clearEmptiesTheAreaOnly();
};

void TestDisplayControls::stopWithThePortOpenClosesAndReopensIt() {
    WindowFixture w;
    // Start-up leaves its own writes in the log, so it is emptied before the click. Stopping then
    // adds a close and an open, while going on adds nothing, which is why the size is still 2 at
    // the end.
    w.serial.log.clear();
    w.form->T_Stop->click();
    QCOMPARE(w.serial.log, QStringList({"PortOpen=false", "PortOpen=true"}));
    QVERIFY(w.serial.open);
    QCOMPARE(w.form->State.DisplayOn, 0);
    QCOMPARE(w.form->T_Stop->text(), QString("继续显示"));

    w.form->T_Stop->click();
    QCOMPARE(w.serial.log.size(), 2);
    QCOMPARE(w.form->State.DisplayOn, 1);
    QCOMPARE(w.form->T_Stop->text(), QString("停止显示"));
}

void TestDisplayControls::stopWithThePortClosedChangesOnlyTheDisplay() {
    WindowFixture w;
    w.serial.setPortOpen(false);
    // Cleared after the close, so that the empty log below speaks for the click alone.
    w.serial.log.clear();
    w.form->T_Stop->click();
    QVERIFY(w.serial.log.isEmpty());
    QCOMPARE(w.form->State.DisplayOn, 0);
    QCOMPARE(w.form->T_Stop->text(), QString("继续显示"));
}

void TestDisplayControls::failedReopenLeavesTheDisplayRunning() {
    WindowFixture w;
    // One failure is armed: the open that follows the close. The display must then stay on, flag
    // and caption alike.
    w.serial.failures["PortOpen=true"] = {"Port busy", 1};
    w.form->T_Stop->click();
    QCOMPARE(w.platform.exceptions, QStringList{"Port busy"});
    QCOMPARE(w.form->State.DisplayOn, 1);
    QCOMPARE(w.form->T_Stop->text(), QString("停止显示"));
}

void TestDisplayControls::formatFollowsTheChoices() {
    WindowFixture w;
    QCOMPARE(w.form->State.DisplayFormat, FmtText);
    QVERIFY(!w.form->T_Type_Hex->isEnabled());
    w.form->T_TypeSet->click();
    QCOMPARE(w.form->State.DisplayFormat, FmtHex);
    QVERIFY(w.form->T_Type_Hex->isEnabled());
    QVERIFY(w.form->T_Type_Dec->isEnabled());
    w.form->T_Type_Dec->click();
    QCOMPARE(w.form->State.DisplayFormat, FmtDec);
    w.form->T_Type_Hex->click();
    QCOMPARE(w.form->State.DisplayFormat, FmtHex);
}

void TestDisplayControls::radioChoiceSurvivesUncheckingTypeSet() {
    WindowFixture w;
    w.form->T_TypeSet->click();
    w.form->T_Type_Dec->click();
    w.form->T_TypeSet->click();
    QCOMPARE(w.form->State.DisplayFormat, FmtText);
    QVERIFY(!w.form->T_Type_Hex->isEnabled());
    QVERIFY(!w.form->T_Type_Dec->isEnabled());
    // The disabled radio keeps its check, and that check is what brings decimal back below.
    QVERIFY(w.form->T_Type_Dec->isChecked());
    w.form->T_TypeSet->click();
    QCOMPARE(w.form->State.DisplayFormat, FmtDec);
}

void TestDisplayControls::clickingTheCheckedRadioChangesNothing() {
    WindowFixture w;
    w.form->T_TypeSet->click();
    w.form->T_Type_Hex->click();
    QCOMPARE(w.form->State.DisplayFormat, FmtHex);
    QVERIFY(w.form->T_Type_Hex->isChecked());
    QVERIFY(!w.form->T_Type_Dec->isChecked());
}

void TestDisplayControls::clearEmptiesTheAreaOnly() {
    WindowFixture w;
    w.serial.receive("AB\nC");
    w.form->Timer1Timer();
    w.form->T_StopClick();
    // Put in after the stop and never read, so clearing must leave it in the port.
    w.serial.input = "waiting";
    w.form->T_Clear->click();
    // The stored lines are empty at once; the widget's text may follow from the event loop, so it
    // is waited for.
    QCOMPARE(w.form->DISPLAY->lines().count(), 0);
    QTRY_COMPARE(w.form->DISPLAY->toPlainText(), QString());
    QCOMPARE(w.form->State.DisplayOn, 0);
    QCOMPARE(w.form->RXCount->caption(), QString("RX:1"));
    QCOMPARE(w.serial.input, QByteArray("waiting"));
}

QTEST_MAIN(TestDisplayControls)
#include "tst_display_controls.moc"
