/*
 * Feeds scripted bytes to the serial control of a test window and checks which lines the receive
 * area then holds. Bytes go into serial.input, a hand-run timer tick moves them to DISPLAY, and
 * the raw bytes of its lines are compared. Each test builds its own window, so no text, setting or
 * failure carries over. Only the last test lets the window's own timer run, because resting and
 * waking are what it checks.
 */
#include "core/cp936.h"
#include "core/receive/line_limits.h"
#include "ui/controls/check_box.h"
#include "ui/receive/receive_view.h"
#include "window_fixture.h"

#include <QFontMetricsF>
#include <QTest>
#include <cmath>

namespace {

void tick(WindowFixture& w) {
    // Calls the timer's handler directly, so a test decides how many ticks happen and needs no
    // event loop.
    w.form->guarded([&w] { w.form->Timer1Timer(); });
}

// Bytes as they wait in the serial control, then one tick. A tick reads the clock only
// after its first 64 bytes, so up to 64 bytes are always taken by one tick.
void receiveAndTick(WindowFixture& w, const QByteArray& bytes) {
    w.serial.input += bytes;
    tick(w);
}

// Bytes as they wait in the serial control, then ticks until the pump has taken them all: a
// tick hands the window back after its time budget, however many bytes still wait.
void receiveAll(WindowFixture& w, const QByteArray& bytes) {
    w.serial.input += bytes;
    // The loop ends only when the input is empty, so the display must be on: a stopped display
    // leaves its bytes waiting and this would never return. At least one tick runs even for empty
    // bytes.
    do
        tick(w);
    while (!w.serial.input.isEmpty());
}

// Gives one entry per displayed line, so a line that wraps gives several, and an emptied area
// gives an empty list rather than one empty line.
QList<QByteArray> lineBytes(WindowFixture& w) {
    QList<QByteArray> result;
    ReceiveLines& lines = w.form->DISPLAY->lines();
    for (int i = 0; i < lines.count(); ++i) {
        result << QByteArray::fromStdString(lines.line(i).bytes);
    }
    return result;
}

int count(WindowFixture& w) {
    return w.form->DISPLAY->lines().count();
}

} // namespace

// The receive pump on the window with the scripted serial control.
class TestReceivePump : public QObject {
    Q_OBJECT
  private slots:
    void textBytesMakeLines_data();
    void textBytesMakeLines();
    void takesManyBytesPerTickAndEveryWaitingByte();
    void leadBytePartner_data();
    void leadBytePartner();
    void formatSwitchContinuesTheLine();
    void autoClearsAtThe63rdLineCheckedAfterEveryByte();
    void autoClearsInHexWhenWrapStartsThe63rdLine();
    void hardLimitLeavesTheMessageAndTheNextByteJoinsIt();
    void stoppedDisplayTakesNothingButLimitsApply();
    void limitsWaitForInput();
    void failedReadEndsTheTickAndIsShownOnce();
    void restsWhileNothingWaitsAndWakesOnTheCommunicationsEvent();
};

void TestReceivePump::textBytesMakeLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("41 42 0A 43") << QByteArray("AB\nC") << QList<QByteArray>{"AB", "C"};
    QTest::newRow("41 0D 0A 42") << QByteArray("A\r\nB") << QList<QByteArray>{"A\r", "B"};
    QTest::newRow("line feed on an empty area") << QByteArray("\n") << QList<QByteArray>{""};
    QTest::newRow("the next character goes into it") << QByteArray("\nx") << QList<QByteArray>{"x"};
    // The length 3 is needed because the text would otherwise end at its zero byte.
    QTest::newRow("zero byte adds nothing") << QByteArray("A\0B", 3) << QList<QByteArray>{"AB"};
    QTest::newRow("GB characters arrive whole")
        << toCp936("发送\n数据") << QList<QByteArray>{toCp936("发送"), toCp936("数据")};
    // The literal is split because A is a hex digit and would be read as part of the escape.
    QTest::newRow("128 is a single byte") << QByteArray("\x80"
                                                        "A")
                                          << QList<QByteArray>{"\x80"
                                                               "A"};
}

void TestReceivePump::textBytesMakeLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, lines);
    WindowFixture w;
    receiveAll(w, bytes);
    QCOMPARE(lineBytes(w), lines);
    QVERIFY(w.serial.input.isEmpty());
}

