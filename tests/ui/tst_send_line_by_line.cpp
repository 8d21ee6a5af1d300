// SPDX-License-Identifier: GPL-3.0-or-later
#include "send_panel_fixture.h"
#include "ui/send/line_by_line_choices.h"
#include "ui/send/line_by_line_dialog.h"
#include "ui/send/send_line_by_line.h"
#include "ui/send/send_menu.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

namespace {

// The send menu's entry as the menu shows it.
QAction* menuEntry(SendPanelFixture& f, QMenu& menu, const char* name) {
    // Fills the caller's menu and looks the entry up by object name, so a changed caption does not
    // break the lookup. Tests pass a new menu whenever they want to see the entry's present state.
    f.panel.findChild<SendMenu*>()->fill(menu, false);
    for (QAction* action : menu.actions())
        if (action->objectName() == QLatin1StringView(name))
            return action;
    // qFatal ends the program, so callers can use the result without a null check.
    qFatal("no entry %s", name);
}

// The key completes the action's object name: "crlf" finds lineEnding_crlf.
void chooseEnding(SendPanelFixture& f, const char* key) {
    f.panel.findChild<QAction*>(QStringLiteral("lineEnding_%1").arg(QLatin1StringView(key)))
        ->setChecked(true);
}

// Opens the box from the menu, sets it as given and presses OK.
void choose(SendPanelFixture& f, bool on, LinePacing::Wait wait, const QString& prompt,
            int timeoutMs) {
    QMenu menu;
    // The code below fills in the box after trigger() has returned, so the entry must open it
    // without blocking. A box run with exec() would hang the test here.
    menuEntry(f, menu, "lineByLine")->trigger();
    auto* box = f.panel.findChild<LineByLineDialog*>();
    if (!box || !box->isVisible())
        qFatal("the box did not open");
    box->findChild<QCheckBox*>("lineByLineOn")->setChecked(on);
    auto* waits = box->findChild<QComboBox*>("lineByLineWait");
    // The entry is found by the value stored with it, not by its position, so the order of the
    // list may change.
    waits->setCurrentIndex(waits->findData(int(wait)));
    box->findChild<QLineEdit*>("lineByLinePrompt")->setText(prompt);
    box->findChild<QSpinBox*>("lineByLineTimeout")->setValue(timeoutMs);
    box->findChild<QPushButton*>("lineByLineOk")->click();
}

} // namespace

// The send area's line-by-line sending: off, everything as before; chosen, 发送 and 发送文件
// send a line at a time and wait for the board's prompt; a timeout names its line.
class TestSendLineByLine : public QObject {
    Q_OBJECT
  private slots:
    // choose() leaves its pacing in the stored choices. Without this, a later test would start
    // with line-by-line sending already on.
    void init() { QSettings().clear(); }
    void offSendsTheWholeAreaAsBefore();
    void chosenSendsALineAtATimeAfterEachPrompt();
    void fileIsSentLineByLineAndItsButtonStopsIt();
    void eachLineCarriesItsOwnChecksum();
    void timeoutIsShownNamingTheLine();
    void hexSendIsNotCutIntoLines();
    void badPromptIsNamedAndNothingChanges();
};

void TestSendLineByLine::offSendsTheWholeAreaAsBefore() {
    SendPanelFixture f;
    QMenu menu;
    QAction* entry = menuEntry(f, menu, "lineByLine");
    QCOMPARE(entry->text(), "逐行发送…");
    QVERIFY(entry->isCheckable() && !entry->isChecked());
    chooseEnding(f, "lf");
    f.sendBox.setText("AT\nATI");
    f.sendButton.click();
    QCOMPARE(f.port.output, "AT\nATI\n");
    // Both lines went out in one send and were counted once, with no answer from the board.
    QCOMPARE(f.sent.size(), 1);
}

void TestSendLineByLine::chosenSendsALineAtATimeAfterEachPrompt() {
    SendPanelFixture f;
    chooseEnding(f, "crlf");
    choose(f, true, LinePacing::Wait::Prompt, ">", 5000);
    QMenu menu;
    QVERIFY(menuEntry(f, menu, "lineByLine")->isChecked());
    f.sendBox.setText("10 PRINT 1\n20 GOTO 10\nRUN");
    f.sendButton.click();
    // The first line leaves during the click itself, so it is compared at once. The later ones
    // follow an answer and are polled for while the event loop runs.
    QCOMPARE(f.port.output, "10 PRINT 1\r\n");
    // The board echoes the line and then shows its prompt. The ">" is found although the echo
    // stands before it and a space after it.
    f.port.receive("10 PRINT 1\r\n> ");
    QTRY_COMPARE(f.port.output, "10 PRINT 1\r\n20 GOTO 10\r\n");
    f.port.receive("20 GOTO 10\r\n> ");
    QTRY_COMPARE(f.port.output, "10 PRINT 1\r\n20 GOTO 10\r\nRUN\r\n");
    f.port.receive("RUN\r\n> ");
    QTRY_VERIFY(!f.panel.lineByLine().run().isRunning());
    // The endings count as well: 12 + 12 + 5 = 29 bytes.
    QCOMPARE(f.transmitted(), f.port.output.size());
    QCOMPARE(f.platform.messages, QStringList());
    // Remembered for the next run.
    const LinePacing remembered = LineByLineChoices::load().pacing;
    QVERIFY(remembered.on);
    QCOMPARE(remembered.wait, LinePacing::Wait::Prompt);
    QCOMPARE(remembered.prompt, ">");
}

