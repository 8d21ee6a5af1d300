// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/check_box.h"

// Both controls derive clickEvent from Qt's toggled signal, not clicked, so setChecked() raises it
// too.
CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    connect(this, &QCheckBox::toggled, this, &CheckBox::clickEvent);
}

RadioButton::RadioButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
    connect(
        this, &QRadioButton::toggled, this,
        [this](bool checked) {
            // The button losing the check toggles as well; it stays silent.
            if (checked)
                emit clickEvent();
        });
}
