// SPDX-License-Identifier: GPL-3.0-or-later
// The port column: the settings boxes, the lamp and the open/close button, on the scripted
// port.
#include "port_column.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/shape.h"
#include "ui/port/port_panel.h"
#include "ui/window/colors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
const QString kPortMissing = "系统错误|该串口不存在或串口被占用!请检查...";
const QString kSettingsRefused = "系统错误|设置不正确!请检查...";
const QStringList kStartUp{"check COM1 9600,N,8,1", "open COM1 9600,N,8,1", "close",
                           "open COM1 9600,N,8,1"};

// The port column, with the user's ways of using it.
struct Column : PortColumn {
    using PortColumn::PortColumn;
    [[nodiscard]] QString openCaption() { return find<QPushButton>("U_OPEN")->text(); }
    // The same button opens and closes, so what a click does depends on the state the test has
    // reached.
    void clickOpen() { find<QPushButton>("U_OPEN")->click(); }
    // Picks an item as the user does from the drop-down list.
    void pick(const char* box, const QString& item) {
        // Works in two steps because QComboBox tells a change made by code from a choice made by
        // the user. A failed QVERIFY here returns from this helper alone: the test is marked as
        // failed but its next lines still run.
        ComboBox* combo = find<ComboBox>(box);
        const int index = combo->findText(item);
        QVERIFY(index >= 0);
        combo->setCurrentIndex(index);
        // setCurrentIndex does not send activated, so the signal of a user's choice is sent by
        // hand.
        emit combo->activated(index);
    }
    // Moves the cursor to the end without selecting, so Backspace takes exactly one character:
    // "NONE" becomes "NON" and "COM1" becomes "COM". Nothing is confirmed here; a test that wants
    // the text applied calls pressEnter next.
    void eraseLastCharacter(const char* box) {
        QLineEdit* edit = find<ComboBox>(box)->lineEdit();
        edit->setFocus();
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    // Confirms the typed text with Enter.
    void pressEnter(const char* box) { QTest::keyClick(find<ComboBox>(box), Qt::Key_Return); }
};
} // namespace

class TestPortPanel : public QObject {
    Q_OBJECT
  private slots:
    void startOpensPortOneWithTheDefaultSettings();
    void missingPortOneShowsOneMessageAndStartsClosed();
    void startsWithTheDefaultItems();
    void startsWithAnotherPortAndSettings_data();
    void startsWithAnotherPortAndSettings();
    void settingsChangeWhileOpenReopensWithTheNewText();
    void eachSettingsBoxStoresItsItem_data();
    void eachSettingsBoxStoresItsItem();
    void settingsChangeWhileClosedEndsClosed();
    void missingPortWhileOpenFallsToClosedAndOpenRetriesIt();
    void openClickedTwiceReturnsToOpen();
    void refusedSettingsShowTheMessageAndGoOn_data();
    void refusedSettingsShowTheMessageAndGoOn();
    void textMatchingNoItemStoresPortZeroOrAnEmptyText();
    void typedBaudRate_data();
    void typedBaudRate();
    void typingTheStartOfAnItemSelectsIt();
    void leavingABoxAppliesNothingMore();
    void portItemsNameTheirDevicesWhenTheListOpens();
    void otherPortFailuresReachTheExceptionDisplay();
    void deviceGoneIsShownOnceAndOpenTriesAgain();
    void deviceBackBeforeItsMessageShowsNone();
};

void TestPortPanel::startOpensPortOneWithTheDefaultSettings() {
    Column c(false);
    QSignalSpy wanted(&c.session, &Session::wantedChanged);
    c.panel.start();
    QCOMPARE(c.port.log, kStartUp);
    QVERIFY(c.port.opened);
    QCOMPARE(c.platform.sleeps, QList<int>{10});
    QVERIFY(c.platform.messages.isEmpty());
    QVERIFY(c.platform.exceptions.isEmpty());
    QVERIFY(c.session.wanted());
    QCOMPARE(wanted.count(), 0);
    QCOMPARE(c.lamp(), Colors::kRed);
    QCOMPARE(c.openCaption(), "关闭串口");
}