void TestSendLineByLine::fileIsSentLineByLineAndItsButtonStopsIt() {
    SendPanelFixture f;
    chooseEnding(f, "cr");
    choose(f, true, LinePacing::Wait::Prompt, "OK", 5000);
    // The file has CR LF breaks but CR is the chosen ending, so "first" goes out with CR alone.
    f.load("first\r\nsecond\r\nthird\r\n");
    f.startOrStop();
    QCOMPARE(f.port.output, "first\r");
    QCOMPARE(f.fileState(), FileSender::State::Sending);
    f.port.receive("OK\r\n");
    QTRY_COMPARE(f.port.output, "first\rsecond\r");
    // Pressed while it runs: it stops where it stands; pressed again, it starts from the top.
    f.startOrStop();
    // The run is stopped but the file stays loaded, which is why the next press can start it
    // again.
    QCOMPARE(f.panel.lineByLine().run().pacer().state(), LinePacer::State::Stopped);
    QCOMPARE(f.fileState(), FileSender::State::Loaded);
    QCOMPARE(f.port.output, "first\rsecond\r");
    f.startOrStop();
    QCOMPARE(f.port.output, "first\rsecond\rfirst\r");
    QVERIFY(f.panel.lineByLine().run().isRunning());
    // To its end: the file is loaded again, ready to be sent.
    for (int answer = 0; answer < 3; ++answer)
        f.port.receive("OK\r\n");
    // The three answers came in a row, one for each line of the second run. Loaded again means
    // that the third line was answered too.
    QTRY_COMPARE(f.fileState(), FileSender::State::Loaded);
    // The record still holds the two lines of the stopped run, followed by the three of the full
    // one.
    QCOMPARE(f.port.output, "first\rsecond\rfirst\rsecond\rthird\r");
}

void TestSendLineByLine::eachLineCarriesItsOwnChecksum() {
    SendPanelFixture f;
    chooseEnding(f, "cr");
    // The parse result is dereferenced unchecked, so the name has to be one that parseChecksum
    // knows.
    f.panel.findChild<SendMenu*>()->setChecksum({*parseChecksum(u"SUM8").checksum, false});
    choose(f, true, LinePacing::Wait::Prompt, ">", 5000);
    f.sendBox.setText("A\nBC");
    f.sendButton.click();
    // The sum of the single byte 0x41 is 0x41 again, so a second A stands before the ending.
    QCOMPARE(f.port.output, "A\x41\r");
    f.port.receive(">");
    // 0x42 + 0x43 = 0x85. A sum carried on from the first line would give 0xC6, and one that took
    // in the CR would give 0x92.
    QTRY_COMPARE(f.port.output, "A\x41\rBC\x85\r");
}

void TestSendLineByLine::timeoutIsShownNamingTheLine() {
    SendPanelFixture f;
    chooseEnding(f, "crlf");
    // The board stays silent in this test, so waiting for the echo of the first line runs out
    // after 50 ms.
    choose(f, true, LinePacing::Wait::Echo, QString(), 50);
    f.sendBox.setText("AT\nAT+GMR");
    f.sendButton.click();
    QTRY_COMPARE(f.platform.messages.size(), 1);
    const QString message = f.platform.messages.front();
    QVERIFY2(message.contains("逐行发送") && message.contains("第 1 行") &&
                 message.contains("\"AT\"") && message.contains("回显"),
             qPrintable(message));
    // The second line was not sent: a timeout ends the run at the line it names.
    QCOMPARE(f.port.output, "AT\r\n");
}

void TestSendLineByLine::hexSendIsNotCutIntoLines() {
    SendPanelFixture f;
    // Chosen before hex sending is switched on, because that disables the menu entry used to open
    // the box.
    choose(f, true, LinePacing::Wait::Prompt, ">", 5000);
    f.panel.findChild<QAction*>(QStringLiteral("hexSend"))->setChecked(true);
    f.sendBox.setText("41 42\n43");
    f.sendButton.click();
    // Both lines arrive together as the bytes 41 42 43, without a prompt between them.
    QCOMPARE(f.port.output, "ABC");
    QMenu menu;
    QVERIFY(!menuEntry(f, menu, "lineByLine")->isEnabled());
}

void TestSendLineByLine::badPromptIsNamedAndNothingChanges() {
    SendPanelFixture f;
    QMenu menu;
    // The box is filled in by hand here, since choose() does not tick the regex option and the
    // test needs the box after OK was pressed.
    menuEntry(f, menu, "lineByLine")->trigger();
    auto* box = f.panel.findChild<LineByLineDialog*>();
    QVERIFY(box);
    box->findChild<QCheckBox*>("lineByLineOn")->setChecked(true);
    auto* waits = box->findChild<QComboBox*>("lineByLineWait");
    waits->setCurrentIndex(waits->findData(int(LinePacing::Wait::Prompt)));
    // The open parenthesis is not closed, so this is no valid regular expression once the option
    // below is ticked.
    box->findChild<QLineEdit*>("lineByLinePrompt")->setText("(OK");
    box->findChild<QCheckBox*>("lineByLineRegex")->setChecked(true);
    box->findChild<QPushButton*>("lineByLineOk")->click();
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY2(f.platform.messages.front().contains("正则表达式有误"),
             qPrintable(f.platform.messages.front()));
    // The box stays open so that the prompt can be corrected, and neither the panel nor the stored
    // choices have taken over the tick for line-by-line sending.
    QVERIFY(box->isVisible());
    QVERIFY(!f.panel.lineByLine().isOn());
    QVERIFY(!LineByLineChoices::load().pacing.on);
}

QTEST_MAIN(TestSendLineByLine)
#include "tst_send_line_by_line.moc"
