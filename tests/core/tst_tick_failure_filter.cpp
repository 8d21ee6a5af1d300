// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tick_failure_filter.h"

#include <QTest>

class TestTickFailureFilter : public QObject {
    Q_OBJECT
  private slots:
    void shows_data();
    void shows();
};

// Each step is a failure to offer, or "forget" to tell the filter that sending works again;
// shown lists the answers to the failures in order.
void TestTickFailureFilter::shows_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<bool>>("shown");

    QTest::newRow("first failure") << QStringList{"gone"} << QList<bool>{true};
    QTest::newRow("same failure on every tick")
        << QStringList{"gone", "gone", "gone"} << QList<bool>{true, false, false};
    QTest::newRow("a different failure is shown")
        << QStringList{"gone", "gone", "busy", "busy"} << QList<bool>{true, false, true, false};
    QTest::newRow("back to the first failure")
        << QStringList{"gone", "busy", "gone"} << QList<bool>{true, true, true};
    QTest::newRow("shown again after forgetting")
        << QStringList{"gone", "forget", "gone", "gone"} << QList<bool>{true, true, false};
    QTest::newRow("empty message is a failure too")
        << QStringList{"", ""} << QList<bool>{true, false};
}

void TestTickFailureFilter::shows() {
    QFETCH(QStringList, steps);
    QFETCH(QList<bool>, shown);

    TickFailureFilter filter;
    QList<bool> result;
    for (const QString& step : steps)
        if (step == "forget")
            filter.forget();
        else
            result.append(filter.shouldShow(step));
    QCOMPARE(result, shown);
}

QTEST_APPLESS_MAIN(TestTickFailureFilter)
#include "tst_tick_failure_filter.moc"
