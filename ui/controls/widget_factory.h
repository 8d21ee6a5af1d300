// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class ComboBox;
class QLabel;
class QPushButton;
class QWidget;

// Places a widget at its pixel geometry inside its parent, under its control name.
template <typename W> W* placeWidget(W* widget, const char* name, int left, int top, int w, int h) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, w, h);
    return widget;
}

// A label sized to its caption, with its top-left corner at left, top.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top);

// A push button. It has no accessible name of its own: its caption, which may change, is its
// name.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int w, int h);

// A settings box of the port column.
ComboBox* makeSettingsBox(QWidget* parent, const char* name, const QStringList& items, int top);

// A teal caption plate such as "接收区:"; returns the label that carries the caption.
QLabel* makeCaptionPlate(QWidget* parent, const char* panelName, const char* labelName,
                         const QString& caption, int left, int top);
