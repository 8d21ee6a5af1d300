// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label that takes clicks, on a background colour of its own.
class LinkLabel : public QLabel {
    Q_OBJECT
  public:
    LinkLabel(const QString& caption, QColor background, QWidget* parent = nullptr);
  signals:
    void clickEvent();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
