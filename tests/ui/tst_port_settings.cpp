/*
 * Drives the port boxes and the open button of the whole main window against a scripted serial
 * control that logs each property set on it. A pick or typed text goes through the form's handlers
 * into State and from there to the control, and the tests compare both ends with the lamp, the
 * caption and the recorded messages. Each test builds its own WindowFixture, which starts with
 * COM1 open at 9600,N,8,1. Tests that compare the log clear it first to drop the start-up entries.
 * Text that names no item is applied as it is typed here, with no Enter needed.
 */
#include "ui/colors.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/shape.h"
#include "window_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
const QString PortMissing = "系统错误|该串口不存在或串口被占用!请检查...";
const QString SettingsRefused = "系统错误|设置不正确!请检查...";

// Picks an item as the user does from the drop-down list.
void pick(ComboBox* box, const QString& item) {
    const int index = box->findText(item);
    QVERIFY(index >= 0);
    // Selecting by code does not send activated, so the next line sends it as a user's choice
    // would.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The cursor goes to the end with nothing selected, so one character is removed: "9600" becomes
// "960". That edit alone already triggers the handlers.
void eraseLastCharacter(ComboBox* box) {
    box->lineEdit()->setFocus();
    box->lineEdit()->end(false);
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
}
} // namespace

class PortSettingsTest : public QObject {
    Q_OBJECT
  private slots:
    void settingsChangeWhileOpenReopensWithTheNewText() {
        WindowFixture w;
        w.serial.log.clear();
        pick(w.form->U_Check, "EVEN");
        // The order counts: the port is closed before its settings and number are set, then
        // opened, closed and opened again.
        QCOMPARE(w.serial.log, (QStringList{"PortOpen=false", "Settings=9600,E,8,1", "CommPort=1",
                                            "PortOpen=true", "PortOpen=false", "PortOpen=true"}));
        QVERIFY(w.serial.open);
        // State keeps the item's whole word, while the settings text sent to the control carries
        // only its first letter, E.
        QCOMPARE(w.form->State.ParityText, QByteArray("EVEN"));
        QCOMPARE(w.form->U_Status->fill(), Colors::Red);
        QCOMPARE(w.form->U_OPEN->text(), QString("关闭串口"));
        QVERIFY(w.platform.messages.isEmpty());
    }

