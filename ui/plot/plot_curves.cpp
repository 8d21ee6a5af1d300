// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plot/plot_curves.h"

#include <cmath>

namespace {

bool fillsSpans(const QPen& pen) {
    return pen.style() == Qt::SolidLine && pen.widthF() <= 1 && pen.color().alpha() == 255;
}

// A line through the points as they are, broken where one is not finite.
void drawPolylines(QCPPainter* painter, const QVector<QPointF>& points) {
    qsizetype start = 0;
    for (qsizetype i = 0; i <= points.size(); ++i) {
        if (i < points.size() && std::isfinite(points[i].x()) && std::isfinite(points[i].y()))
            continue;
        if (i - start > 1)
            painter->drawPolyline(points.constData() + start, int(i - start));
        start = i + 1;
    }
}

} // namespace

PlotCurves::PlotCurves(QCustomPlot* plot, QCPAxisRect* axisRect)
    : QCPLayerable(plot, QStringLiteral("main")), m_axisRect(axisRect) {}

void PlotCurves::applyDefaultAntialiasingHint(QCPPainter* painter) const {
    applyAntialiasingHint(painter, antialiased(), QCP::aePlottables);
}

QRect PlotCurves::clipRect() const {
    return m_axisRect->rect();
}

void PlotCurves::draw(QCPPainter* painter) {
    QCustomPlot* plot = parentPlot();
    const int count = plot->graphCount();
    m_points.resize(size_t(count));
    m_strokes.resize(size_t(count));
    const bool spans =
        !painter->antialiasing() && !painter->modes().testFlag(QCPPainter::pmVectorized) &&
        painter->device()->devicePixelRatioF() == 1 && painter->transform().isIdentity();
    const QRect bounds = clipRect();
    m_cover.reset(bounds);
    // The curve drawn last first: what it covers hides the curves drawn before it.
    for (int i = count - 1; i >= 0; --i) {
        const QCPGraph* graph = plot->graph(i);
        QVector<QPointF>& points = m_points[size_t(i)];
        PlotStrokes& strokes = m_strokes[size_t(i)];
        points.clear();
        strokes.spans.clear();
        strokes.lines.clear();
        if (!graph->visible() || graph->pen().style() == Qt::NoPen)
            continue;
        const QCPAxis* keys = graph->keyAxis();
        const QCPAxis* values = graph->valueAxis();
        points.reserve(graph->dataCount());
        for (const QCPGraphData& data : *graph->data())
            points.append({keys->coordToPixel(data.key), values->coordToPixel(data.value)});
        if (spans && fillsSpans(graph->pen())) {
            plotStrokes(points.constData(), points.size(), bounds, strokes);
            m_cover.hide(strokes.spans);
            points.clear();
        }
    }
    for (int i = 0; i < count; ++i) {
        const QPen pen = plot->graph(i)->pen();
        const PlotStrokes& strokes = m_strokes[size_t(i)];
        if (!strokes.spans.empty()) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(pen.color());
            painter->drawRects(strokes.spans.data(), int(strokes.spans.size()));
            painter->setBrush(Qt::NoBrush);
        }
        QPen line = pen;
        // A one-pixel pen drawn as a cosmetic one: the same pixels, and Qt's fast lines.
        if (!painter->modes().testFlag(QCPPainter::pmVectorized) && pen.widthF() == 1)
            line.setWidth(0);
        painter->setPen(line);
        if (!strokes.lines.empty())
            painter->drawLines(strokes.lines.data(), int(strokes.lines.size()));
        drawPolylines(painter, m_points[size_t(i)]);
    }
}
