// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_strokes.h"

#include <QTest>
#include <limits>

// Checks the two steps that prepare plotted curves for painting. plotStrokes turns a curve's
// points into upright spans one pixel wide, where the curve stays in a column or moves to the
// next, and into plain lines where it jumps further. PlotCover is then handed the spans curve by
// curve, the one drawn last first, and cuts away the rows that curves handed before already cover.
// Both write into containers of the caller, and the tests check that nothing from earlier use
// stays in them.
class TestPlotStrokes : public QObject {
    Q_OBJECT
  private slots:
    void strokesOfACurve_data();
    void strokesOfACurve();
    void coverHidesWhatLaterCurvesPaintOver_data();
    void coverHidesWhatLaterCurvesPaintOver();
};

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Finite, but far outside the range of int, so a row has to be limited before it is converted.
constexpr double kFar = 1e300;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
} // namespace

void TestPlotStrokes::strokesOfACurve_data() {
    QTest::addColumn<QList<QPointF>>("points");
    // As left, top, width, height. Both end rows belong to a stroke: rows 5 to 20 make a height of
    // 16.
    QTest::addColumn<QList<QRect>>("spans");
    // As x1, y1, x2, y2, unlike the spans.
    QTest::addColumn<QList<QLineF>>("lines");
    // Every row uses the bounds (0, 0) to (99, 49).

    QTest::newRow("an upright stroke")
        << QList<QPointF>{{10, 5}, {10, 20}} << QList<QRect>{{10, 5, 1, 16}} << QList<QLineF>{};
    // 10.4 and 9.6 both round to column 10, and 19.6 and 5.4 to rows 20 and 5. The span runs from
    // the upper row whichever point comes first.
    QTest::newRow("downwards, positions rounded to the nearest pixel")
        << QList<QPointF>{{10.4, 19.6}, {9.6, 5.4}} << QList<QRect>{{10, 5, 1, 16}}
        << QList<QLineF>{};
    // The step from row 0 to row 10 is split at row 5. Both columns get that row, so the stroke
    // has no gap.
    QTest::newRow("one column on: half in each")
        << QList<QPointF>{{10, 0}, {11, 10}} << QList<QRect>{{10, 0, 1, 6}, {11, 5, 1, 6}}
        << QList<QLineF>{};
    // The step from row 20 to 18 adds rows already within the two spans. Column 11 goes down to 30
    // and back to 25, which still makes one span of rows 18 to 30.
    QTest::newRow("a column's strokes make one span")
        << QList<QPointF>{{10, 5}, {10, 20}, {11, 18}, {11, 30}, {11, 25}}
        << QList<QRect>{{10, 5, 1, 16}, {11, 18, 1, 13}} << QList<QLineF>{};
    // 10 to 40 is more than one column, so column 40 gets no span.
    QTest::newRow("columns apart: a line")
        << QList<QPointF>{{10, 5}, {10, 8}, {40, 20}} << QList<QRect>{{10, 5, 1, 4}}
        << QList<QLineF>{{10, 8, 40, 20}};
    QTest::newRow("a lone point draws nothing")
        << QList<QPointF>{{10, 5}} << QList<QRect>{} << QList<QLineF>{};
    // Without the break, (10, 10) and (11, 20) would be joined and both spans would grow. The last
    // point stands alone after the infinite one and draws nothing.
    QTest::newRow("a point that is not finite breaks the curve")
        << QList<QPointF>{{10, 5},  {10, 10},        {kNaN, 0}, {11, 20},
                          {11, 30}, {12, kInfinity}, {12, 40}}
        << QList<QRect>{{10, 5, 1, 6}, {11, 20, 1, 11}} << QList<QLineF>{};
    // The bounds end at row 49, so the stroke is held to rows -1 to 50, 52 in all.
    QTest::newRow("rows far off are held one row beyond the bounds")
        << QList<QPointF>{{10, -kFar}, {10, kFar}} << QList<QRect>{{10, -1, 1, 52}}
        << QList<QLineF>{};
    // Steps across an edge keep the half that lies inside: row 9 in column 0, row 1 in column 99.
    // Lines are not cut to the bounds, so one still ends at kFar.
    QTest::newRow("columns beyond the bounds are left out")
        << QList<QPointF>{{-1, 3}, {-1, 9}, {0, 9}, {99, 1}, {100, 1}, {kFar, 0}, {kFar, 5}}
        << QList<QRect>{{0, 9, 1, 1}, {99, 1, 1, 1}}
        << QList<QLineF>{{0, 9, 99, 1}, {100, 1, kFar, 0}};
}