    void eachSettingsBoxStoresItsItem_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("settings");
        // Each row moves one field away from 9600,N,8,1, so a handler that stores into the wrong
        // field is caught.
        QTest::newRow("baud") << "U_Bond"
                              << "115200"
                              << "115200,N,8,1";
        QTest::newRow("data bits") << "U_Data"
                                   << "7"
                                   << "9600,N,7,1";
        QTest::newRow("stop bits") << "U_Stop"
                                   << "2"
                                   << "9600,N,8,2";
        QTest::newRow("parity mark") << "U_Check"
                                     << "MARK"
                                     << "9600,M,8,1";
    }
    void eachSettingsBoxStoresItsItem() {
        QFETCH(QString, box);
        QFETCH(QString, item);
        QFETCH(QString, settings);
        WindowFixture w;
        // Looks the box up by object name, so a row's name must match a box in the form; findChild
        // gives null otherwise.
        pick(w.form->findChild<ComboBox*>(box), item);
        QCOMPARE(w.serial.settings, settings);
        QVERIFY(w.serial.open);
    }

    void settingsChangeWhileClosedEndsClosed() {
        WindowFixture w;
        w.form->U_OPEN->click();
        QVERIFY(!w.serial.open);
        w.serial.log.clear();
        pick(w.form->U_Bond, "115200");
        // The closed port is opened to apply the settings and closed at the end, so the log starts
        // with Settings and finishes with PortOpen=false.
        QCOMPARE(w.serial.log, (QStringList{"Settings=115200,N,8,1", "CommPort=1", "PortOpen=true",
                                            "PortOpen=false", "PortOpen=true", "PortOpen=false"}));
        QVERIFY(!w.serial.open);
        QCOMPARE(w.form->U_Status->fill(), Colors::Black);
        QCOMPARE(w.form->U_OPEN->text(), QString("打开串口"));
    }

    void missingPortWhileOpenFallsToClosedAndOpenRetriesIt() {
        WindowFixture w;
        pick(w.form->U_Port, "COM16");
        // The chosen number is stored even though opening it fails, which is what lets the next
        // click try COM16 again.
        QCOMPARE(w.form->State.PortNumber, 16);
        QCOMPARE(w.platform.messages, QStringList{PortMissing});
        QVERIFY(!w.serial.open);
        // The failed open also clears the user's wish, so the lamp and caption show closed.
        QCOMPARE(w.form->State.PortEnabled, 0);
        QCOMPARE(w.form->U_Status->fill(), Colors::Black);
        QCOMPARE(w.form->U_OPEN->text(), QString("打开串口"));

        w.form->U_OPEN->click();
        QCOMPARE(w.platform.messages, (QStringList{PortMissing, PortMissing}));
        QCOMPARE(w.serial.commPort, 16);
        QCOMPARE(w.form->State.PortEnabled, 0);
        QCOMPARE(w.form->U_OPEN->text(), QString("打开串口"));

        // An existing port chosen now opens only for a moment: the user still wants it closed.
        w.serial.presentPorts.insert(2);
        pick(w.form->U_Port, "COM2");
        QVERIFY(!w.serial.open);
        // COM2 stays set on the closed control, ready for the click below.
        QCOMPARE(w.serial.commPort, 2);
        QCOMPARE(w.form->U_Status->fill(), Colors::Black);
        w.form->U_OPEN->click();
        QVERIFY(w.serial.open);
        QCOMPARE(w.form->U_Status->fill(), Colors::Red);
    }

    void openClickedTwiceReturnsToOpen() {
        WindowFixture w;
        w.serial.log.clear();
        w.form->U_OPEN->click();
        QCOMPARE(w.serial.log, QStringList{"PortOpen=false"});
        QCOMPARE(w.form->State.PortEnabled, 0);
        QCOMPARE(w.form->U_Status->fill(), Colors::Black);
        w.form->U_OPEN->click();
        // The first entry is the closing click; the other five are one full opening.
        QCOMPARE(w.serial.log, (QStringList{"PortOpen=false", "Settings=9600,N,8,1", "CommPort=1",
                                            "PortOpen=true", "PortOpen=false", "PortOpen=true"}));
        QVERIFY(w.serial.open);
        QCOMPARE(w.form->State.PortEnabled, 1);
        QCOMPARE(w.form->U_Status->fill(), Colors::Red);
        QCOMPARE(w.form->U_OPEN->text(), QString("关闭串口"));
        QVERIFY(w.platform.messages.isEmpty());
    }

    void refusedSettingsShowTheMessageAndGoOn() {
        WindowFixture w;
        w.serial.refusedSettings << "9600,N,7,1";
        pick(w.form->U_Data, "7");
        QCOMPARE(w.platform.messages, QStringList{SettingsRefused});
        // State and the control differ after a refusal: State holds the 7 that was picked, the
        // control still has 8 data bits.
        QCOMPARE(w.form->State.DataBitsText, QByteArray("7"));
        QCOMPARE(w.serial.settings, QString("9600,N,8,1")); // the control keeps what it had
        QVERIFY(w.serial.open);
        QCOMPARE(w.form->U_Status->fill(), Colors::Red);
    }

    // A typed text that matches no item selects nothing: the handlers store port 0 and empty
    // texts; port 0 reaches the default exception display, an empty field the settings message.
    void textMatchingNoItemStoresPortZeroOrAnEmptyText() {
        WindowFixture w;
        w.form->show();
        eraseLastCharacter(w.form->U_Bond); // "960" names no item
        QCOMPARE(w.form->State.BaudText, QByteArray());
        // The empty rate makes the settings text unusable, so it is refused at once and the port
        // is opened again as it was.
        QCOMPARE(w.platform.messages, QStringList{SettingsRefused});
        QVERIFY(w.serial.open);

        eraseLastCharacter(w.form->U_Port); // "COM"
        QCOMPARE(w.form->State.PortNumber, 0);
        QCOMPARE(w.platform.exceptions, QStringList{"Invalid port number"});
        // The refused port number leaves the port closed while the lamp still shows open.
        QVERIFY(!w.serial.open);
        // A refused number leaves the wish at 1, unlike a missing port, which sets it to 0.
        QCOMPARE(w.form->State.PortEnabled, 1);
        QCOMPARE(w.form->U_Status->fill(), Colors::Red);
    }

    void typingTheStartOfAnItemSelectsIt() {
        WindowFixture w;
        w.form->show();
        w.form->U_Bond->lineEdit()->setFocus();
        w.form->U_Bond->lineEdit()->selectAll();
        QTest::keyClicks(w.form->U_Bond->lineEdit(), "1152");
        QCOMPARE(w.form->U_Bond->currentText(), QString("115200"));
        // 115200 is the last of the rates, at index 12 counted from 0.
        QCOMPARE(w.form->U_Bond->selectedIndex(), 12);
        QCOMPARE(w.form->State.BaudText, QByteArray("115200"));
        QCOMPARE(w.serial.settings, QString("115200,N,8,1"));
    }

    void leavingABoxAppliesNothingMore() {
        WindowFixture w;
        w.form->show();
        // Leaving a box is noticed through focus events, which need an active window.
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.serial.log.clear();
        w.form->U_Check->lineEdit()->setFocus();
        w.form->U_Data->lineEdit()->setFocus(); // leave it untouched
        QCOMPARE(w.serial.log, QStringList());
        w.form->U_Check->lineEdit()->setFocus();
        w.form->U_Check->lineEdit()->selectAll();
        QTest::keyClicks(w.form->U_Check->lineEdit(), "EV");
        QCOMPARE(w.serial.settings, QString("9600,E,8,1"));
        // Keeps the log after "EV" has become EVEN and been applied; moving the focus away must
        // not apply it a second time.
        const QStringList applied = w.serial.log;
        w.form->U_Bond->lineEdit()->setFocus(); // leave it after typing
        QCOMPARE(w.serial.log, applied);
    }

    void portItemsNameTheirDevicesWhenTheListOpens() {
        // Set before the window is built, and removed at the end because the environment is shared
        // by the whole process.
        qputenv("VELMORA_COM3", "/dev/ttyTEST3");
        WindowFixture w;
        w.form->show();
        w.form->U_Port->showPopup();
        QCOMPARE(w.form->U_Port->itemData(2, Qt::ToolTipRole).toString(),
                 QString("COM3: /dev/ttyTEST3"));
        w.form->U_Port->hidePopup();
        qunsetenv("VELMORA_COM3");
    }

    void otherControlFailuresReachTheExceptionDisplay() {
        WindowFixture w;
        // Fails the first step of a change on an open port. No later step may run, and the error's
        // own text is displayed.
        w.serial.failures["PortOpen=false"] = {"Device I/O error", 1};
        pick(w.form->U_Stop, "2");
        QCOMPARE(w.platform.exceptions, QStringList{"Device I/O error"});
        QCOMPARE(w.serial.log.last(), QString("PortOpen=false")); // stopped at step 1
        QCOMPARE(w.form->State.PortEnabled, 1);
    }
};

QTEST_MAIN(PortSettingsTest)
#include "tst_port_settings.moc"
