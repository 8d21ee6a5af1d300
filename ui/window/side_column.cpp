// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/side_column.h"

#include "ui/window/colors.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QScopedValueRollback>
#include <QVBoxLayout>

SideColumn::SideColumn(QWidget* upper, QWidget* lower, QWidget* parent)
    : Panel(Colors::kSkyBlue, Panel::Bevel::Raised, parent), m_upper(upper) {
    setObjectName("Panel1");
    // The areas cover the bevel, which shows through them.
    setAttribute(Qt::WA_LayoutOnEntireRect);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(upper, 1);
    layout->addWidget(lower);
}

// A child that has no menu or tooltip of its own passes the event on to its parent, with the
// point in the parent's coordinates; the events that reach the column from a point of its own
// or of an area's background are handed to the upper area.
bool SideColumn::event(QEvent* event) {
    if ((event->type() != QEvent::ContextMenu && event->type() != QEvent::ToolTip) || m_handing)
        return Panel::event(event);
    const QPoint pos = event->type() == QEvent::ContextMenu
                           ? static_cast<QContextMenuEvent*>(event)->pos()
                           : static_cast<QHelpEvent*>(event)->pos();
    const QWidget* under = childAt(pos);
    if (under && under->parentWidget() != this)
        return Panel::event(event);
    const QPoint upperPos = m_upper->mapFrom(this, pos);
    const QScopedValueRollback handing(m_handing, true);
    if (event->type() == QEvent::ContextMenu) {
        const auto* click = static_cast<QContextMenuEvent*>(event);
        QContextMenuEvent handed(click->reason(), upperPos, click->globalPos(), click->modifiers());
        QCoreApplication::sendEvent(m_upper, &handed);
        event->setAccepted(handed.isAccepted());
    } else {
        QHelpEvent handed(QEvent::ToolTip, upperPos, static_cast<QHelpEvent*>(event)->globalPos());
        QCoreApplication::sendEvent(m_upper, &handed);
        event->setAccepted(handed.isAccepted());
    }
    return true;
}
