// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class ReceiveView;

// The strip left of the receive area's text where each line's arrival time and note are
// drawn; a note's tooltip shows it whole. It is no part of the text: the lines and what is
// saved are the bytes received.
class TimestampGutter : public QWidget {
    Q_OBJECT
  public:
    explicit TimestampGutter(ReceiveView& view);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    ReceiveView& m_view;
};
