// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp936.h"
#include "core/receive/line_limits.h"
#include "receive_panel_fixture.h"
#include "ui/controls/check_box.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using Fixture = ReceivePanelFixture;

// Passes until the session has handed on everything its reader took.
void drain(Fixture& f) {
    // The pass runs before the check, so at least one happens even when the count starts at zero.
    // Don't call this while the session is held: its bytes stay waiting then, and the loop would
    // not end.
    do
        f.tick();
    while (f.session.bytesWaiting() > 0);
}

} // namespace

// The receive area shows what the session's passes hand on; Timer1 runs the passes.
class TestReceivePanelPump : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs a slot named with the suffix _data first, to fill the table, then calls the
    // slot of the plain name once for each row.
    void receivedBytesMakeLines_data();
    void receivedBytesMakeLines();
    void passTakesWholeChunksAndPassesTakeEveryWaitingByte();
    void leadBytePartner_data();
    void leadBytePartner();
    void failedPartnerReadLosesTheLeadByte();
    void formatChoicesApplyToTheNextBytes();
    void autoClearsAtThe63rdLineCheckedAfterEveryByte();
    void hardLimitLeavesTheMessageAndTheNextByteJoinsIt();
    void takesNothingWhileHeldButLimitsApply_data();
    void takesNothingWhileHeldButLimitsApply();
    void limitsWaitForInput();
    void failureRepeatedReadAfterReadIsShownOnce();
    void restsWhileNothingWaitsAndWakesWhenBytesArrive();
    void announcedBytesAreTakenWithoutWaitingForATick();
    void announcementLeavesTheBytesToAPassOfTheirOwn();
};

void TestReceivePanelPump::receivedBytesMakeLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("41 42 0A 43") << QByteArray("AB\nC") << QList<QByteArray>{"AB", "C"};
    // The line feed alone ends a line; the carriage return before it stays as the last byte of the
    // line it closes.
    QTest::newRow("41 0D 0A 42") << QByteArray("A\r\nB") << QList<QByteArray>{"A\r", "B"};
    // On an empty area a line feed makes one empty line, not two, so n line feeds from empty give
    // n lines. The counts in the limit tests below build on this.
    QTest::newRow("line feed on an empty area") << QByteArray("\n") << QList<QByteArray>{""};
    QTest::newRow("the next character goes into it") << QByteArray("\nx") << QList<QByteArray>{"x"};
    // The length is passed because a QByteArray made from a plain literal would stop at the zero
    // byte and hold just "A".
    QTest::newRow("zero byte adds nothing") << QByteArray("A\0B", 3) << QList<QByteArray>{"AB"};
    QTest::newRow("GB characters arrive whole")
        << toCp936("发送\n数据") << QList<QByteArray>{toCp936("发送"), toCp936("数据")};
    QTest::newRow("128 is a single byte")
        << QByteArray("\x80\x41") << QList<QByteArray>{"\x80\x41"};
}

void TestReceivePanelPump::receivedBytesMakeLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, lines);
    Fixture f;
    f.receiveAll(bytes);
    QCOMPARE(f.lineBytes(), lines);
}

void TestReceivePanelPump::passTakesWholeChunksAndPassesTakeEveryWaitingByte() {
    Fixture f;
    // The stream has far more lines than auto-clear lets stand, and the comparison at the end
    // needs every one of them still there.
    f.find<CheckBox>("T_AutoClear")->setChecked(false);
    QByteArray many;
    // The stream ends up longer than two full reads, so a single read cannot empty it.
    for (int i = 0; many.size() <= 2 * PortReader::kReadBytes; ++i)
        many += "line " + QByteArray::number(i) + '\n';
    QByteArray heard;
    // Connected before the first bytes arrive, so that the copy misses nothing.
    QObject::connect(&f.session, &Session::received,
                     [&heard](const ReceivedChunk& chunk) { heard += chunk.bytes; });
    f.receiveAndTick(many);
    // One pass must take at least a whole chunk; it may take more, so this is a bound and not an
    // exact count.
    QVERIFY(f.session.bytesWaiting() <= many.size() - PortReader::kReadBytes);
    drain(f);
    // text() joins the lines with a carriage return and a line feed, while the stream had bare
    // line feeds.
    QCOMPARE(f.lines().text(), QByteArray(many).replace("\n", "\r\n"));
    // Listeners hear every byte read, once and in order.
    QCOMPARE(heard, many);
}

