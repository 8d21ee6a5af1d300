// SPDX-License-Identifier: GPL-3.0-or-later
// The ready commands' window offscreen, on the scripted port: rows and their send buttons,
// Ctrl+1 to Ctrl+9 from either window, editing the list and keeping it, sequences that wait
// for the board's answer, and sending while the port is closed, a file is loaded or the
// device goes away.
#include "core/quick_send/command_file.h"
#include "tests/support/kept_commands.h"
#include "tests/support/ready_commands.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/language/language.h"
#include "ui/quick_send/quick_send.h"
#include "ui/quick_send/quick_send_choices.h"
#include "ui/quick_send/quick_send_window.h"
#include "ui/receive/receive_view.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Kind = CommandStep::Kind;

// A sequence of three steps for the tests of waiting. The steps replace the one that plainCommand
// made, while the line ending stays with the command and is added to both sends: AT goes out as
// "AT\r\n" and AT+CSQ as "AT+CSQ\r\n". The answer has 1000 ms to come.
QuickCommand atThenCsq() {
    QuickCommand command = plainCommand("Signal", "AT", "crlf");
    command.steps = {
        {Kind::Send, "AT"}, {Kind::WaitFor, "OK", false, 1000}, {Kind::Send, "AT+CSQ"}};
    return command;
}

// Eleven commands: more than the keys reach.
QList<QuickCommand> eleven() {
    // Named C1 to C11 with the texts c1 to c11, so a row's number can be read off its caption.
    QList<QuickCommand> commands;
    for (int i = 1; i <= 11; ++i)
        commands << plainCommand(QStringLiteral("C%1").arg(i), QStringLiteral("c%1").arg(i));
    return commands;
}

// The main window with its ready commands, on a clock the test moves.
struct Fixture : WindowFixture {
    qint64 nowMs = 0;
    // The base class has built the window by the time this reference is bound. Fixtures are
    // therefore created after keepCommands, or the window would start without the commands.
    QuickSend& quick = window->quickSend();

    Fixture() {
        // Deadlines are measured on nowMs, so a timeout is reached by setting a number and not by
        // waiting. The function keeps a pointer to this fixture, which must stay where it is.
        quick.setClock([this] { return nowMs; });
        // Drops anything written while the window was being built, so the tests can compare the
        // output from its first byte.
        port.output.clear();
    }

    // The window does not exist until it is first shown, so it is shown before it is fetched. The
    // helpers below go through here and thus open it as a side effect.
    QuickSendWindow& open() {
        quick.showWindow();
        return *quick.window();
    }
    QTableWidget& table() { return *open().findChild<QTableWidget*>("quickCommands"); }
    // Looked up anew at each call, so no test holds on to a button across a change of the rows.
    // Column 0 must hold a push button: the cast does not check.
    QPushButton& sendButton(int row) {
        return *static_cast<QPushButton*>(table().cellWidget(row, 0));
    }
    QPushButton& button(const char* name) { return *open().findChild<QPushButton*>(name); }
    // The editor box the window opened, once it is there.
    QDialog* editor() { return open().findChild<QDialog*>("QuickCommandEditor"); }
};

} // namespace

// Most tests follow one path: keep a list, build a Fixture, press a row's button or key, then
// compare the bytes on the scripted port, the row's status and the messages the platform recorded.
// Received data is handled in the event loop, so checks after receive wait for a visible sign of
// it, while sends can be compared right after the click.
class TestQuickSend : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void openedFromTheSendMenus();
    void rowsShowTheList();
    void buttonAndKeysSendByTheCommandsRules();
    void keysReachFromTheQuickSendWindow();
    void sendsAsTheSendButtonDoes();
    void addEditDuplicateMoveRemoveAreKept();
    void editorRefusesABadCommand();
    void editorShowsEveryStepWhole_data();
    void editorShowsEveryStepWhole();
    void sequenceWaitsForTheAnswer();
    void timeoutStopsWithAMessage();
    void clickStopsARun();
    void repeatingCommandRepeatsUntilStopped();
    void deviceGoneStopsEverythingWithOneMessage();
    void importAddsOrRefusesWithoutLoss();
    void exportWritesTheList();
    void badStoredListIsKeptAside();
    void sizeAndPlaceRemembered();
    void followsTheLanguage();
};

