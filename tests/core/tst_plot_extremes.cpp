// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_extremes.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <vector>

namespace {

// The values pushed, numbered as the extremes number them, and the extremes over them.
struct Sequence {
    void push(double value) {
        values.push_back(value);
        extremes.push(value);
    }
    [[nodiscard]] PlotExtremes::Extent extent(qint64 first, qint64 last) const {
        return extremes.extent(
            first, last, [this](qint64 at) { return values[size_t(at)]; });
    }
    // A walk from first to last.
    [[nodiscard]] PlotExtremes::Extent walked(qint64 first, qint64 last) const {
        PlotExtremes::Extent found{values[size_t(first)], values[size_t(first)]};
        for (qint64 at = first + 1; at < last; ++at)
            found = {std::min(found.least, values[size_t(at)]),
                     std::max(found.greatest, values[size_t(at)])};
        return found;
    }

    std::vector<double> values;
    PlotExtremes extremes;
};

// Fails with the run's ends when the extremes differ from a walk over the values; the
// caller's loop stops at the first such failure (QTest::currentTestFailed()).
void compareRun(const Sequence& sequence, qint64 first, qint64 last) {
    const PlotExtremes::Extent found = sequence.extent(first, last);
    const PlotExtremes::Extent walked = sequence.walked(first, last);
    if (found.least != walked.least || found.greatest != walked.greatest)
        QFAIL(qPrintable(QStringLiteral("values %1 to %2: least %3, greatest %4; a walk gives "
                                        "%5 and %6")
                             .arg(first)
                             .arg(last)
                             .arg(found.least)
                             .arg(found.greatest)
                             .arg(walked.least)
                             .arg(walked.greatest)));
}

} // namespace

class TestPlotExtremes : public QObject {
    Q_OBJECT
  private slots:
    void runsAgreeWithAWalk_data();
    void runsAgreeWithAWalk();
    void droppedValuesLeaveNoTrace();
    void equalValuesKeepTheFirst();
    void clearStartsAgain();
};

// Runs of every length near the block sizes, starting on and off a block's edge, over
// sequences that end inside a block of each level.
void TestPlotExtremes::runsAgreeWithAWalk_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("fewer than one block") << 9;
    QTest::newRow("one block and a part") << 23;
    QTest::newRow("blocks of two levels") << 5'000;
    QTest::newRow("blocks of four levels") << 200'000;
}

void TestPlotExtremes::runsAgreeWithAWalk() {
    QFETCH(int, count);
    Sequence sequence;
    QRandomGenerator random(7);
    for (int i = 0; i < count; ++i)
        sequence.push(random.bounded(2e6) - 1e6);
    QCOMPARE(sequence.extremes.count(), qint64(count));
    const std::vector<qint64> edges{0, 1, 15, 16, 17, 255, 256, 257, 4'095, 4'096, 65'536};
    for (const qint64 first : edges) {
        for (const qint64 length : edges) {
            if (first < count && length > 0)
                compareRun(sequence, first, std::min<qint64>(first + length, count));
            if (QTest::currentTestFailed())
                return;
        }
    }
    for (int run = 0; run < 300; ++run) {
        const qint64 first = random.bounded(count);
        compareRun(sequence, first, first + 1 + random.bounded(count - first));
        if (QTest::currentTestFailed())
            return;
    }
}

// Values dropped from the front, ends in the middle of blocks and on their edges: runs over
// what is left never see the values that went, though they were the extremes.
void TestPlotExtremes::droppedValuesLeaveNoTrace() {
    Sequence sequence;
    QRandomGenerator random(11);
    for (int round = 0; round < 40; ++round) {
        // Each round starts with a value beyond all others, then drops it.
        const auto beyondAt = qint64(sequence.values.size());
        sequence.push(round % 2 ? 1e9 : -1e9);
        const int kept = random.bounded(1, 3'000);
        for (int i = 0; i < kept; ++i)
            sequence.push(random.bounded(200.0) - 100.0);
        const qint64 dropped = beyondAt + 1 + random.bounded(kept);
        sequence.extremes.dropBefore(dropped);
        for (int run = 0; run < 50; ++run) {
            const qint64 first = dropped + random.bounded(qint64(sequence.values.size()) - dropped);
            compareRun(sequence, first,
                       first + 1 + random.bounded(qint64(sequence.values.size()) - first));
            if (QTest::currentTestFailed())
                return;
        }
        const PlotExtremes::Extent all = sequence.extent(dropped, qint64(sequence.values.size()));
        QVERIFY2(all.least > -1e9 && all.greatest < 1e9, qPrintable(QString::number(round)));
    }
}

// As std::min and std::max over a walk: of 0 and -0, and of equal extremes, the first stays.
void TestPlotExtremes::equalValuesKeepTheFirst() {
    for (const double first : {0.0, -0.0}) {
        Sequence sequence;
        for (int i = 0; i < 1'000; ++i)
            sequence.push(i % 2 ? -first : first);
        const PlotExtremes::Extent found = sequence.extent(0, 1'000);
        QCOMPARE(std::signbit(found.least), std::signbit(first));
        QCOMPARE(std::signbit(found.greatest), std::signbit(first));
        const PlotExtremes::Extent later = sequence.extent(17, 999);
        QCOMPARE(std::signbit(later.least), !std::signbit(first));
    }
}

void TestPlotExtremes::clearStartsAgain() {
    Sequence sequence;
    for (int i = 0; i < 10'000; ++i)
        sequence.push(double(i));
    sequence.extremes.dropBefore(5'000);
    sequence.extremes.clear();
    sequence.values.clear();
    QCOMPARE(sequence.extremes.count(), qint64(0));
    for (int i = 0; i < 700; ++i)
        sequence.push(double(-i));
    compareRun(sequence, 0, 700);
    compareRun(sequence, 256, 512);
    QCOMPARE(sequence.extent(0, 700).least, -699.0);
    QCOMPARE(sequence.extent(0, 700).greatest, 0.0);
}

QTEST_GUILESS_MAIN(TestPlotExtremes)
#include "tst_plot_extremes.moc"
