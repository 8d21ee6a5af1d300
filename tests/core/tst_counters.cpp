// SPDX-License-Identifier: GPL-3.0-or-later
// The counters' rules: the receive count wraps after 9999999, captions are prefix and number.
#include "core/receive/counters.h"

#include <QTest>

class TestCounters : public QObject {
    Q_OBJECT
  private slots:
    void receiveCountWrapsAfter9999999_data() {
        QTest::addColumn<uint>("count");
        QTest::addColumn<uint>("next");
        QTest::newRow("from zero") << 0u << 1u;
        QTest::newRow("below the bound") << 9999998u << 9999999u;
        QTest::newRow("at the bound") << 9999999u << 0u;
    }
    void receiveCountWrapsAfter9999999() {
        QFETCH(uint, count);
        QFETCH(uint, next);
        QCOMPARE(nextRxCount(count), next);
    }

    void captionIsThePrefixAndTheNumber() {
        QCOMPARE(counterLabel("RX:", 0), "RX:0");
        QCOMPARE(counterLabel("RX:", 9999999), "RX:9999999");
        QCOMPARE(counterLabel("TX:", -2147483648LL), "TX:-2147483648");
    }
};

QTEST_APPLESS_MAIN(TestCounters)
#include "tst_counters.moc"
