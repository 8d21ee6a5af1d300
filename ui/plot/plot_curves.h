// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/plot/plot_strokes.h"

#include <qcustomplot.h>

// Draws the curves of every shown graph of a plot; the graphs only hold the points and the
// pens. A one-pixel curve is filled as one upright span per pixel column instead of stroked
// segment by segment, and the rows of a span that a curve drawn later paints over are left
// out: the same pixels at a fraction of the cost when many curves of many samples run up and
// down through every column. Other pens, antialiasing, scaled screens and vector output get
// every curve drawn as a line through its points.
class PlotCurves : public QCPLayerable {
    Q_OBJECT
  public:
    PlotCurves(QCustomPlot* plot, QCPAxisRect* axisRect);

  protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    [[nodiscard]] QRect clipRect() const override;
    void draw(QCPPainter* painter) override;

  private:
    QCPAxisRect* m_axisRect;
    std::vector<QVector<QPointF>> m_points;
    std::vector<PlotStrokes> m_strokes;
    PlotCover m_cover;
};