void TestPortPanel::missingPortOneShowsOneMessageAndStartsClosed() {
    Column c(false);
    c.port.presentPorts.clear();
    QSignalSpy wanted(&c.session, &Session::wantedChanged);
    c.panel.start();
    QCOMPARE(c.platform.messages, QStringList{kPortMissing});
    QVERIFY(c.platform.exceptions.isEmpty());
    QCOMPARE(c.port.log, kStartUp.mid(0, 2)); // ends at the failed open
    QVERIFY(!c.port.opened);
    QVERIFY(!c.session.wanted());
    QCOMPARE(wanted.count(), 1);
    QCOMPARE(wanted.at(0).at(0).toBool(), false);
    QCOMPARE(c.lamp(), Colors::kBlack);
    QCOMPARE(c.openCaption(), "打开串口");
}

void TestPortPanel::startsWithTheDefaultItems() {
    Column c;
    QCOMPARE(c.find<ComboBox>("U_Port")->currentText(), "COM1");
    QCOMPARE(c.find<ComboBox>("U_Port")->count(), 16);
    QCOMPARE(c.find<ComboBox>("U_Bond")->currentText(), "9600");
    // Thirteen rates take the indexes 0 to 12, which is why 115200, the last one, is expected at
    // index 12 further down.
    QCOMPARE(c.find<ComboBox>("U_Bond")->count(), 13);
    QCOMPARE(c.find<ComboBox>("U_Check")->currentText(), "NONE");
    QCOMPARE(c.find<ComboBox>("U_Data")->currentText(), "8");
    QCOMPARE(c.find<ComboBox>("U_Stop")->currentText(), "1");
}

// The port and settings given at start replace COM1 and 9600,N,8,1 for this run: the boxes show
// them (a rate beyond the list as typed text) and the port opens with them.
void TestPortPanel::startsWithAnotherPortAndSettings_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("boxes"); // port, baud, parity, data bits, stop bits
    // The third value of a settings text is one letter in the port's form and a word in the box: E
    // shows as EVEN, M as MARK. The box texts stand in the order in which the test reads the
    // boxes.
    QTest::newRow("COM3, listed rate")
        << 3 << "115200,E,7,2" << QStringList{"COM3", "115200", "EVEN", "7", "2"};
    QTest::newRow("COM1, rate beyond the list")
        << 1 << "250000,M,8,1" << QStringList{"COM1", "250000", "MARK", "8", "1"};
}

void TestPortPanel::startsWithAnotherPortAndSettings() {
    QFETCH(int, port);
    QFETCH(QString, settings);
    QFETCH(QStringList, boxes);
    Column c(false);
    // Makes the row's port present, as otherwise the start would end with the missing port
    // message.
    c.port.presentPorts.insert(port);
    // Has to come before start(), which opens with whatever is set by then. The parse result is
    // dereferenced unchecked, so a new row needs a settings text that the parser accepts.
    c.panel.setStartPort(port, *parseLineSettings(settings).settings);
    c.panel.start();
    const QString open = QStringLiteral("open COM%1 %2").arg(port).arg(settings);
    QCOMPARE(c.port.log, (QStringList{QStringLiteral("check COM%1 %2").arg(port).arg(settings),
                                      open, "close", open}));
    QVERIFY(c.platform.messages.isEmpty());
    QStringList shown;
    for (const char* box : {"U_Port", "U_Bond", "U_Check", "U_Data", "U_Stop"})
        shown << c.find<ComboBox>(box)->currentText();
    QCOMPARE(shown, boxes);

    // A later change starts from them.
    c.pick("U_Stop", "1");
    // The stop bits are the last character, so replacing it gives the expected text:
    // "115200,E,7,2" becomes "115200,E,7,1". The other row already ends in 1 and stays the same. A
    // fall back to 9600,N,8,1 would show here.
    QCOMPARE(FakeSerialPort::text(c.port.settings), settings.left(settings.size() - 1) + "1");
}

void TestPortPanel::settingsChangeWhileOpenReopensWithTheNewText() {
    Column c;
    c.port.log.clear();
    c.pick("U_Check", "EVEN");
    QCOMPARE(c.port.log, (QStringList{"close", "check COM1 9600,E,8,1", "open COM1 9600,E,8,1",
                                      "close", "open COM1 9600,E,8,1"}));
    QVERIFY(c.port.opened);
    QCOMPARE(c.lamp(), Colors::kRed);
    QCOMPARE(c.openCaption(), "关闭串口");
    QVERIFY(c.platform.messages.isEmpty());
}

