// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/panel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

Panel::Panel(QColor background, Bevel bevel, QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | (bevel == Bevel::Raised ? QFrame::Raised : QFrame::Sunken));
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    setPalette(p);
}

void Panel::setCaption(const QString& caption) {
    if (!caption_) {
        caption_ = new QLabel(this);
        caption_->setAlignment(Qt::AlignCenter);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 0, 1, 0);
        layout->addWidget(caption_);
    }
    caption_->setText(caption);
    setAccessibleName(caption);
}

QString Panel::caption() const {
    return caption_ ? caption_->text() : QString();
}

void Panel::setCaptionColor(QColor color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void Panel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clickEvent();
    QFrame::mouseReleaseEvent(event);
}
