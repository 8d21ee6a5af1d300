// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive_panel_fixture.h"
#include "support/accessible_name.h"
#include "ui/controls/check_box.h"
#include "ui/window/colors.h"

#include <QLayout>
#include <QPushButton>
#include <QTest>

namespace {
using Fixture = ReceivePanelFixture;
} // namespace

// The receive area's controls: where they are, their start-up states, stopping the display,
// choosing the format and clearing the area.
class TestReceivePanelControls : public QObject {
    Q_OBJECT
  private slots:
    void placesEveryControl_data();
    void placesEveryControl();
    void followsTheWindowSize();
    void startsInItsStartUpStates();
    void stopWithThePortOpenReopensIt();
    void stopWithThePortClosedChangesOnlyTheDisplay();
    void failedReopenLeavesTheDisplayRunning();
    void formatFollowsTheChoices();
    void radioChoiceSurvivesUncheckingTypeSet();
    void clickingTheCheckedRadioChangesNothing();
    void clearEmptiesTheAreaOnly();
};

// Each row is tagged with the object name of a control, and placesEveryControl() uses that tag to
// find the widget. Renaming a control therefore means renaming its row.
void TestReceivePanelControls::placesEveryControl_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QColor>("background"); // panels only

    // A default QColor is invalid, which tells the test to leave the background unchecked.
    const QColor none;
    // The controls' see-through widget at the foot of the column, under the port area.
    QTest::newRow("ReceiveControls")
        << "Panel1" << QRect(0, 163, 129, 161) << QString() << QString() << QString() << none;
    QTest::newRow("Panel3") << "ReceiveControls" << QRect(1, 0, 127, 160) << QString() << QString()
                            << QString() << Colors::kSkyBlue;
    // Positions are relative to the parent named in the row. With the column 324 high, Panel3
    // stands at (1, 163) in the window, so this button is at (9, 171) there.
    QTest::newRow("T_Clear") << "Panel3" << QRect(8, 8, 65, 25) << "清空接收区" << QString()
                             << "清空接收区" << none;
    QTest::newRow("T_Stop") << "Panel3" << QRect(8, 36, 65, 25) << "停止显示" << QString()
                            << "停止显示" << none;
    QTest::newRow("Panel4") << "Panel3" << QRect(76, 8, 49, 25) << QString() << QString()
                            << QString() << Colors::kTeal;
    QTest::newRow("Label6") << "Panel4" << QRect(0, 0, 49, 25) << "接收区:" << QString()
                            << QString() << none;
    QTest::newRow("T_AutoClear") << "Panel3" << QRect(12, 64, 73, 17) << "自动清空"
                                 << "当文件长度超过62行时自动清空"
                                 << "自动清空" << none;
    // One pixel beyond Panel3 on both sides: it covers -1 to 127 where the parent has 0 to 126. A
    // parent clips its children, so the side edges are cut off.
    QTest::newRow("Panel5") << "Panel3" << QRect(-1, 86, 129, 41) << QString() << QString()
                            << QString() << Colors::kSkyBlue;
    QTest::newRow("T_TypeSet") << "Panel5" << QRect(12, 3, 73, 17) << "格式显示"
                               << "选中将以规范的格式显示,否则将按国标码显示"
                               << "格式显示" << none;
    QTest::newRow("T_Type_Hex") << "Panel5" << QRect(11, 21, 44, 17) << "Hex"
                                << "接收区以十六进制规范格式显示,如收到12,将显示为0C"
                                << "Hex" << none;
    // Wider than the room it has: 75 + 113 is 188 in a panel 129 wide. The rest is clipped, so
    // only the geometry shows the full width.
    QTest::newRow("T_Type_Dec") << "Panel5" << QRect(75, 21, 113, 17) << "Dec"
                                << "接收区以十进制规范格式显示,如收到12,将显示为012"
                                << "Dec" << none;
    QTest::newRow("T_Save") << "Panel3" << QRect(8, 132, 49, 25) << "保存" << QString() << "保存"
                            << none;
    QTest::newRow("T_SaveAs") << "Panel3" << QRect(67, 132, 54, 25) << "另存为" << QString()
                              << "另存为" << none;
    // The area's tooltip tells of its right-click menu.
    QTest::newRow("DISPLAY") << "Form1" << QRect(129, 0, 558, 324) << QString()
                             << "右键菜单: 文本编码、ANSI 颜色、查找 (Ctrl+F)、"
                                "记录到文件、时间戳、按静默分帧、带时间戳另存为"
                             << "接收区" << none;
}