void TestReceivePump::takesManyBytesPerTickAndEveryWaitingByte() {
    WindowFixture w;
    QByteArray many;
    for (int i = 0; i < 40; ++i) {
        many += "line " + QByteArray::number(i) + '\n';
    }
    // The first 64 bytes already hold nine whole lines of 7 bytes, so more than one line shows
    // however slow the machine is. All 40 line feeds make 41 lines, below the 62 at which the area
    // would be emptied.
    receiveAndTick(w, many);
    QVERIFY(count(w) > 1);
    while (!w.serial.input.isEmpty())
        tick(w);
    // text() joins lines with CR LF, hence the replacement in the expected bytes.
    QCOMPARE(w.form->DISPLAY->lines().text(), QByteArray(many).replace("\n", "\r\n"));
}

void TestReceivePump::leadBytePartner_data() {
    QTest::addColumn<QByteArray>("waiting");
    QTest::addColumn<QByteArray>("arriving"); // while the pump waits for the partner
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("partner waiting") << QByteArray("\xB7\xA2") << QByteArray() << toCp936("发");
    QTest::newRow("partner comes within the wait")
        << QByteArray("\xB7") << QByteArray("\xA2") << toCp936("发");
    QTest::newRow("partner never comes")
        << QByteArray("\xB7") << QByteArray() << QByteArray("\xB7");
    // After a lead byte the line feed is taken as its partner, so it starts no new line and all
    // three bytes stay together.
    QTest::newRow("line feed as partner stays in the line")
        << QByteArray("\xB7\nA") << QByteArray() << QByteArray("\xB7\nA");
    QTest::newRow("zero partner leaves the lead alone") << QByteArray("\xB7\0A", 3) << QByteArray()
                                                        << QByteArray("\xB7"
                                                                      "A");
}

void TestReceivePump::leadBytePartner() {
    QFETCH(QByteArray, waiting);
    QFETCH(QByteArray, arriving);
    QFETCH(QByteArray, shown);
    WindowFixture w;
    // Must be set before the tick, since the wait for the partner happens inside it.
    w.serial.arriving = arriving;
    receiveAndTick(w, waiting);
    QCOMPARE(lineBytes(w), QList<QByteArray>{shown});
}

void TestReceivePump::formatSwitchContinuesTheLine() {
    WindowFixture w;
    receiveAndTick(w, "AB");
    w.form->T_TypeSet->setChecked(true);
    receiveAndTick(w, "C\n");
    w.form->T_Type_Dec->setChecked(true);
    receiveAndTick(w, "\x0A");
    w.form->T_TypeSet->setChecked(false);
    receiveAndTick(w, "D");
    // Hex items are two digits and two spaces, decimal items three digits and two spaces. The line
    // feed after C is shown as 0A and the next as 010, so neither starts a line, and D follows
    // directly.
    QCOMPARE(lineBytes(w), QList<QByteArray>{"AB43  0A  010  D"});
}

void TestReceivePump::autoClearsAtThe63rdLineCheckedAfterEveryByte() {
    WindowFixture w;
    receiveAndTick(w, QByteArray(kAutoClearLines, '\n'));
    QCOMPARE(count(w), 62);
    // The 63rd line empties the area; the byte after it, in the same tick, starts afresh.
    receiveAndTick(w, "\nA");
    QCOMPARE(lineBytes(w), QList<QByteArray>{"A"});

    w.form->T_AutoClear->setChecked(false);
    // The area still holds the line with A, so 100 line feeds make 101 lines.
    receiveAll(w, QByteArray(100, '\n'));
    QCOMPARE(count(w), 101);
}

void TestReceivePump::autoClearsInHexWhenWrapStartsThe63rdLine() {
    WindowFixture w;
    w.form->T_TypeSet->setChecked(true);
    const QFontMetricsF metrics(w.form->DISPLAY->font());
    // Widths are counted in 64ths of a pixel, the unit of wrapWidth(), and rounded up.
    const int digit = int(std::ceil(metrics.horizontalAdvance(QLatin1Char('0')) * 64));
    const int columns = w.form->DISPLAY->lines().wrapWidth() / digit;
    // Guarantees at least two whole items of four columns on a line.
    QVERIFY(columns > 8);
    // A displayed line holds columns / 4 whole items: the item after 62 full lines starts the
    // 63rd line.
    const int clearing = kAutoClearLines * (columns / 4);
    for (int k = 0; k < clearing; ++k) {
        receiveAndTick(w, "\x5A");
        QVERIFY(count(w) <= kAutoClearLines);
    }
    QCOMPARE(count(w), kAutoClearLines);
    receiveAndTick(w, "\x5A");
    // The item that opens the 63rd line is emptied along with the rest, so the next one stands
    // alone.
    QCOMPARE(count(w), 0);
    receiveAndTick(w, "\x5A");
    QCOMPARE(lineBytes(w), QList<QByteArray>{"5A  "});
}

