// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/widget_factory.h"

#include "ui/controls/combo_box.h"
#include "ui/controls/panel.h"
#include "ui/window/colors.h"

#include <QLabel>
#include <QPushButton>

// Each helper creates a control as a child of the given parent, which then owns it, and gives it
// its object name and pixel position.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->move(left, top);
    l->adjustSize();
    return l;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int w, int h) {
    return placeWidget(new QPushButton(caption, parent), name, left, top, w, h);
}

ComboBox* makeSettingsBox(QWidget* parent, const char* name, const QStringList& items, int top) {
    auto* box = placeWidget(new ComboBox(parent), name, 48, top, 73, 21);
    // Filling the empty box makes its first item current; changed() stays silent, as it follows
    // only user input.
    box->addItems(items);
    return box;
}

QLabel* makeCaptionPlate(QWidget* parent, const char* panelName, const char* labelName,
                         const QString& caption, int left, int top) {
    auto* plate = placeWidget(new Panel(Colors::kTeal, Panel::Bevel::Lowered, parent), panelName,
                              left, top, 49, 25);
    auto* l = new QLabel(caption, plate);
    l->setObjectName(QLatin1String(labelName));
    // The plate's rect is 0, 0, 49, 25 in its own coordinates, so the label covers it whole and
    // the caption centres on it.
    l->setGeometry(plate->rect());
    l->setAlignment(Qt::AlignCenter);
    return l;
}
