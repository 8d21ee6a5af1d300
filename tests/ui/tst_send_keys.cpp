// SPDX-License-Identifier: GPL-3.0-or-later
// The send area's keys: Ctrl+Enter sends as the send button does, Enter adds a line, Ctrl+Up and
// Ctrl+Down step through the texts last sent by hand.
#include "send_panel_fixture.h"

#include <QAction>
#include <QSettings>
#include <QTest>

namespace {

// Ctrl is held for every key pressed through here. `more` adds further modifiers, such as the
// keypad flag that Qt sets for the Enter key of the number pad.
void pressCtrl(Memo& area, Qt::Key key, Qt::KeyboardModifiers more = Qt::NoModifier) {
    QTest::keyClick(&area, key, Qt::ControlModifier | more);
}

// Sends each text by hand with the button, oldest first.
void sendByHand(SendPanelFixture& f, const QStringList& texts) {
    // Going through the button is what puts the texts into the history. The last text is still in
    // the area afterwards, so a test that needs another draft sets it itself.
    for (const QString& text : texts) {
        f.sendBox.setText(text);
        f.sendButton.click();
    }
}

} // namespace

// Drives the send area with simulated keys and compares what the fake port took, what was counted
// as transmitted and what the area shows afterwards. Each test builds its own fixture, so the
// history starts empty.
class TestSendKeys : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this before each test function and each data row. The settings are emptied
    // before the test builds its panel, so choices stored by an earlier row cannot change the
    // bytes expected here.
    void init() { QSettings().clear(); }
    void ctrlEnterSendsWhatTheButtonSends_data();
    void ctrlEnterSendsWhatTheButtonSends();
    void enterAddsALineAndSendsNothing();
    void ctrlEnterSendsNothingWhileAFileIsLoaded();
    void ctrlUpAndDownRecallTheHistory();
    void recalledTextLeavesFileMode();
    void buttonTellsItsKeysAndMenu();
};

void TestSendKeys::ctrlEnterSendsWhatTheButtonSends_data() {
    QTest::addColumn<QStringList>("choices"); // the menu's actions to trigger
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("sent");

    // With no line ending chosen the break is dropped, so the two lines arrive as the five bytes
    // ATATI.
    QTest::newRow("plain text, Return")
        << QStringList() << "AT\nATI" << int(Qt::Key_Return) << QByteArray("ATATI");
    // The chosen ending also follows the last line: AT has no break of its own, yet CR LF comes
    // after it.
    QTest::newRow("CR LF, keypad Enter")
        << QStringList{"lineEnding_crlf"} << "AT" << int(Qt::Key_Enter) << QByteArray("AT\r\n");
    QTest::newRow("hex") << QStringList{"hexSend"} << "01 03 0A" << int(Qt::Key_Return)
                         << QByteArray("\x01\x03\x0a");
    // Each character goes out as two bytes, not as UTF-8, and LF follows both lines, the last one
    // included.
    QTest::newRow("double-byte text with LF")
        << QStringList{"lineEnding_lf"} << QString::fromUtf8("发\n送") << int(Qt::Key_Return)
        << QByteArray("\xb7\xa2\n\xcb\xcd\n");
}

void TestSendKeys::ctrlEnterSendsWhatTheButtonSends() {
    QFETCH(QStringList, choices);
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QByteArray, sent);

    SendPanelFixture f;
    for (const QString& name : choices)
        namedChild<QAction>(f.panel, qPrintable(name)).trigger();
    f.sendBox.setText(text);
    f.sendButton.click();
    QCOMPARE(f.port.output, sent);
    const qint64 byButton = f.transmitted();

    // This empties the fake port's record but not the transmitted count, which runs on. For the
    // first row the count is 5 after the button and must be 10 after the key.
    f.port.output.clear();
    // Qt reports the number pad's Enter with the keypad modifier, so the row for that key has to
    // carry it to look like a real key press.
    const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    pressCtrl(f.sendBox, Qt::Key(key), keypad);
    QCOMPARE(f.port.output, sent);
    QCOMPARE(f.transmitted(), 2 * byButton);
    // The area keeps its text, without a line added.
    QCOMPARE(f.sendBox.text(), text);
    QCOMPARE(f.platform.messages, QStringList());
    QCOMPARE(f.platform.exceptions, QStringList());
}