void TestReceivePump::hardLimitLeavesTheMessageAndTheNextByteJoinsIt() {
    WindowFixture w;
    w.form->T_AutoClear->setChecked(false);
    receiveAll(w, QByteArray(kMaxLines, '\n'));
    QCOMPARE(count(w), kMaxLines);
    // The line feed goes one past the limit, the message replaces the lines, and X is added to the
    // message's line in the same tick.
    receiveAndTick(w, "\nX");
    QCOMPARE(lineBytes(w), QList<QByteArray>{toCp936("Velmora提醒您,数据太长,自动清空!X")});
    QVERIFY(w.platform.messages.isEmpty());
}

void TestReceivePump::stoppedDisplayTakesNothingButLimitsApply() {
    WindowFixture w;
    w.form->T_AutoClear->setChecked(false);
    // With automatic clearing off the area can grow past 62 lines, so the limit is already
    // exceeded when it is switched on again.
    receiveAll(w, QByteArray(70, '\n'));
    w.form->T_AutoClear->setChecked(true);
    w.form->T_StopClick();
    QCOMPARE(w.form->State.DisplayOn, 0);
    // One tick only: the bytes are not taken while the display is stopped, yet their waiting is
    // enough to have the limit checked.
    receiveAndTick(w, "AB");
    QCOMPARE(count(w), 0);
    tick(w);
    QCOMPARE(w.serial.input, QByteArray("AB"));
    QCOMPARE(w.serial.inBufferCount(), 2);

    w.form->T_StopClick();
    tick(w);
    QCOMPARE(lineBytes(w), QList<QByteArray>{"AB"});
}

void TestReceivePump::limitsWaitForInput() {
    WindowFixture w;
    w.form->T_AutoClear->setChecked(false);
    receiveAll(w, QByteArray(70, '\n'));
    w.form->T_AutoClear->setChecked(true);
    // Nothing waits, so this tick leaves the 70 lines alone although they exceed the limit.
    tick(w);
    QCOMPARE(count(w), 70);
    // The byte goes to the last line first; then the limit empties the area.
    receiveAndTick(w, "A");
    QCOMPARE(count(w), 0);
    receiveAndTick(w, "B");
    QCOMPARE(lineBytes(w), QList<QByteArray>{"B"});
}

void TestReceivePump::failedReadEndsTheTickAndIsShownOnce() {
    WindowFixture w;
    // The read fails three times and each of the three ticks stops at its first failure. The
    // message is listed once, and the byte is not lost: the fourth tick shows it.
    w.serial.failures["ReadOneByte"] = {"Input failed", 3};
    receiveAndTick(w, "A");
    tick(w);
    tick(w);
    QCOMPARE(w.platform.exceptions, QStringList{"Input failed"});
    QCOMPARE(count(w), 0);
    tick(w);
    QCOMPARE(lineBytes(w), QList<QByteArray>{"A"});

    // Once reading works again, the next failure is shown again.
    w.serial.failures["InBufferCount?"] = {"Device gone", 2};
    tick(w);
    tick(w);
    QCOMPARE(w.platform.exceptions, QStringList({"Input failed", "Device gone"}));
}

void TestReceivePump::restsWhileNothingWaitsAndWakesOnTheCommunicationsEvent() {
    WindowFixture w;
    QVERIFY(w.form->Timer1.enabled());
    tick(w);
    QVERIFY(!w.form->Timer1.enabled());
    // receive() also raises the event that wakes the timer, which adding to the input directly
    // would not do.
    w.serial.receive("hi");
    QVERIFY(w.form->Timer1.enabled());
    // Waiting here runs the event loop, so the window's own timer delivers the tick.
    QTRY_COMPARE(lineBytes(w), QList<QByteArray>{"hi"});
    QTRY_VERIFY(!w.form->Timer1.enabled());
}

QTEST_MAIN(TestReceivePump)
#include "tst_receive_pump.moc"
