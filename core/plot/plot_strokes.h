// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineF>
#include <QPointF>
#include <QRect>
#include <vector>

// How a curve one pixel wide is drawn fast: what the curve covers in each pixel column as one
// upright span of pixels, and each part of it that crosses more than one column as a line.
// Filling upright spans costs a fraction of stroking the same pixels as lines, and a curve of
// many samples is mostly upright strokes, two points per column.
struct PlotStrokes {
    std::vector<QRect> spans;
    std::vector<QLineF> lines;
};

// The strokes of the curve through `points`, pixel positions in the order of their keys, as
// far as they fall within `bounds`. A point is drawn in the pixel its position rounds to. A
// part of the curve that moves one column is drawn half in each column, as a steep line is. A
// point that is not finite breaks the curve there.
void plotStrokes(const QPointF* points, qsizetype count, const QRect& bounds, PlotStrokes& strokes);

// What the curves drawn later cover in each pixel column of `bounds`, as one run of rows per
// column. Curves are handed to it from the one drawn last to the one drawn first: the rows of
// a span that a later curve covers would be painted over, so only the others need drawing.
// Where a column's covered rows would make two runs, it keeps the longer: covering too little
// only draws some rows twice.
class PlotCover {
  public:
    void reset(const QRect& bounds);
    // Leaves in `spans` the parts of them no later curve covers, and adds what they cover.
    void hide(std::vector<QRect>& spans);

  private:
    struct Rows {
        int top;
        int bottom; // none covered while below top
    };
    int m_left = 0;
    std::vector<Rows> m_columns;
    std::vector<QRect> m_shown;
};