void TestReceivePanelPump::leadBytePartner_data() {
    QTest::addColumn<QByteArray>("waiting");
    QTest::addColumn<QByteArray>("arriving"); // while the pump waits for the partner
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<bool>("alone");
    // One byte short of a full read: a lead byte appended to it is the last byte of the chunk, and
    // its partner has to come from the next read.
    const QByteArray fill(PortReader::kReadBytes - 1, 'A');
    QTest::newRow("partner waiting")
        << QByteArray("\xB7\xA2") << QByteArray() << toCp936("发") << false;
    QTest::newRow("partner comes within the wait")
        << QByteArray("\xB7") << QByteArray("\xA2") << toCp936("发") << false;
    QTest::newRow("partner never comes")
        << QByteArray("\xB7") << QByteArray() << QByteArray("\xB7") << true;
    // After a lead byte, 0A is taken as the partner and does not break the line: B7 0A 41 stays
    // one line of three bytes.
    QTest::newRow("line feed as partner stays in the line")
        << QByteArray("\xB7\nA") << QByteArray() << QByteArray("\xB7\nA") << false;
    // The zero is used up as the partner and adds nothing, so B7 00 41 shows as B7 41 and the lead
    // byte counts as alone.
    QTest::newRow("zero partner leaves the lead alone")
        << QByteArray("\xB7\0A", 3) << QByteArray() << QByteArray("\xB7\x41") << true;
    QTest::newRow("partner waiting in the next chunk")
        << fill + "\xB7\xA2" << QByteArray() << fill + "\xB7\xA2" << false;
    QTest::newRow("partner comes after a whole chunk")
        << fill + "\xB7" << QByteArray("\xA2") << fill + "\xB7\xA2" << false;
}

// One tick shows the lead byte with its partner, or alone once the partner does not come.
void TestReceivePanelPump::leadBytePartner() {
    QFETCH(QByteArray, waiting);
    QFETCH(QByteArray, arriving);
    QFETCH(QByteArray, shown);
    QFETCH(bool, alone);
    Fixture f;
    f.find<CheckBox>("T_AutoClear")->setChecked(false);
    // Set before the lead byte is received, so the partner is there for the wait that the lead
    // byte starts.
    f.port.setArriving(arriving);
    f.receive(waiting);
    drain(f);
    QCOMPARE(f.lines().text(), shown);
    QCOMPARE(f.loneLeads(), alone ? 1 : 0);
}

// The read after a lead byte fails: the lead byte is lost, and the byte read after the failure
// is a lead byte of its own that nothing follows.
void TestReceivePanelPump::failedPartnerReadLosesTheLeadByte() {
    Fixture f;
    f.receive("A\xB7");
    f.port.failRead("Input failed");
    f.receive("\xA2");
    drain(f);
    QCOMPARE(f.platform.exceptions, QStringList{"Input failed"});
    // B7 is gone from the line, so the one lone lead counted below is A2.
    QCOMPARE(f.lineBytes(), QList<QByteArray>{"A\xA2"});
    QCOMPARE(f.loneLeads(), 1);
}

void TestReceivePanelPump::formatChoicesApplyToTheNextBytes() {
    Fixture f;
    f.receiveAndTick("AB");
    f.find<CheckBox>("T_TypeSet")->setChecked(true);
    f.receiveAndTick("C\n");
    f.find<RadioButton>("T_Type_Dec")->setChecked(true);
    f.receiveAndTick("\x0A");
    f.find<CheckBox>("T_TypeSet")->setChecked(false);
    f.receiveAndTick("D");
    // Traced by step: "AB" as text, "43  0A  " in hex, "010  " in decimal, "D" as text. A line
    // feed shown as a number does not start a new line, and what is already shown keeps its old
    // format.
    QCOMPARE(f.lineBytes(), QList<QByteArray>{"AB43  0A  010  D"});
    QCOMPARE(f.lines().line(0).items.size(), size_t(3));
}

void TestReceivePanelPump::autoClearsAtThe63rdLineCheckedAfterEveryByte() {
    Fixture f;
    f.receiveAndTick(QByteArray(kAutoClearLines, '\n'));
    QCOMPARE(f.lines().count(), 62);
    // The 63rd line empties the area; the byte after it, in the same tick, starts afresh.
    f.receiveAndTick("\nA");
    QCOMPARE(f.lineBytes(), QList<QByteArray>{"A"});

    f.find<CheckBox>("T_AutoClear")->setChecked(false);
    f.receiveAll(QByteArray(100, '\n'));
    // The area already held the line "A", so 100 line feeds give 101 lines.
    QCOMPARE(f.lines().count(), 101);
}

void TestReceivePanelPump::hardLimitLeavesTheMessageAndTheNextByteJoinsIt() {
    Fixture f;
    f.find<CheckBox>("T_AutoClear")->setChecked(false);
    f.receiveAll(QByteArray(kMaxLines, '\n'));
    QCOMPARE(f.lines().count(), kMaxLines);
    // The line feed goes one line past the limit, which swaps the whole area for the message; "X"
    // then lands at the end of that same line.
    f.receiveAndTick("\nX");
    QCOMPARE(f.lineBytes(), QList<QByteArray>{toCp936("Velmora提醒您,数据太长,自动清空!X")});
    // The notice appears as text in the area and not as a message box.
    QVERIFY(f.platform.messages.isEmpty());
    QVERIFY(f.platform.exceptions.isEmpty());
}

