// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/plot/plot_strokes.h"

#include <qcustomplot.h>

// A graph whose one-pixel line is filled as upright spans, column by column, in place of being
// stroked segment by segment: the same pixels at a fraction of the cost when a curve of many
// samples runs up and down in every column. Other pens, antialiasing, scaled screens and
// vector output are drawn as any graph is.
class PlotGraph : public QCPGraph {
    Q_OBJECT
  public:
    PlotGraph(QCPAxis* keyAxis, QCPAxis* valueAxis);

  protected:
    void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override;

  private:
    mutable PlotStrokes m_strokes;
};