void TestPortPanel::eachSettingsBoxStoresItsItem_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("settings");
    // Each row changes one field of 9600,N,8,1 and expects the other three untouched, so a box
    // wired to the wrong field fails. For parity the item's first letter is stored, as in SPACE to
    // S.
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
    QTest::newRow("parity odd") << "U_Check"
                                << "ODD"
                                << "9600,O,8,1";
    QTest::newRow("parity space") << "U_Check"
                                  << "SPACE"
                                  << "9600,S,8,1";
}

void TestPortPanel::eachSettingsBoxStoresItsItem() {
    QFETCH(QString, box);
    QFETCH(QString, item);
    QFETCH(QString, settings);
    Column c;
    c.pick(qPrintable(box), item);
    // Reads the settings held by the port, not the text in the box, so the choice must have gone
    // all the way through.
    QCOMPARE(FakeSerialPort::text(c.port.settings), settings);
    QVERIFY(c.port.opened);
}

void TestPortPanel::settingsChangeWhileClosedEndsClosed() {
    Column c;
    c.clickOpen();
    QVERIFY(!c.port.opened);
    c.port.log.clear();
    c.pick("U_Bond", "115200");
    QCOMPARE(c.port.log, (QStringList{"check COM1 115200,N,8,1", "open COM1 115200,N,8,1", "close",
                                      "open COM1 115200,N,8,1", "close"}));
    QVERIFY(!c.port.opened);
    QCOMPARE(c.lamp(), Colors::kBlack);
    QCOMPARE(c.openCaption(), "打开串口");
}

void TestPortPanel::missingPortWhileOpenFallsToClosedAndOpenRetriesIt() {
    Column c;
    c.pick("U_Port", "COM16");
    QCOMPARE(c.platform.messages, QStringList{kPortMissing});
    QVERIFY(!c.port.opened);
    QVERIFY(!c.session.wanted());
    QCOMPARE(c.lamp(), Colors::kBlack);
    QCOMPARE(c.openCaption(), "打开串口");

    c.clickOpen();
    QCOMPARE(c.platform.messages, (QStringList{kPortMissing, kPortMissing}));
    QCOMPARE(c.port.log.last(), "open COM16 9600,N,8,1");
    QVERIFY(!c.session.wanted());
    QCOMPARE(c.openCaption(), "打开串口");

    // An existing port chosen now opens only for a moment: the user still wants it closed.
    c.port.presentPorts.insert(2);
    c.pick("U_Port", "COM2");
    QVERIFY(!c.port.opened);
    QCOMPARE(c.port.port, 2);
    QCOMPARE(c.lamp(), Colors::kBlack);
    c.clickOpen();
    QVERIFY(c.port.opened);
    QCOMPARE(c.lamp(), Colors::kRed);
}

void TestPortPanel::openClickedTwiceReturnsToOpen() {
    Column c;
    QSignalSpy wanted(&c.session, &Session::wantedChanged);
    c.port.log.clear();
    c.clickOpen();
    QCOMPARE(c.port.log, QStringList{"close"});
    QVERIFY(!c.session.wanted());
    QCOMPARE(c.lamp(), Colors::kBlack);
    c.clickOpen();
    QCOMPARE(c.port.log, QStringList{"close"} + kStartUp);
    QVERIFY(c.port.opened);
    QVERIFY(c.session.wanted());
    QCOMPARE(wanted.count(), 2);
    QCOMPARE(c.lamp(), Colors::kRed);
    QCOMPARE(c.openCaption(), "关闭串口");
    QVERIFY(c.platform.messages.isEmpty());
}

// A settings text that the parse or the device refuses shows the message; the port keeps the
// last settings it accepted and opens with them.
void TestPortPanel::refusedSettingsShowTheMessageAndGoOn_data() {
    // The two rows refuse at different steps, the device's own refusal of the settings and the
    // check before it, and must look the same to the user.
    QTest::addColumn<bool>("deviceRefuses");
    QTest::newRow("the device refuses") << true;
    QTest::newRow("the check fails") << false;
}

void TestPortPanel::refusedSettingsShowTheMessageAndGoOn() {
    QFETCH(bool, deviceRefuses);
    Column c;
    if (deviceRefuses)
        c.port.refusedSettings << "9600,N,7,1";
    else
        c.port.failures["check"] = {"COM1 (/dev/x): the device refuses 7 data bits", 1};
    c.pick("U_Data", "7");
    QCOMPARE(c.platform.messages, QStringList{kSettingsRefused});
    QCOMPARE(FakeSerialPort::text(c.port.settings), "9600,N,8,1");
    QVERIFY(c.port.opened);
    QCOMPARE(c.lamp(), Colors::kRed);
}

