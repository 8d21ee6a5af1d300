// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// A filled ellipse with an outline, used as the port's status lamp.
class Shape : public QWidget {
    Q_OBJECT
  public:
    Shape(QColor fill, QColor outline, QWidget* parent = nullptr);

    void setFill(QColor fill);
    [[nodiscard]] QColor fill() const { return fill_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor fill_;
    QColor outline_;
};
