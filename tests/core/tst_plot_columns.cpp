// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_columns.h"
#include "core/plot/plot_samples.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

Q_DECLARE_METATYPE(PlotKeys)

class TestPlotColumns : public QObject {
    Q_OBJECT
  private slots:
    void pointsOfAChannel_data();
    void pointsOfAChannel();
    void crowdedColumnsKeepTheirExtremes();
    void crowdedColumnsAgreeWithAWalk_data();
    void crowdedColumnsAgreeWithAWalk();
};

void TestPlotColumns::pointsOfAChannel_data() {
    QTest::addColumn<QStringList>("samples"); // "ms:value", one line each
    QTest::addColumn<PlotKeys>("keys");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("points"); // "key:value"

    QTest::newRow("few samples are handed as they are")
        << QStringList{"500:1", "1500:2", "2500:3"} << PlotKeys::Seconds << 0.0 << 4.0 << 4
        << QStringList{"0.5:1", "1.5:2", "2.5:3"};
    QTest::newRow("the samples just beyond the range join it")
        << QStringList{"0:0", "500:5", "1200:1", "1800:2", "2500:3", "3000:4"} << PlotKeys::Seconds
        << 1.0 << 2.0 << 4 << QStringList{"0.5:5", "1.2:1", "1.8:2", "2.5:3"};
    QTest::newRow("a crowded column gives its least and greatest, nearer the last point first")
        << QStringList{"100:3", "200:-1", "300:7", "400:2", "1100:6", "1200:0", "1300:4"}
        << PlotKeys::Seconds << 0.0 << 2.0 << 2 << QStringList{"0.1:-1", "0.1:7", "1.1:6", "1.1:0"};
    QTest::newRow("a column of one value gives one point")
        << QStringList{"100:5", "200:5", "300:5", "1100:1", "1200:2", "1300:3"} << PlotKeys::Seconds
        << 0.0 << 2.0 << 2 << QStringList{"0.1:5", "1.1:3", "1.1:1"};
    QTest::newRow("a column without samples gives no point")
        << QStringList{"100:1", "200:2", "300:3", "400:4", "2100:9", "2200:8", "2300:7"}
        << PlotKeys::Seconds << 0.0 << 3.0 << 3 << QStringList{"0.1:1", "0.1:4", "2.1:7", "2.1:9"};
    QTest::newRow("the samples beyond a crowded range stand alone")
        << QStringList{"0:10", "1100:1", "1200:2", "1300:3", "2500:20"} << PlotKeys::Seconds << 1.0
        << 2.0 << 1 << QStringList{"0:10", "1.1:3", "1.1:1", "2.5:20"};
    QTest::newRow("lines as keys")
        << QStringList{"0:5", "0:1", "0:3", "0:2", "0:8", "0:0", "0:4", "0:4"} << PlotKeys::Lines
        << 0.0 << 6.0 << 2 << QStringList{"0:1", "0:5", "3:8", "3:0", "6:4"};
    QTest::newRow("a far sample after the narrowest crowded range")
        << QStringList{"0:1", "0:2", "0:3", "3600000:4"} << PlotKeys::Seconds << 0.0 << 1e-280 << 1
        << QStringList{"0:1", "0:3", "3600:4"};
}

void TestPlotColumns::pointsOfAChannel() {
    QFETCH(QStringList, samples);
    QFETCH(PlotKeys, keys);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, columns);
    QFETCH(QStringList, points);

    PlotSamples kept;
    for (const QString& sample : samples) {
        const QStringList parts = sample.split(u':');
        const std::vector<PlotField> fields{{{}, 1, parts[1].toDouble()}};
        kept.addLine(parts[0].toLongLong(), fields);
    }
    std::vector<PlotPoint> drawn{{-1, -1}};
    plotColumns(kept, 0, keys, from, to, columns, drawn);
    QStringList items;
    for (const PlotPoint& point : drawn)
        items << QString::number(point.key) + u':' + QString::number(point.value);
    QCOMPARE(items, points);
}

