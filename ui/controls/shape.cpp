// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/shape.h"

#include <QPainter>

Shape::Shape(QColor fill, QColor outline, QWidget* parent)
    : QWidget(parent), fill_(fill), outline_(outline) {}

void Shape::setFill(QColor fill) {
    if (fill == fill_)
        return;
    fill_ = fill;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(outline_);
    painter.setBrush(fill_);
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
