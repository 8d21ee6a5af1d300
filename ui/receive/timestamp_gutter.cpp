// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/timestamp_gutter.h"

#include "ui/receive/receive_view.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QToolTip>

TimestampGutter::TimestampGutter(ReceiveView& view) : QWidget(&view), m_view(view) {
    setObjectName("timestampGutter");
}

void TimestampGutter::paintEvent(QPaintEvent* event) {
    m_view.paintTimestamps(*this, event->rect());
}

bool TimestampGutter::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString note = m_view.noteAt(help->pos().y());
    if (note.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), note, this);
    }
    return true;
}