// Random samples, many to a column: every column gives exactly its least and greatest value,
// the one nearer the point before it first.
void TestPlotColumns::crowdedColumnsKeepTheirExtremes() {
    constexpr int kColumns = 300;
    PlotSamples kept;
    QRandomGenerator random(3);
    std::map<qint64, std::pair<double, double>> extremes; // column: least, greatest
    for (qint64 ms = 0; ms < 10'000; ms += random.bounded(1, 4)) {
        const double value = random.bounded(-1000, 1000);
        const std::vector<PlotField> fields{{{}, 1, value}};
        kept.addLine(ms, fields);
        const qint64 column = ms * kColumns / 10'000;
        auto [it, added] = extremes.try_emplace(column, value, value);
        it->second = {std::min(it->second.first, value), std::max(it->second.second, value)};
    }
    std::vector<PlotPoint> drawn;
    plotColumns(kept, 0, PlotKeys::Seconds, 0.0, 10.0, kColumns, drawn);
    QCOMPARE(drawn.size(), 2 * extremes.size());
    auto column = extremes.begin();
    for (size_t i = 0; i < drawn.size(); i += 2, ++column) {
        const auto [least, greatest] = column->second;
        QCOMPARE(drawn[i].key, drawn[i + 1].key);
        QCOMPARE(qint64(std::floor(drawn[i].key * kColumns / 10)), column->first);
        QCOMPARE(std::minmax(drawn[i].value, drawn[i + 1].value), std::minmax(least, greatest));
        if (i > 0)
            QVERIFY(std::abs(drawn[i].value - drawn[i - 1].value) <=
                    std::abs(drawn[i + 1].value - drawn[i - 1].value));
    }
}

namespace {

// The crowded columns of a range drawn by a walk over every sample kept: in the range, with
// the samples just before and after it, grouped by pixel column in order, each column's least
// and greatest at its first sample's key, the one nearer the point before first.
std::vector<PlotPoint> walkedColumns(const PlotSamples& samples, PlotKeys keys, double from,
                                     double to, int columns) {
    const bool byLine = keys == PlotKeys::Lines;
    const double rawPerKey = byLine ? 1 : 1000;
    const qsizetype count = samples.sampleCount(0);
    auto rawAt = [&](qsizetype i) { return byLine ? samples.line(0, i) : samples.timeMs(0, i); };
    qsizetype first = 0;
    while (first < count && double(rawAt(first)) < std::ceil(from * rawPerKey))
        ++first;
    qsizetype last = first;
    while (last < count && double(rawAt(last)) <= std::floor(to * rawPerKey))
        ++last;
    first = std::max<qsizetype>(first - 1, 0);
    last = std::min(last + 1, count);
    const double columnsPerKey = columns / (to - from);
    std::vector<PlotPoint> points;
    for (qsizetype i = first; i < last;) {
        auto columnOf = [&](qsizetype at) {
            return std::floor((double(rawAt(at)) / rawPerKey - from) * columnsPerKey);
        };
        double least = samples.value(0, i);
        double greatest = least;
        qsizetype end = i + 1;
        for (; end < last && columnOf(end) == columnOf(i); ++end) {
            least = std::min(least, samples.value(0, end));
            greatest = std::max(greatest, samples.value(0, end));
        }
        const double key = double(rawAt(i)) / rawPerKey;
        const bool leastFirst = points.empty() || std::abs(least - points.back().value) <=
                                                      std::abs(greatest - points.back().value);
        points.push_back({key, leastFirst ? least : greatest});
        if (greatest != least)
            points.push_back({key, leastFirst ? greatest : least});
        i = end;
    }
    return points;
}

} // namespace