void TestReceivePanelControls::placesEveryControl() {
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    QFETCH(QString, accessibleName);
    QFETCH(QColor, background);
    Fixture f;
    // The DISPLAY row expects its parent to be called "Form1", so the window gets that name before
    // the parents are compared.
    f.window.setObjectName("Form1");
    auto* widget = f.find<QWidget>(QTest::currentDataTag());
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
    // Read as a property, so one line serves labels, buttons and check boxes alike. A widget
    // without a "text" property gives an empty string, which suits the rows without a caption.
    QCOMPARE(widget->property("text").toString(), caption);
    QCOMPARE(widget->toolTip(), toolTip);
    // An empty name in a row means "not checked", not "must be empty".
    if (!accessibleName.isEmpty())
        QCOMPARE(accessibleNameOf(widget), accessibleName);
    if (background.isValid())
        QCOMPARE(widget->palette().color(QPalette::Window), background);
}

// The controls keep their height at the foot of the column as it grows and shrinks; the port
// area above takes the rest.
void TestReceivePanelControls::followsTheWindowSize() {
    Fixture f;
    // Qt holds back the resize event of a hidden widget until it is shown, so the window has to be
    // up before the layout can be measured.
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    auto* panel3 = f.find<QWidget>("Panel3");
    QWidget* portArea = f.column->layout()->itemAt(0)->widget();
    f.column->resize(129, 500);
    // Panel3 is mapped to the window because its own geometry is relative to ReceiveControls and
    // would not move. The controls keep 161 pixels, so they start at 500 - 161 = 339, which is
    // also the height of the port area.
    QCOMPARE(QRect(panel3->mapTo(&f.window, QPoint()), panel3->size()), QRect(1, 339, 127, 160));
    QCOMPARE(portArea->geometry(), QRect(0, 0, 129, 339));
    // Shrinking is checked as well as growing: 324 - 161 = 163.
    f.column->resize(129, 324);
    QCOMPARE(QRect(panel3->mapTo(&f.window, QPoint()), panel3->size()), QRect(1, 163, 127, 160));
    QCOMPARE(portArea->geometry(), QRect(0, 0, 129, 163));
}

void TestReceivePanelControls::startsInItsStartUpStates() {
    Fixture f;
    QCOMPARE(f.panel->format(), DisplayFormat::Text);
    QVERIFY(f.panel->displayOn());
    // Hex is checked although disabled. The choice stands ready for the moment T_TypeSet is
    // ticked, and until then the format is Text.
    QVERIFY(f.find<RadioButton>("T_Type_Hex")->isChecked());
    QVERIFY(!f.find<RadioButton>("T_Type_Hex")->isEnabled());
    QVERIFY(!f.find<RadioButton>("T_Type_Dec")->isChecked());
    QVERIFY(!f.find<RadioButton>("T_Type_Dec")->isEnabled());
    QVERIFY(!f.find<CheckBox>("T_TypeSet")->isChecked());
    QVERIFY(f.find<CheckBox>("T_AutoClear")->isChecked());
    QCOMPARE(f.find<QPushButton>("T_Stop")->text(), QString("停止显示"));
    QCOMPARE(f.lines().count(), 0);
    QCOMPARE(f.view()->toPlainText(), QString());
    // Timer1 runs from the start, every millisecond, until a tick finds nothing waiting.
    QVERIFY(f.timer());
    QCOMPARE(f.timer()->interval(), 1);
    QVERIFY(f.timer()->isActive());
}

void TestReceivePanelControls::stopWithThePortOpenReopensIt() {
    Fixture f;
    // Forgets the calls made while the fixture opened the port, so the log holds just what the
    // click causes.
    f.port.log.clear();
    auto* stop = f.find<QPushButton>("T_Stop");
    stop->click();
    // The order matters: the port is closed first and opened again with the same settings.
    QCOMPARE(f.port.log, QStringList({"close", "open COM1 9600,N,8,1"}));
    QVERIFY(f.port.isOpen());
    QVERIFY(!f.panel->displayOn());
    QCOMPARE(stop->text(), QString("继续显示"));
    QCOMPARE(accessibleNameOf(stop), QString("继续显示"));

    stop->click();
    // Still the two entries of the first click, so going on with the display leaves the port
    // alone.
    QCOMPARE(f.port.log.size(), 2);
    QVERIFY(f.panel->displayOn());
    QCOMPARE(stop->text(), QString("停止显示"));
    QCOMPARE(accessibleNameOf(stop), QString("停止显示"));
}