// Settings and commands outlive a window, so both are dropped before each test builds its own.
void TestQuickSend::init() {
    QSettings().clear();
    forgetKeptCommands();
}

void TestQuickSend::cleanup() {
    forgetKeptCommands();
    // The language holds for the whole program. It is set back here and not at the end of a test,
    // because a failed check leaves the test early and the Chinese texts compared elsewhere would
    // then not match.
    applyLanguage("zh");
}

void TestQuickSend::openedFromTheSendMenus() {
    Fixture f;
    QVERIFY(!f.quick.window()); // a first-time user's window is the same as before
    auto* sendButton = f.find<QPushButton>("Send_Button");
    // Asks for the menu by its signal, with no mouse event. The call returns while the menu is up,
    // which is why the active popup can be picked up on the next line.
    emit sendButton->customContextMenuRequested(QPoint(4, 4));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* quickSend = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QString::fromUtf8("快捷发送..."))
            quickSend = action;
    QVERIFY(quickSend);
    quickSend->trigger();
    // Triggering an action from code does not close its menu, and an open popup would go on taking
    // the input.
    menu->close();
    QVERIFY(f.quick.window());
    QTRY_VERIFY_WITH_TIMEOUT(f.quick.window()->isVisible(), 30000);
    QCOMPARE(f.quick.window()->windowTitle(), QString::fromUtf8("快捷发送"));
}

void TestQuickSend::rowsShowTheList() {
    QList<QuickCommand> commands = eleven();
    // The second row gets a sequence, so one table shows both a single send and the summary of
    // several steps.
    commands[1] = atThenCsq();
    keepCommands(commands);
    Fixture f;
    QTableWidget& table = f.table();
    QCOMPARE(table.rowCount(), 11);
    QCOMPARE(f.sendButton(0).text(), QString::fromUtf8("▶ C1"));
    QCOMPARE(f.sendButton(1).text(), QString::fromUtf8("▶ Signal"));
    QCOMPARE(table.item(0, 1)->text(), "Ctrl+1");
    QCOMPARE(table.item(8, 1)->text(), "Ctrl+9");
    // Row 9 is the tenth command. The keys end at Ctrl+9, so its cell is empty.
    QCOMPARE(table.item(9, 1)->text(), QString());
    QCOMPARE(table.item(1, 2)->text(),
             QString::fromUtf8("发送 AT → 等待 \"OK\" (超时 1000 毫秒) → 发送 AT+CSQ"));
}

void TestQuickSend::buttonAndKeysSendByTheCommandsRules() {
    // The command is hex and names a line ending too. Four bytes are expected below, so the ending
    // is not added to hex.
    QuickCommand hex = plainCommand("Read", "01 03 00 00", "crlf");
    hex.hex = true;
    keepCommands({plainCommand("AT", "AT", "crlf"), hex,
                  plainCommand(QString::fromUtf8("中"), QString::fromUtf8("发"))});
    Fixture f;
    f.sendButton(0).click();
    QCOMPARE(f.port.output, QByteArray("AT\r\n"));
    f.port.output.clear();
    f.window->show();
    // Shortcuts are delivered to the active window, so a key pressed earlier would be lost.
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QTest::keyClick(f.window.get(), Qt::Key_2, Qt::ControlModifier);
    // The length is given because the bytes hold zeros, at which a plain C string would end.
    QCOMPARE(f.port.output, QByteArray("\x01\x03\x00\x00", 4));
    QTest::keyClick(f.window.get(), Qt::Key_3, Qt::ControlModifier);
    // The third command's one character goes out as b7 a2, its GBK form. In UTF-8 it would be
    // three bytes.
    QCOMPARE(f.port.output, QByteArray("\x01\x03\x00\x00\xb7\xa2", 6));
    QTest::keyClick(f.window.get(), Qt::Key_4, Qt::ControlModifier); // no fourth command
    QCOMPARE(f.port.output.size(), 6);
    // The counter adds up bytes over all the sends: 4 for AT with CR LF, 4 for the hex and 2 for
    // the character. Clearing the port's output did not touch it.
    QCOMPARE(f.find<Panel>("TXCount")->caption(), QStringLiteral("TX:10"));
}