// Many samples a column, in ranges of every kind and after the oldest samples went (the limit
// reached) or all of them (a clear): the points are those of a walk over every sample.
void TestPlotColumns::crowdedColumnsAgreeWithAWalk_data() {
    QTest::addColumn<qsizetype>("limit");
    QTest::addColumn<bool>("cleared"); // 20,000 lines, a clear, then 12,000 more
    // 20,000 lines, 50 days of silence (the samples' base moves on), then 12,000 more
    QTest::addColumn<bool>("silence");
    QTest::addColumn<PlotKeys>("keys");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("columns");

    const qsizetype all = PlotSamples::kDefaultLimit;
    const qsizetype least = PlotSamples::kMinLimit;
    QTest::newRow("every sample kept, the whole span")
        << all << false << false << PlotKeys::Seconds << 0.0 << 45.0 << 500;
    QTest::newRow("a narrow span within the samples")
        << all << false << false << PlotKeys::Seconds << 20.0123 << 25.5 << 37;
    QTest::newRow("the oldest samples gone, the span reaching before them")
        << least << false << false << PlotKeys::Seconds << 0.0 << 45.0 << 120;
    QTest::newRow("the oldest gone, a span ending in the middle of what is left")
        << qsizetype(5'000) << false << false << PlotKeys::Seconds << 25.0 << 28.3 << 333;
    QTest::newRow("lines, the oldest gone")
        << qsizetype(5'000) << false << false << PlotKeys::Lines << 10'000.0 << 30'000.0 << 300;
    QTest::newRow("lines, a span wider than the samples")
        << all << false << false << PlotKeys::Lines << 0.0 << 1e6 << 800;
    QTest::newRow("after a clear, the whole span")
        << all << true << false << PlotKeys::Seconds << 0.0 << 30.0 << 400;
    QTest::newRow("after a clear, lines, the oldest gone")
        << least << true << false << PlotKeys::Lines << 0.0 << 12'000.0 << 90;
    QTest::newRow("after the base moved on, the samples before the silence gone")
        << all << false << true << PlotKeys::Seconds << 4'319'990.0 << 4'320'030.0 << 250;
}

void TestPlotColumns::crowdedColumnsAgreeWithAWalk() {
    QFETCH(qsizetype, limit);
    QFETCH(bool, cleared);
    QFETCH(bool, silence);
    QFETCH(PlotKeys, keys);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, columns);

    PlotSamples kept(limit);
    QRandomGenerator random(5);
    qint64 ms = 0;
    auto addLines = [&](int lines) {
        for (int line = 0; line < lines; ++line) {
            ms += random.bounded(4);
            // Few distinct values, so that columns often have equal extremes.
            const std::vector<PlotField> fields{{{}, 1, double(random.bounded(-50, 50)) / 4}};
            kept.addLine(ms, fields);
        }
    };
    addLines(20'000);
    if (cleared) {
        kept.clear();
        ms = 0;
        addLines(12'000);
    }
    if (silence) {
        ms = qint64(50) * 24 * 3600 * 1000;
        addLines(12'000);
        QCOMPARE(kept.sampleCount(0), qsizetype(12'000));
    }
    const bool byLine = keys == PlotKeys::Lines;
    auto firstFrom = [&](double key) {
        return byLine ? kept.firstFromLine(0, qint64(std::ceil(key)))
                      : kept.firstAtOrAfterTime(0, qint64(std::ceil(key * 1000)));
    };
    QVERIFY2(firstFrom(to) - firstFrom(from) > 2 * columns,
             "too few samples in the range for crowded columns");
    // The columns asked for, and fewer, each then holding hundreds of samples.
    for (const int count : {columns, std::max(1, columns / 50)}) {
        const std::vector<PlotPoint> walked = walkedColumns(kept, keys, from, to, count);
        std::vector<PlotPoint> drawn;
        plotColumns(kept, 0, keys, from, to, count, drawn);
        QCOMPARE(drawn.size(), walked.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            if (!(drawn[i] == walked[i]))
                QFAIL(qPrintable(QStringLiteral("%1 columns, point %2: %3:%4, a walk gives %5:%6")
                                     .arg(count)
                                     .arg(i)
                                     .arg(drawn[i].key)
                                     .arg(drawn[i].value)
                                     .arg(walked[i].key)
                                     .arg(walked[i].value)));
        }
    }
}

QTEST_GUILESS_MAIN(TestPlotColumns)
#include "tst_plot_columns.moc"
