// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class ReceiveView;

// The strip left of the receive area's text where each line's arrival time is drawn. It is
// no part of the text: the lines and what is saved are the bytes received.
class TimestampGutter : public QWidget {
    Q_OBJECT
  public:
    explicit TimestampGutter(ReceiveView& view);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ReceiveView& m_view;
};