// A typed text that matches no item selects nothing: once confirmed with Enter, the panel keeps
// port 0 and empty texts; port 0 reaches the default exception display, an empty field the
// settings message.
void TestPortPanel::textMatchingNoItemStoresPortZeroOrAnEmptyText() {
    Column c;
    c.column.show();
    c.port.log.clear();
    c.eraseLastCharacter("U_Check"); // "NON" names no item
    QCOMPARE(c.port.log, QStringList());
    QCOMPARE(c.platform.messages, QStringList());
    c.pressEnter("U_Check");
    QCOMPARE(c.platform.messages, QStringList{kSettingsRefused});
    QCOMPARE(c.port.log.first(), "close");
    QVERIFY(!c.port.log.join('|').contains("check")); // the text itself is refused
    QVERIFY(c.port.opened);
    QCOMPARE(FakeSerialPort::text(c.port.settings), "9600,N,8,1");

    c.eraseLastCharacter("U_Port"); // "COM"
    QCOMPARE(c.platform.exceptions, QStringList());
    c.pressEnter("U_Port");
    QCOMPARE(c.platform.exceptions, QStringList{"Invalid port number"});
    // The refused port number leaves the port closed while the lamp still shows open.
    QVERIFY(!c.port.opened);
    QVERIFY(c.session.wanted());
    QCOMPARE(c.lamp(), Colors::kRed);
}

// The baud box takes any whole rate from 50 to 4,000,000 typed (here pasted) into it and
// confirmed with Enter; any other text is refused with the settings message, and the port keeps
// the last rate accepted. Until Enter, nothing is applied or shown.
void TestPortPanel::typedBaudRate_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("settings"); // what the port opens with
    QTest::addColumn<bool>("refused");
    // The rows hold both limits and their nearest neighbours outside: 50 and 4000000 pass, 49 and
    // 4000001 do not. The comma row matters because the rate is the first field of a
    // comma-separated text: "9600,E" would turn 9600,N,8,1 into 9600,E,N,8,1. The row with a space
    // shows that the text is not trimmed.
    QTest::newRow("250000") << "250000"
                            << "250000,N,8,1" << false;
    QTest::newRow("the lowest, 50") << "50"
                                    << "50,N,8,1" << false;
    QTest::newRow("the highest, 4000000") << "4000000"
                                          << "4000000,N,8,1" << false;
    QTest::newRow("1000000") << "1000000"
                             << "1000000,N,8,1" << false;
    QTest::newRow("49") << "49"
                        << "9600,N,8,1" << true;
    QTest::newRow("4000001") << "4000001"
                             << "9600,N,8,1" << true;
    QTest::newRow("not a number") << "96k"
                                  << "9600,N,8,1" << true;
    QTest::newRow("a space after") << "250000 "
                                   << "9600,N,8,1" << true;
    QTest::newRow("a comma inside") << "9600,E"
                                    << "9600,N,8,1" << true;
}

void TestPortPanel::typedBaudRate() {
    QFETCH(QString, typed);
    QFETCH(QString, settings);
    QFETCH(bool, refused);
    Column c;
    c.column.show();
    QLineEdit* edit = c.find<ComboBox>("U_Bond")->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QGuiApplication::clipboard()->setText(typed);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), typed);
    QCOMPARE(c.platform.messages, QStringList());
    QCOMPARE(FakeSerialPort::text(c.port.settings), "9600,N,8,1");
    c.pressEnter("U_Bond");
    QCOMPARE(c.platform.messages, refused ? QStringList{kSettingsRefused} : QStringList());
    QCOMPARE(FakeSerialPort::text(c.port.settings), settings);
    QVERIFY(c.port.opened);
}

void TestPortPanel::typingTheStartOfAnItemSelectsIt() {
    Column c;
    c.column.show();
    QLineEdit* edit = c.find<ComboBox>("U_Bond")->lineEdit();
    edit->setFocus();
    edit->selectAll();
    // No Enter follows: the four keys are completed to 115200, and naming an item is enough to
    // apply it.
    QTest::keyClicks(edit, "1152");
    QCOMPARE(c.find<ComboBox>("U_Bond")->currentText(), "115200");
    QCOMPARE(c.find<ComboBox>("U_Bond")->selectedIndex(), 12);
    QCOMPARE(FakeSerialPort::text(c.port.settings), "115200,N,8,1");
}

