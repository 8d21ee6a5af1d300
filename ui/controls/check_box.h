// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QRadioButton>

// A check box whose click event runs on every change of its checked state, whether the user
// or the program made it; setting the state it already has raises nothing.
class CheckBox : public QCheckBox {
    Q_OBJECT
  public:
    explicit CheckBox(const QString& caption, QWidget* parent = nullptr);
  signals:
    void clickEvent();
};

// A radio button whose click event runs whenever it becomes checked, by the user or the
// program, after the other buttons of its group have been unchecked.
class RadioButton : public QRadioButton {
    Q_OBJECT
  public:
    explicit RadioButton(const QString& caption, QWidget* parent = nullptr);
  signals:
    void clickEvent();
};
