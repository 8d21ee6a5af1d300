// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFrame>

class QLabel;

// A rectangular container with a raised or lowered bevel, a background colour and an
// optional centred caption. A panel used as a button raises clickEvent().
class Panel : public QFrame {
    Q_OBJECT
  public:
    enum class Bevel { Raised, Lowered };

    Panel(QColor background, Bevel bevel, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    [[nodiscard]] QString caption() const;
    void setCaptionColor(QColor color);

  signals:
    void clickEvent();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QLabel* caption_ = nullptr;
};
