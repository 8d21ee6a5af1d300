// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/link_label.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(const QString& caption, QColor background, QWidget* parent)
    : QLabel(caption, parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clickEvent();
    QLabel::mouseReleaseEvent(event);
}