void TestReceivePanelPump::takesNothingWhileHeldButLimitsApply_data() {
    QTest::addColumn<bool>("stopDisplay"); // otherwise the port is not wanted
    QTest::newRow("display stopped") << true;
    QTest::newRow("port not wanted") << false;
}

void TestReceivePanelPump::takesNothingWhileHeldButLimitsApply() {
    QFETCH(bool, stopDisplay);
    Fixture f;
    // The button toggles and ignores the argument, so calls must alternate between true and false,
    // starting with true.
    const auto hold = [&](bool held) {
        if (stopDisplay)
            f.find<QPushButton>("T_Stop")->click();
        else
            f.session.setWanted(!held);
    };
    f.find<CheckBox>("T_AutoClear")->setChecked(false);
    // 70 lines can build up just because auto-clear is off; switching it on afterwards leaves them
    // over the limit for the next pass to find.
    f.receiveAll(QByteArray(70, '\n'));
    f.find<CheckBox>("T_AutoClear")->setChecked(true);
    hold(true);
    f.receiveAndTick("AB");
    // The pass cleared the old lines although it took neither of the two waiting bytes.
    QCOMPARE(f.lines().count(), 0);
    f.tick();
    QCOMPARE(f.session.bytesWaiting(), 2);
    // The timer keeps running while bytes wait, so releasing the hold needs no new announcement.
    QVERIFY(f.timer()->isActive());

    hold(false);
    f.tick();
    QCOMPARE(f.lineBytes(), QList<QByteArray>{"AB"});
}

void TestReceivePanelPump::limitsWaitForInput() {
    Fixture f;
    f.find<CheckBox>("T_AutoClear")->setChecked(false);
    f.receiveAll(QByteArray(70, '\n'));
    f.find<CheckBox>("T_AutoClear")->setChecked(true);
    f.tick();
    // 70 lines are over the auto-clear limit, yet a pass with no input leaves them alone.
    QCOMPARE(f.lines().count(), 70);
    // The byte goes to the last line first; then the limit empties the area.
    f.receiveAndTick("A");
    QCOMPARE(f.lines().count(), 0);
    f.receiveAndTick("B");
    QCOMPARE(f.lineBytes(), QList<QByteArray>{"B"});
}

void TestReceivePanelPump::failureRepeatedReadAfterReadIsShownOnce() {
    Fixture f;
    // Three failures in a row with no good read between them count as one.
    for (int i = 0; i < 3; ++i)
        f.port.failRead("Input failed");
    f.receive("A");
    drain(f);
    QCOMPARE(f.platform.exceptions, QStringList{"Input failed"});
    QCOMPARE(f.lineBytes(), QList<QByteArray>{"A"});

    // A different failure is shown, and the same one again once a read worked in between.
    f.port.failRead("Device gone");
    f.port.failRead("Device gone");
    f.receive("B");
    f.port.failRead("Device gone");
    // The good read of "B" parts the third "Device gone" from the first two, so this text is shown
    // twice in all.
    f.receive("C");
    drain(f);
    QCOMPARE(f.platform.exceptions, QStringList({"Input failed", "Device gone", "Device gone"}));
    QCOMPARE(f.lineBytes(), QList<QByteArray>{"ABC"});
}

void TestReceivePanelPump::restsWhileNothingWaitsAndWakesWhenBytesArrive() {
    Fixture f;
    QVERIFY(f.timer()->isActive());
    f.tick();
    QVERIFY(!f.timer()->isActive());
    // The spy must exist before the bytes arrive, or the announcement could be missed and the wait
    // would run to its full 30 seconds.
    QSignalSpy announced(&f.session, &Session::announced);
    f.port.receive("hi");
    QVERIFY(announced.wait(30000));
    QVERIFY(f.timer()->isActive());
    QTRY_COMPARE(f.lineBytes(), QList<QByteArray>{"hi"});
    QTRY_VERIFY(!f.timer()->isActive());
}

void TestReceivePanelPump::announcedBytesAreTakenWithoutWaitingForATick() {
    Fixture f;
    f.tick();
    QVERIFY(!f.timer()->isActive());
    // Timer1 ticks no more: only the reader's announcement can bring the bytes in.
    f.timer()->blockSignals(true);
    f.port.receive("hi");
    QTRY_COMPARE(f.lineBytes(), QList<QByteArray>{"hi"});
    QVERIFY(f.timer()->isActive());
}

// The announcement only asks for a pass: the window answers before the bytes are shown.
void TestReceivePanelPump::announcementLeavesTheBytesToAPassOfTheirOwn() {
    Fixture f;
    f.tick();
    f.receive("AB");
    // Delivers the queued calls to the session without running the event loop, so a pass asked for
    // by the announcement has not run yet and both bytes still wait.
    QCoreApplication::sendPostedEvents(&f.session, QEvent::MetaCall); // the announcement
    QCOMPARE(f.session.bytesWaiting(), 2);
    QTRY_COMPARE(f.lineBytes(), QList<QByteArray>{"AB"});
}

// The moc include has to follow because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestReceivePanelPump)
#include "tst_receive_panel_pump.moc"
