// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/menu_accessibility.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

constexpr QLatin1StringView kFilterName{"menuEntriesAccessible"};

// Drops the accessible items of the menu's entries, and its submenus', that name another menu
// (or a deleted one) as their parent; the next reader gets items made for this menu.
void claimEntries(QMenu& menu) {
    for (QAction* action : menu.actions()) {
        if (QAccessibleInterface* item = QAccessible::queryAccessibleInterface(action)) {
            const QAccessibleInterface* parent = item->parent();
            if (!item->isValid() || !parent || parent->object() != &menu)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
        }
        if (QMenu* submenu = action->menu())
            claimEntries(*submenu);
    }
}

// Watches every widget of the program for a menu about to be shown.
class MenuShowFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* menu = qobject_cast<QMenu*>(watched))
                claimEntries(*menu);
        }
        return false;
    }
};

} // namespace

void keepMenuEntriesAccessible() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new MenuShowFilter(app);
    filter->setObjectName(kFilterName);
    app->installEventFilter(filter);
}