void TestPortPanel::leavingABoxAppliesNothingMore() {
    Column c;
    c.column.show();
    // Without an active window the focus changes below would not send the focus events that this
    // test is about.
    QVERIFY(QTest::qWaitForWindowActive(&c.column));
    c.port.log.clear();
    QLineEdit* parity = c.find<ComboBox>("U_Check")->lineEdit();
    parity->setFocus();
    c.find<ComboBox>("U_Data")->lineEdit()->setFocus(); // leave it untouched
    QCOMPARE(c.port.log, QStringList());
    parity->setFocus();
    parity->selectAll();
    QTest::keyClicks(parity, "EV");
    QCOMPARE(FakeSerialPort::text(c.port.settings), "9600,E,8,1");
    // A copy of the log after "EV" was completed to EVEN and applied. Leaving the box afterwards
    // must add nothing to it.
    const QStringList applied = c.port.log;
    c.find<ComboBox>("U_Bond")->lineEdit()->setFocus(); // leave it after typing
    QCOMPARE(c.port.log, applied);
}

void TestPortPanel::portItemsNameTheirDevicesWhenTheListOpens() {
    // Set before the column exists, so the name is found whether it is read at construction or
    // when the list opens.
    qputenv("VELMORA_COM3", "/dev/ttyTEST3");
    Column c;
    c.column.show();
    ComboBox* ports = c.find<ComboBox>("U_Port");
    ports->showPopup();
    // Indexes start at 0, so COM3 is item 2.
    QCOMPARE(ports->itemData(2, Qt::ToolTipRole).toString(), "COM3: /dev/ttyTEST3");
    ports->hidePopup();
    qunsetenv("VELMORA_COM3");
}

void TestPortPanel::otherPortFailuresReachTheExceptionDisplay() {
    Column c;
    // Makes the first step of a change on an open port fail. Its text is expected unchanged in the
    // exception display, not replaced by one of the two messages above.
    c.port.failures["close"] = {"Device I/O error", 1};
    c.pick("U_Stop", "2");
    QCOMPARE(c.platform.exceptions, QStringList{"Device I/O error"});
    QCOMPARE(c.port.log.last(), "close"); // stopped at the first step
    // An error while closing does not count as the user or the panel giving up the port, so the
    // wish stays.
    QVERIFY(c.session.wanted());
}

// The device going away closes the port: shown once, the lamp and the button say the port is
// closed, and opening it again works once the device is back.
void TestPortPanel::deviceGoneIsShownOnceAndOpenTriesAgain() {
    Column c;
    QSignalSpy wanted(&c.session, &Session::wantedChanged);
    c.port.goAway("the device went away");
    QTRY_COMPARE(c.platform.exceptions, QStringList{"COM1: 设备已断开"});
    QVERIFY(c.platform.messages.isEmpty());
    QVERIFY(!c.session.wanted());
    QCOMPARE(wanted.count(), 1);
    QCOMPARE(c.lamp(), Colors::kBlack);
    QCOMPARE(c.openCaption(), "打开串口");

    c.clickOpen();
    QVERIFY(c.port.opened);
    QCOMPARE(c.lamp(), Colors::kRed);
    QCOMPARE(c.platform.exceptions.size(), 1);
}

// The message that the device went away waits for the event loop; a reconnect that comes
// first leaves nothing to say, and the note says the port is back.
void TestPortPanel::deviceBackBeforeItsMessageShowsNone() {
    Column c;
    c.session.setReconnect(true);
    c.port.goAway("the device went away");
    emit c.session.reconnected();
    QCOMPARE(c.platform.dismissedExceptions, QStringList{"COM1: 设备已断开"});
    // Posted after the message's own call: once it ran, so did that call.
    bool turned = false;
    QMetaObject::invokeMethod(
        &c.panel, [&] { turned = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(turned);
    QVERIFY(c.platform.exceptions.isEmpty());
    QCOMPARE(c.lamp(), Colors::kRed);
}

// The test class is declared in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestPortPanel)
#include "tst_port_panel.moc"
