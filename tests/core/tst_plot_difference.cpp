// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_difference.h"

#include <QTest>

// Checks that plotDifferenceText writes to minus from with no more decimals than the finer of the
// two values has, so that 0.04 less 0.52 reads -0.48 without binary rounding noise.
class TestPlotDifference : public QObject {
    Q_OBJECT
  private slots:
    void differenceKeepsTheValuesPrecision_data();
    void differenceKeepsTheValuesPrecision();
};

void TestPlotDifference::differenceKeepsTheValuesPrecision_data() {
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QString>("expected");

    QTest::newRow("hundredths") << 0.52 << 0.04 << "-0.48";
    QTest::newRow("tenths and hundredths") << 1.2 << 0.72 << "-0.48";
    QTest::newRow("tenths") << 0.1 << 0.3 << "0.2";
    QTest::newRow("finer of the two") << 2.0 << 1.25 << "-0.75";
    QTest::newRow("integers") << 10.0 << 7.0 << "-3";
    QTest::newRow("same value") << 5.5 << 5.5 << "0";
    QTest::newRow("negative to positive") << -0.35 << 0.1 << "0.45";
    // The doubles differ by about 5.55e-17, which at the 17th decimal, the last of the finer
    // value, rounds to 6e-17.
    QTest::newRow("seventeen digits kept") << 0.3 << 0.30000000000000004 << "6e-17";
    QTest::newRow("small exponents") << 1.5e-7 << 2.5e-7 << "1e-07";
    QTest::newRow("hundreds") << 1200.0 << 1500.0 << "300";
    QTest::newRow("large values") << 1e300 << 3e300 << "2e+300";
    QTest::newRow("difference across a power of ten") << 0.95 << 1.05 << "0.1";
    // 2e308 is beyond the largest double, about 1.8e308, so the subtraction itself gives infinity
    // and there are no decimals to round to.
    QTest::newRow("too large for a double") << -1e308 << 1e308 << "inf";
}

void TestPlotDifference::differenceKeepsTheValuesPrecision() {
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QString, expected);
    QCOMPARE(plotDifferenceText(from, to), expected);
}

QTEST_GUILESS_MAIN(TestPlotDifference)
#include "tst_plot_difference.moc"