void TestQuickSend::keysReachFromTheQuickSendWindow() {
    keepCommands({plainCommand("AT", "AT", "cr")});
    Fixture f;
    f.window->show();
    QuickSendWindow& window = f.open();
    // The main window is open as well, but the key goes to this one: the shortcut has to work
    // without the main window being active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(f.port.output, QByteArray("AT\r"));
}

void TestQuickSend::sendsAsTheSendButtonDoes() {
    keepCommands({plainCommand("AT", "AT")});
    Fixture f;
    // The port closed by hand: nothing goes out, nothing is shown.
    f.find<QPushButton>("U_OPEN")->click();
    QCOMPARE(f.port.isOpen(), false);
    f.sendButton(0).click();
    QCOMPARE(f.port.output, QByteArray());
    QCOMPARE(f.platform.exceptions, QStringList());
    // The same button opens the port again. The send after it shows that the command was held back
    // by the closed port and not by something else.
    f.find<QPushButton>("U_OPEN")->click();
    f.sendButton(0).click();
    QCOMPARE(f.port.output, QByteArray("AT"));

    // A file loaded: the send buttons are off, as the send button is.
    QTemporaryDir dir;
    QFile file(dir.filePath("a.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("file");
    file.close();
    f.platform.openAnswers.push_back(file.fileName());
    f.find<QPushButton>("Open_Filse")->click();
    QVERIFY(!f.find<QPushButton>("Send_Button")->isEnabled());
    QVERIFY(!f.sendButton(0).isEnabled());
    // A disabled button ignores clicks, so the function behind the keys is called directly. It has
    // to refuse by itself.
    f.quick.sendOrStop(0); // Ctrl+1
    QCOMPARE(f.port.output, QByteArray("AT"));
    // Clearing the send area lets go of the loaded file, and the row's button comes back with it.
    f.find<QPushButton>("S_Clear")->click();
    QVERIFY(f.sendButton(0).isEnabled());
}

void TestQuickSend::addEditDuplicateMoveRemoveAreKept() {
    Fixture f;
    f.button("addCommand").click();
    // The click returns with the editor still open, so the test can fill it in. An editor that
    // blocked until closed would hang here.
    QDialog* editor = f.editor();
    QVERIFY(editor);
    editor->findChild<QLineEdit*>("commandName")->setText("AT");
    auto* steps = editor->findChild<QTableWidget*>("commandSteps");
    // A new command starts with one step, so row 0 is already there to be filled.
    steps->item(0, 1)->setText("AT");
    editor->findChild<QComboBox*>("commandLineEnding")->setCurrentIndex(3); // CR LF
    editor->findChild<QPushButton*>("commandOk")->click();
    QCOMPARE(f.table().rowCount(), 1);
    // The list is kept as soon as the editor is accepted, not when the window closes.
    QCOMPARE(keptCommands(), QList<QuickCommand>{plainCommand("AT", "AT", "crlf")});
    // The editor is found by name, so the next search could return the old one if it were still
    // there.
    QTRY_VERIFY_WITH_TIMEOUT(!f.editor(), 30000); // the box deletes itself

    f.button("duplicateCommand").click();
    QCOMPARE(f.table().rowCount(), 2);
    // The copy goes below its original and becomes the selected row, so the buttons used next act
    // on it.
    QCOMPARE(f.open().selectedRow(), 1);
    f.table().cellDoubleClicked(1, 2); // edit the copy
    editor = f.editor();
    QVERIFY(editor);
    editor->findChild<QLineEdit*>("commandName")->setText("Wait");
    editor->findChild<QPushButton*>("addStep")->click();
    steps = editor->findChild<QTableWidget*>("commandSteps");
    // In a step's row, column 0 holds the kind, 1 the text, 2 the time in milliseconds and 3 a
    // check box. Choosing the kind comes first here, before the cells that belong to waiting are
    // filled.
    static_cast<QComboBox*>(steps->cellWidget(1, 0))->setCurrentIndex(2); // wait for an answer
    steps->item(1, 1)->setText("O.");
    static_cast<QSpinBox*>(steps->cellWidget(1, 2))->setValue(250);
    static_cast<QCheckBox*>(steps->cellWidget(1, 3))->setChecked(true);
    auto* checksum = editor->findChild<QComboBox*>("commandChecksum");
    auto* turnedRound = editor->findChild<QCheckBox*>("commandChecksumTurnedRound");
    QCOMPARE(checksum->currentText(), QString::fromUtf8("同发送区"));
    QVERIFY(!turnedRound->isEnabled()); // the send area's checksum is turned round there
    checksum->setCurrentText("CRC-16/MODBUS");
    turnedRound->setChecked(true);
    editor->findChild<QPushButton*>("commandOk")->click();
    // The copy keeps the text and line ending of its original. What was changed in the editor is
    // added to it here, and the first command must come through untouched.
    QuickCommand wait = plainCommand("Wait", "AT", "crlf");
    wait.steps << CommandStep{Kind::WaitFor, "O.", true, 250};
    wait.checksum = "CRC-16/MODBUS";
    wait.checksumTurnedRound = true;
    QCOMPARE(keptCommands(), (QList<QuickCommand>{plainCommand("AT", "AT", "crlf"), wait}));

    f.button("moveCommandUp").click();
    QCOMPARE(keptCommands(), (QList<QuickCommand>{wait, plainCommand("AT", "AT", "crlf")}));
    // The selection moves with the command, from row 1 to row 0, so a second press would go on
    // with the same one. At the top there is nowhere left to go and the button is off.
    QCOMPARE(f.open().selectedRow(), 0);
    QVERIFY(!f.button("moveCommandUp").isEnabled());
    f.button("moveCommandDown").click();
    QCOMPARE(keptCommands(), (QList<QuickCommand>{plainCommand("AT", "AT", "crlf"), wait}));

    // Removing asks first; "取消" keeps the command.
    f.platform.choiceAnswers = {1};
    f.button("removeCommand").click();
    QCOMPARE(f.table().rowCount(), 2);
    f.platform.choiceAnswers = {0};
    f.button("removeCommand").click();
    QCOMPARE(f.platform.questions.last(), QString::fromUtf8("快捷发送|删除命令 \"Wait\"?"));
    QCOMPARE(keptCommands(), QList<QuickCommand>{plainCommand("AT", "AT", "crlf")});
    QCOMPARE(f.table().rowCount(), 1);
}

void TestQuickSend::editorRefusesABadCommand() {
    keepCommands({plainCommand("AT", "AT")});
    Fixture f;
    // Editing works on the selected row, so one has to be chosen first.
    f.open().selectRow(0);
    f.button("editCommand").click();
    QDialog* editor = f.editor();
    QVERIFY(editor);
    editor->findChild<QCheckBox*>("commandHex")->setChecked(true); // "AT" is no hex
    editor->findChild<QPushButton*>("commandOk")->click();
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY2(f.platform.messages.first().startsWith(QString::fromUtf8("命令有误|第 1 步:")),
             qPrintable(f.platform.messages.first()));
    QVERIFY(f.editor() && f.editor()->isVisible()); // open still, to mend it
    QCOMPARE(keptCommands(), QList<QuickCommand>{plainCommand("AT", "AT")});

    // A checksum typed by a name that names none, then by an alias.
    editor->findChild<QCheckBox*>("commandHex")->setChecked(false);
    auto* checksum = editor->findChild<QComboBox*>("commandChecksum");
    checksum->setEditText("CRC-99");
    editor->findChild<QPushButton*>("commandOk")->click();
    QCOMPARE(f.platform.messages.size(), 2);
    QVERIFY2(f.platform.messages.last().startsWith(QString::fromUtf8("命令有误|校验: “CRC-99”")),
             qPrintable(f.platform.messages.last()));
    // An alias is accepted, but the command keeps the full name: "xmodem" is stored as
    // CRC-16/XMODEM.
    checksum->setEditText("xmodem");
    editor->findChild<QPushButton*>("commandOk")->click();
    QuickCommand checked = plainCommand("AT", "AT");
    checked.checksum = "CRC-16/XMODEM";
    QCOMPARE(keptCommands(), QList<QuickCommand>{checked});
}

void TestQuickSend::editorShowsEveryStepWhole_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << "zh";
    QTest::newRow("English") << "en";
}

// Each step's kind is read whole, and eight steps show without scrolling.
void TestQuickSend::editorShowsEveryStepWhole() {
    QFETCH(QString, language);
    // Three steps from the sequence and five more waits make eight. Waiting steps fill all the
    // columns of a row.
    QuickCommand eight = atThenCsq();
    while (eight.steps.size() < 8)
        eight.steps << CommandStep{Kind::WaitFor, "OK", false, 1000};
    keepCommands({eight});
    Fixture f;
    // The main window is already built, so the editor opened next has to take its texts and widths
    // from the new language.
    QVERIFY(applyLanguage(language));
    f.table().cellDoubleClicked(0, 2);
    QDialog* editor = f.editor();
    QVERIFY(editor);
    editor->show();
    // Widths and row positions are settled once the window has been laid out and exposed. Measured
    // earlier, they would say nothing about what the user sees.
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    auto* steps = editor->findChild<QTableWidget*>("commandSteps");
    for (int row = 0; row < steps->rowCount(); ++row) {
        auto* kind = static_cast<QComboBox*>(steps->cellWidget(row, 0));
        // A box narrower than its size hint would cut its caption short.
        QVERIFY2(kind->width() >= kind->sizeHint().width(), qPrintable(kind->currentText()));
    }
    // The position is counted from the top of the viewport, so adding the height of row 7 gives
    // the lower edge of the eighth step. It may not lie below the viewport's own height.
    const int lastRowEnd = steps->rowViewportPosition(7) + steps->rowHeight(7);
    QVERIFY2(
        lastRowEnd <= steps->viewport()->height(),
        qPrintable(QStringLiteral("%1 > %2").arg(lastRowEnd).arg(steps->viewport()->height())));
}

void TestQuickSend::sequenceWaitsForTheAnswer() {
    keepCommands({atThenCsq()});
    Fixture f;
    f.sendButton(0).click();
    QCOMPARE(f.port.output, QByteArray("AT\r\n"));
    QVERIFY(f.quick.isRunning(0));
    // The first step is already done when the click returns, so the status shows the second,
    // counted from 1.
    QCOMPARE(f.table().item(0, 3)->text(),
             QString::fromUtf8("第 2 步: 等待 \"OK\" (超时 1000 毫秒)"));
    QCOMPARE(f.sendButton(0).text(), QString::fromUtf8("■ 停止 Signal"));
    // The stop caption is read whole.
    QVERIFY(f.sendButton(0).width() >= f.sendButton(0).sizeHint().width());
    // Half an answer: the O arrives without its K. The caption reads RX:1 for these three bytes,
    // so it marks that the block was handled, and until then an unchanged output would prove
    // nothing.
    f.port.receive("\r\nO");
    QTRY_COMPARE_WITH_TIMEOUT(f.find<Panel>("RXCount")->caption(), QStringLiteral("RX:1"), 30000);
    QCOMPARE(f.port.output, QByteArray("AT\r\n"));
    // The K completes the OK begun in the block before, so the search must run over joined blocks
    // and not over each one alone.
    f.port.receive("K\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(f.port.output, QByteArray("AT\r\nAT+CSQ\r\n"), 30000);
    QVERIFY(!f.quick.isRunning(0));
    QCOMPARE(f.sendButton(0).text(), QString::fromUtf8("▶ Signal"));
    const QString done = f.table().item(0, 3)->text();
    // The time of day cannot be known beforehand, so its form is checked.
    QVERIFY2(
        QRegularExpression(QString::fromUtf8("^完成 \\d\\d:\\d\\d:\\d\\d$")).match(done).hasMatch(),
        qPrintable(done));
    // The bytes still reach the receive area.
    QTRY_VERIFY_WITH_TIMEOUT(f.find<ReceiveView>("DISPLAY")->lines().text().contains("OK"), 30000);
    QCOMPARE(f.platform.messages, QStringList());
}

void TestQuickSend::timeoutStopsWithAMessage() {
    keepCommands({atThenCsq()});
    Fixture f;
    f.sendButton(0).click();
    f.port.receive("ERROR\r\n");
    // The text has to be in before the clock moves. Otherwise the run could time out first and the
    // message would have no received text to quote.
    QTRY_COMPARE_WITH_TIMEOUT(f.find<Panel>("RXCount")->caption(), QStringLiteral("RX:1"), 30000);
    // The run began at 0 and allows 1000 ms, so 1000 is exactly the deadline.
    f.nowMs = 1000; // the clock reaches the deadline; the timer fires at once
    QTRY_VERIFY_WITH_TIMEOUT(!f.quick.isRunning(0), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(f.platform.messages.size(), 1, 30000);
    // The message gives the command, the step and what came instead. The CR LF at the end of the
    // answer is shown as a single ↵.
    QCOMPARE(
        f.platform.messages.first(),
        QString::fromUtf8("快捷发送|命令 \"Signal\" 已停止: 第 2 步 (等待 \"OK\" (超时 1000 毫秒)) "
                          "超时, 收到的是: \"ERROR↵\""));
    QCOMPARE(f.port.output, QByteArray("AT\r\n"));
    QCOMPARE(f.table().item(0, 3)->text(), QString::fromUtf8("超时, 已停止"));
}

void TestQuickSend::clickStopsARun() {
    keepCommands({atThenCsq()});
    Fixture f;
    f.sendButton(0).click();
    // A second click on a running row stops it rather than starting it again.
    f.sendButton(0).click();
    QVERIFY(!f.quick.isRunning(0));
    f.port.receive("OK\r\n");
    // The late OK has now been handled, so the unchanged output means that the stopped run ignored
    // it, not that it had yet to see it.
    QTRY_COMPARE_WITH_TIMEOUT(f.find<Panel>("RXCount")->caption(), QStringLiteral("RX:1"), 30000);
    QCOMPARE(f.port.output, QByteArray("AT\r\n"));
}

void TestQuickSend::repeatingCommandRepeatsUntilStopped() {
    QuickCommand ping = plainCommand("Ping", "P");
    ping.repeatMs = 1;
    keepCommands({ping});
    Fixture f;
    f.sendButton(0).click();
    QCOMPARE(f.port.output, QByteArray("P")); // at once, then every period
    // nowMs stays at 0 throughout, so the repeats cannot depend on the test's clock. Real time has
    // to pass here.
    QTRY_VERIFY_WITH_TIMEOUT(f.port.output.size() >= 3, 30000);
    QVERIFY(f.quick.isRunning(0));
    QCOMPARE(f.table().item(0, 3)->text(), QString::fromUtf8("重复中, 每 1 毫秒"));
    QTest::keyClick(f.window.get(), Qt::Key_1, Qt::ControlModifier);
    f.sendButton(0).click();
    QVERIFY(!f.quick.isRunning(0));
    const QByteArray sent = f.port.output;
    QTest::qWait(20); // no event marks a send that does not come
    QCOMPARE(f.port.output, sent);
    // Whatever number of repeats went out, there is nothing but the command's own text among them.
    QCOMPARE(sent, QByteArray(sent.size(), 'P'));
}

void TestQuickSend::deviceGoneStopsEverythingWithOneMessage() {
    QuickCommand ping = plainCommand("Ping", "P");
    ping.repeatMs = 1000;
    keepCommands({atThenCsq(), ping});
    Fixture f;
    // Two kinds of run are under way: one waiting for an answer and one between two repeats. Both
    // must end with the device.
    f.sendButton(0).click();
    f.sendButton(1).click();
    QVERIFY(f.quick.isRunning(0) && f.quick.isRunning(1));
    f.port.goAway("device gone");
    // Checked with no wait: the runs stop within the call that reports the loss. The message to
    // the user comes later, from the event loop.
    QVERIFY(!f.quick.isRunning(0));
    QVERIFY(!f.quick.isRunning(1));
    QTRY_COMPARE_WITH_TIMEOUT(f.platform.exceptions, QStringList{"COM1: 设备已断开"}, 30000);
    // Past the deadline of the first run and the period of the second, both 1000 ms. A run still
    // alive would now time out or send, and so add a message.
    f.nowMs = 5000;
    QTest::qWait(20);
    QCOMPARE(f.platform.exceptions, QStringList{"COM1: 设备已断开"});
    QCOMPARE(f.platform.messages, QStringList());
}

void TestQuickSend::importAddsOrRefusesWithoutLoss() {
    keepCommands({plainCommand("AT", "AT")});
    Fixture f;
    QTemporaryDir dir;
    const QString good = dir.filePath("team.json");
    QCOMPARE(CommandFile::write(good, {atThenCsq()}), QString());
    const QString bad = dir.filePath("bad.json");
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Command A is good, and B has a wait of 0 ms, which is refused. A must not be added on its
    // own.
    file.write(R"({"format": "velmora-commands", "version": 1, "commands": [
        {"name": "A", "text": "A"}, {"name": "B", "steps": [{"waitMs": 0}]}]})");
    file.close();

    f.platform.openAnswers = {bad};
    f.button("importCommands").click();
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY2(f.platform.messages.first().startsWith(
                 QString::fromUtf8("导入失败|第 2 条命令 \"B\": 第 1 步:")),
             qPrintable(f.platform.messages.first()));
    QCOMPARE(keptCommands(), QList<QuickCommand>{plainCommand("AT", "AT")});
    QCOMPARE(f.table().rowCount(), 1);

    f.platform.openAnswers = {good};
    f.button("importCommands").click();
    // Imported commands go after those already there, which keep their places and so their keys.
    QCOMPARE(keptCommands(), (QList<QuickCommand>{plainCommand("AT", "AT"), atThenCsq()}));
    QCOMPARE(f.table().rowCount(), 2);
}

void TestQuickSend::exportWritesTheList() {
    keepCommands({plainCommand("AT", "AT"), atThenCsq()});
    Fixture f;
    QTemporaryDir dir;
    f.platform.saveAnswers = {dir.filePath("out.json")};
    f.button("exportCommands").click();
    // Read back with the same reader that imports use, so an exported list is shown to be one that
    // can be imported.
    QCOMPARE(CommandFile::read(dir.filePath("out.json")).commands,
             (QList<QuickCommand>{plainCommand("AT", "AT"), atThenCsq()}));
    QCOMPARE(f.platform.messages, QStringList());
}

void TestQuickSend::badStoredListIsKeptAside() {
    // This file is written directly, so its directory must be made here first.
    QDir().mkpath(QFileInfo(QuickSendChoices::commandListPath()).path());
    QFile file(QuickSendChoices::commandListPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{ half a list");
    file.close();
    Fixture f;
    // A list that cannot be read leaves the window with no commands, and it still starts.
    QCOMPARE(f.quick.commands().size(), 0);
    f.open();
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY(f.platform.messages.first().contains(QString::fromUtf8("这不是快捷发送命令的文件")));
    const QStringList kept = QDir(QFileInfo(QuickSendChoices::commandListPath()).path())
                                 .entryList({"quick-commands.json.*.bad"});
    QCOMPARE(kept.size(), 1);
    QFile keptFile(QFileInfo(QuickSendChoices::commandListPath()).path() + '/' + kept.first());
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    // The contents are compared byte for byte: the file is moved aside as it was, so the user can
    // still rescue commands from it.
    QCOMPARE(keptFile.readAll(), QByteArray("{ half a list"));
    // Removed so that the next run again finds exactly one.
    QVERIFY(keptFile.remove());
}

void TestQuickSend::sizeAndPlaceRemembered() {
    {
        // The block ends the first window before the second is built, as between two starts of the
        // program. The size can reach the second one through the kept settings alone.
        Fixture f;
        f.open().resize(820, 460);
        f.open().hide();
    }
    Fixture f;
    QCOMPARE(f.open().size(), QSize(820, 460));
}

void TestQuickSend::followsTheLanguage() {
    keepCommands({atThenCsq()});
    Fixture f;
    // This reference is held across both changes of language, so it is the open window that must
    // change its texts, not a new one.
    QuickSendWindow& window = f.open();
    QVERIFY(applyLanguage("en"));
    QCOMPARE(window.windowTitle(), "Quick send");
    QCOMPARE(f.button("addCommand").text(), "Add");
    QCOMPARE(f.table().horizontalHeaderItem(3)->text(), "Status");
    // Changing back shows that the texts are set anew each time and not just once.
    QVERIFY(applyLanguage("zh"));
    QCOMPARE(window.windowTitle(), QString::fromUtf8("快捷发送"));
}

QTEST_MAIN(TestQuickSend)
#include "tst_quick_send.moc"