void TestSendKeys::enterAddsALineAndSendsNothing() {
    SendPanelFixture f;
    f.sendBox.setText("AT");
    // The new lines go in at the cursor, and the last check expects them after AT.
    f.sendBox.moveCursor(QTextCursor::End);
    QTest::keyClick(&f.sendBox, Qt::Key_Return);
    QTest::keyClick(&f.sendBox, Qt::Key_Enter, Qt::KeypadModifier);
    // With Shift added, Ctrl+Return no longer sends. Whether it adds a line is left open: the
    // check below asks for the two breaks of the plain keys and accepts more after them.
    QTest::keyClick(&f.sendBox, Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(f.port.output, QByteArray());
    QCOMPARE(f.sent.size(), 0);
    QVERIFY(f.sendBox.text().startsWith("AT\n\n"));
}

// The send button is off in file mode, and so is its key; the file stays loaded.
void TestSendKeys::ctrlEnterSendsNothingWhileAFileIsLoaded() {
    SendPanelFixture f;
    f.load("file");
    QVERIFY(!f.sendButton.isEnabled());
    pressCtrl(f.sendBox, Qt::Key_Return);
    QCOMPARE(f.port.output, QByteArray());
    QCOMPARE(f.fileState(), FileSender::State::Loaded);
    QCOMPARE(f.sendBox.text(), "file");
}

void TestSendKeys::ctrlUpAndDownRecallTheHistory() {
    SendPanelFixture f;
    sendByHand(f, {"one", "two", "three"});
    f.sendBox.setText("draft");
    // Presses one key and returns what the area shows then, so the checks below read as a walk
    // through the history. Their order matters, as each step starts where the last one ended.
    const auto recall = [&f](Qt::Key key) {
        pressCtrl(f.sendBox, key);
        return f.sendBox.text();
    };
    QCOMPARE(recall(Qt::Key_Up), "three");
    QCOMPARE(recall(Qt::Key_Up), "two");
    QCOMPARE(recall(Qt::Key_Up), "one");
    QCOMPARE(recall(Qt::Key_Up), "one"); // the oldest
    QCOMPARE(recall(Qt::Key_Down), "two");
    QCOMPARE(recall(Qt::Key_Down), "three");
    QCOMPARE(recall(Qt::Key_Down), "draft"); // past the newest: the text typed before
    QCOMPARE(recall(Qt::Key_Down), "draft");
    QCOMPARE(f.port.output, QByteArray("onetwothree")); // stepping sends nothing

    // The cursor ends after the text, ready for typing; an edit starts again from the newest.
    QCOMPARE(recall(Qt::Key_Up), "three");
    // 5 is the length of "three".
    QCOMPARE(f.sendBox.textCursor().position(), 5);
    // Typing makes "three!" the new draft. It was not sent, so it does not join the history, but
    // stepping down past the newest brings it back.
    QTest::keyClicks(&f.sendBox, "!");
    QCOMPARE(recall(Qt::Key_Up), "three");
    QCOMPARE(recall(Qt::Key_Down), "three!");

    // A recalled text sent again becomes the newest, once.
    QCOMPARE(recall(Qt::Key_Up), "three");
    QCOMPARE(recall(Qt::Key_Up), "two");
    // The history was one, two, three. Sending "two" again moves it to the end, giving one, three,
    // two, so the steps up show two, three, one and then stay at one.
    f.sendButton.click();
    QCOMPARE(recall(Qt::Key_Up), "two");
    QCOMPARE(recall(Qt::Key_Up), "three");
    QCOMPARE(recall(Qt::Key_Up), "one");
    QCOMPARE(recall(Qt::Key_Up), "one");
}

void TestSendKeys::recalledTextLeavesFileMode() {
    SendPanelFixture f;
    // This has to come before the file is loaded, because the send button is off in file mode and
    // the history would stay empty.
    sendByHand(f, {"AT"});
    f.load("file");
    f.startOrStop();
    QCOMPARE(f.fileState(), FileSender::State::Sending);
    // Recalling a text while the file is being sent ends the send and drops the file: the state
    // becomes Idle, not Loaded, and the manual and automatic sends are available again.
    pressCtrl(f.sendBox, Qt::Key_Up);
    QCOMPARE(f.fileState(), FileSender::State::Idle);
    QCOMPARE(f.sendBox.text(), "AT");
    QVERIFY(f.sendButton.isEnabled());
    QVERIFY(f.autoSend.isEnabled());
}

void TestSendKeys::buttonTellsItsKeysAndMenu() {
    SendPanelFixture f;
    const QString tip = f.sendButton.toolTip();
    QVERIFY2(tip.contains("Ctrl+Enter"), qPrintable(tip));
    QVERIFY2(tip.contains(QString::fromUtf8("Ctrl+↑")) && tip.contains(QString::fromUtf8("Ctrl+↓")),
             qPrintable(tip));
    QVERIFY2(tip.contains(QString::fromUtf8("右键菜单")), qPrintable(tip));
    // With this policy a right click emits a signal for the panel to answer with its own menu, the
    // one the tip speaks of.
    QCOMPARE(f.sendButton.contextMenuPolicy(), Qt::CustomContextMenu);
}

QTEST_MAIN(TestSendKeys)
#include "tst_send_keys.moc"
