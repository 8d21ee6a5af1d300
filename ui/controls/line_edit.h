// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// A single-line edit whose change event runs on every change of its text, typed or set by the
// program; setting the text it already has raises nothing. The event may run nested, when
// its handler sets the text again.
class LineEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit LineEdit(QWidget* parent = nullptr);
  signals:
    void changed();
};
