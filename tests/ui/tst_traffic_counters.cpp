/*
 * Feeds received data and counted bytes into a whole main window and reads the result from the
 * captions of its two counter panels. Each test builds its own WindowFixture, so counts start at
 * zero and no order between tests matters. A caption is read straight after the call, so the
 * window must have dealt with the data by the time receive() returns.
 */
#include "ui/controls/panel.h"
#include "window_fixture.h"

#include <QTest>

// The receive counter counts communications events; ClearTXRX zeroes both counters.
class TestTrafficCounters : public QObject {
    Q_OBJECT
  private slots:
    void receiveCounterWrapsAfter9999999();
    void oneEventCountsOneWhateverItCarries();
    void clearingStartsBothCountersAgain();
};

void TestTrafficCounters::receiveCounterWrapsAfter9999999() {
    WindowFixture w;
    w.serial.receive("a");
    QCOMPARE(w.form->RXCount->caption(), QString("RX:1"));
    // Starting just below the limit saves millions of events: 9999998 + 1 shows 9999999, and the
    // next event gives 0, not 10000000.
    w.form->State.RxCount = 9999998;
    w.serial.receive("b");
    QCOMPARE(w.form->RXCount->caption(), QString("RX:9999999"));
    w.serial.receive("c");
    QCOMPARE(w.form->RXCount->caption(), QString("RX:0"));
    QCOMPARE(w.form->State.RxCount, 0u);
    w.serial.receive("d");
    QCOMPARE(w.form->RXCount->caption(), QString("RX:1"));
}

void TestTrafficCounters::oneEventCountsOneWhateverItCarries() {
    WindowFixture w;
    w.serial.receive(QByteArray(500, 'x'));
    QCOMPARE(w.form->RXCount->caption(), QString("RX:1"));
    // Events count while the display is stopped too.
    w.form->T_StopClick();
    w.serial.receive("y");
    QCOMPARE(w.form->RXCount->caption(), QString("RX:2"));
}

void TestTrafficCounters::clearingStartsBothCountersAgain() {
    WindowFixture w;
    w.serial.receive("abc");
    w.form->CountTransmittedByte();
    w.form->CountTransmittedByte();
    w.form->ClearTXRXClick();
    QCOMPARE(w.form->RXCount->caption(), QString("RX:0"));
    QCOMPARE(w.form->TXCount->caption(), QString("TX:0"));
    // Both counters must go on from zero; stale counts would show RX:2 and TX:3.
    w.serial.receive("d");
    w.form->CountTransmittedByte();
    QCOMPARE(w.form->RXCount->caption(), QString("RX:1"));
    QCOMPARE(w.form->TXCount->caption(), QString("TX:1"));
}

QTEST_MAIN(TestTrafficCounters)
#include "tst_traffic_counters.moc"