void TestPlotStrokes::strokesOfACurve() {
    QFETCH(QList<QPointF>, points);
    QFETCH(QList<QRect>, spans);
    QFETCH(QList<QLineF>, lines);
    PlotStrokes strokes;
    // Strokes left from an earlier curve must not stay.
    strokes.spans.emplace_back(1, 1, 1, 1);
    strokes.lines.emplace_back(1, 1, 2, 2);
    // Width 100 and height 50 make 99 and 49 the last column and row.
    plotStrokes(points.constData(), points.size(), QRect(0, 0, 100, 50), strokes);
    QCOMPARE(QList<QRect>(strokes.spans.begin(), strokes.spans.end()), spans);
    QCOMPARE(QList<QLineF>(strokes.lines.begin(), strokes.lines.end()), lines);
}

void TestPlotStrokes::coverHidesWhatLaterCurvesPaintOver_data() {
    QTest::addColumn<QList<QList<QRect>>>("curves"); // the curve drawn last first
    QTest::addColumn<QList<QRect>>("shown");         // what is left of the last one handed
    // Every row uses the bounds (0, 0) to (99, 49).

    QTest::newRow("nothing covered yet") << QList<QList<QRect>>{{{3, 5, 1, 10}, {4, 0, 1, 50}}}
                                         << QList<QRect>{{3, 5, 1, 10}, {4, 0, 1, 50}};
    // The later curve covers rows 10 to 20, which leaves 0 to 9 and 21 to 49 as two spans.
    QTest::newRow("rows above and below a later curve's")
        << QList<QList<QRect>>{{{3, 10, 1, 11}}, {{3, 0, 1, 50}}}
        << QList<QRect>{{3, 0, 1, 10}, {3, 21, 1, 29}};
    QTest::newRow("wholly covered, in its own column only")
        << QList<QList<QRect>>{{{3, 0, 1, 50}}, {{3, 10, 1, 11}, {4, 10, 1, 11}}}
        << QList<QRect>{{4, 10, 1, 11}};
    // Rows 15 to 34 lose 15 to 20, so 14 rows from 21 on are left.
    QTest::newRow("partly covered at one end")
        << QList<QList<QRect>>{{{3, 10, 1, 11}}, {{3, 15, 1, 20}}} << QList<QRect>{{3, 21, 1, 14}};
    // Rows 0 to 5 and 6 to 10 become one run, 0 to 10. Of the third curve's rows 0 to 11 only row
    // 11 is left.
    QTest::newRow("covers of curves that touch join")
        << QList<QList<QRect>>{{{3, 0, 1, 6}}, {{3, 6, 1, 5}}, {{3, 0, 1, 12}}}
        << QList<QRect>{{3, 11, 1, 1}};
    // A column remembers one run. Rows 10 to 20 replace the shorter 0 to 2, so rows 0 to 2 are
    // shown again; that costs some painting but does not change the picture, as the later curve is
    // painted over them.
    QTest::newRow("of two runs the longer is kept")
        << QList<QList<QRect>>{{{3, 0, 1, 3}}, {{3, 10, 1, 11}}, {{3, 0, 1, 31}}}
        << QList<QRect>{{3, 0, 1, 10}, {3, 21, 1, 10}};
    // Columns -1 and 100 have no cover, so the second curve keeps the very spans the first one
    // had.
    QTest::newRow("spans beyond the bounds are shown whole")
        << QList<QList<QRect>>{{{-1, 0, 1, 50}, {100, 0, 1, 50}}, {{-1, 0, 1, 50}, {100, 0, 1, 50}}}
        << QList<QRect>{{-1, 0, 1, 50}, {100, 0, 1, 50}};
}

void TestPlotStrokes::coverHidesWhatLaterCurvesPaintOver() {
    QFETCH(QList<QList<QRect>>, curves);
    QFETCH(QList<QRect>, shown);
    PlotCover cover;
    // What an earlier picture covered must not stay.
    cover.reset(QRect(0, 0, 100, 50));
    // These fill the columns most rows use; if the second reset left them covered, those rows
    // would lose their spans.
    std::vector<QRect> earlier{{3, 0, 1, 50}, {4, 0, 1, 50}};
    cover.hide(earlier);
    cover.reset(QRect(0, 0, 100, 50));
    std::vector<QRect> spans;
    for (const QList<QRect>& curve : curves) {
        spans.assign(curve.begin(), curve.end());
        // hide replaces the spans with what is still to be seen and also adds the curve to the
        // cover. After the loop, spans holds the rest of the last curve.
        cover.hide(spans);
    }
    QCOMPARE(QList<QRect>(spans.begin(), spans.end()), shown);
}

QTEST_GUILESS_MAIN(TestPlotStrokes)
#include "tst_plot_strokes.moc"
