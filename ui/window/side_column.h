// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/controls/panel.h"

class QEvent;

// The window's left column (Panel1): a raised panel that stacks two areas' widgets, the upper
// one taking the height the lower one leaves. Its own pixels, the bevel and wherever the areas'
// see-through widgets show it, belong to the upper area: a right-click or a tooltip there goes
// to the upper area, as if made on its background.
class SideColumn : public Panel {
    Q_OBJECT
  public:
    SideColumn(QWidget* upper, QWidget* lower, QWidget* parent = nullptr);

  protected:
    bool event(QEvent* event) override;

  private:
    QWidget* m_upper;
    bool m_handing = false; // an event handed up that the upper area left comes back here
};
