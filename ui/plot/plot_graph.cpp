// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plot/plot_graph.h"

PlotGraph::PlotGraph(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPGraph(keyAxis, valueAxis) {}

void PlotGraph::drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const {
    const QPen pen = painter->pen();
    if (pen.style() == Qt::NoPen || pen.color().alpha() == 0)
        return;
    applyDefaultAntialiasingHint(painter);
    if (pen.style() != Qt::SolidLine || pen.widthF() > 1 || painter->antialiasing() ||
        painter->modes().testFlag(QCPPainter::pmVectorized) ||
        painter->device()->devicePixelRatioF() != 1 || !painter->transform().isIdentity()) {
        QCPGraph::drawLinePlot(painter, lines);
        return;
    }
    plotStrokes(lines.constData(), lines.size(), clipRect(), m_strokes);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(pen.color());
    painter->drawRects(m_strokes.spans.data(), int(m_strokes.spans.size()));
    QPen cosmetic = pen;
    cosmetic.setWidth(0);
    painter->setPen(cosmetic);
    painter->drawLines(m_strokes.lines.data(), int(m_strokes.lines.size()));
    painter->restore();
}
