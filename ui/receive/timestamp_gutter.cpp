// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/timestamp_gutter.h"

#include "ui/receive/receive_view.h"

#include <QPaintEvent>

TimestampGutter::TimestampGutter(ReceiveView& view) : QWidget(&view), m_view(view) {
    setObjectName("timestampGutter");
}

void TimestampGutter::paintEvent(QPaintEvent* event) {
    m_view.paintTimestamps(*this, event->rect());
}