void TestReceivePanelControls::stopWithThePortClosedChangesOnlyTheDisplay() {
    Fixture f;
    f.session.close();
    // Cleared after the session is closed, or that close would be taken for one made by the
    // button.
    f.port.log.clear();
    f.find<QPushButton>("T_Stop")->click();
    QVERIFY(f.port.log.isEmpty());
    QVERIFY(!f.panel->displayOn());
    QCOMPARE(f.find<QPushButton>("T_Stop")->text(), QString("继续显示"));
}

void TestReceivePanelControls::failedReopenLeavesTheDisplayRunning() {
    Fixture f;
    // Makes the reopening fail, after the button has already had the port closed.
    f.port.failures["open"] = {"Port busy", 1};
    f.find<QPushButton>("T_Stop")->click();
    QCOMPARE(f.platform.exceptions, QStringList{"Port busy"});
    // The display and the button's caption must agree after the failure: still running, and still
    // offering to stop.
    QVERIFY(f.panel->displayOn());
    QCOMPARE(f.find<QPushButton>("T_Stop")->text(), QString("停止显示"));
}

void TestReceivePanelControls::formatFollowsTheChoices() {
    Fixture f;
    auto* hex = f.find<RadioButton>("T_Type_Hex");
    auto* decimal = f.find<RadioButton>("T_Type_Dec");
    // Ticking the box enables both radio buttons and takes the format from the checked one, which
    // is Hex at the start.
    f.find<CheckBox>("T_TypeSet")->click();
    QCOMPARE(f.panel->format(), DisplayFormat::Hex);
    QVERIFY(hex->isEnabled());
    QVERIFY(decimal->isEnabled());
    decimal->click();
    QCOMPARE(f.panel->format(), DisplayFormat::Decimal);
    hex->click();
    QCOMPARE(f.panel->format(), DisplayFormat::Hex);
}

void TestReceivePanelControls::radioChoiceSurvivesUncheckingTypeSet() {
    Fixture f;
    auto* formatted = f.find<CheckBox>("T_TypeSet");
    formatted->click();
    f.find<RadioButton>("T_Type_Dec")->click();
    // Unticking returns to Text and disables the radio buttons without clearing them, so the later
    // tick brings back Decimal rather than the Hex of the start.
    formatted->click();
    QCOMPARE(f.panel->format(), DisplayFormat::Text);
    QVERIFY(!f.find<RadioButton>("T_Type_Hex")->isEnabled());
    QVERIFY(!f.find<RadioButton>("T_Type_Dec")->isEnabled());
    QVERIFY(f.find<RadioButton>("T_Type_Dec")->isChecked());
    formatted->click();
    QCOMPARE(f.panel->format(), DisplayFormat::Decimal);
}

void TestReceivePanelControls::clickingTheCheckedRadioChangesNothing() {
    Fixture f;
    f.find<CheckBox>("T_TypeSet")->click();
    // Hex is already checked here. A second click must neither uncheck it nor pass the choice to
    // Dec.
    f.find<RadioButton>("T_Type_Hex")->click();
    QCOMPARE(f.panel->format(), DisplayFormat::Hex);
    QVERIFY(f.find<RadioButton>("T_Type_Hex")->isChecked());
    QVERIFY(!f.find<RadioButton>("T_Type_Dec")->isChecked());
}

void TestReceivePanelControls::clearEmptiesTheAreaOnly() {
    Fixture f;
    f.receiveAll("AB\nC");
    // Retried because the view may draw the text somewhat later than the lines receive it.
    QTRY_COMPARE(f.view()->toPlainText(), QString("AB\nC"));
    // Stopped before the next bytes come, so that they stay in the session instead of going to the
    // area.
    f.find<QPushButton>("T_Stop")->click();
    f.receive("waiting");
    f.find<QPushButton>("T_Clear")->click();
    QCOMPARE(f.lines().count(), 0);
    QTRY_COMPARE(f.view()->toPlainText(), QString());
    // Clearing must not start the display again.
    QVERIFY(!f.panel->displayOn());
    // The 7 bytes of "waiting" are still unread: clearing empties the lines and the view, not what
    // the session holds.
    QCOMPARE(f.session.bytesWaiting(), 7);
}

// The class is declared in a source file, so its moc output has to be included after it for the
// slots to be found.
QTEST_MAIN(TestReceivePanelControls)
#include "tst_receive_panel_controls.moc"
