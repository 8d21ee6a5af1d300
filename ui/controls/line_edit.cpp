// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/line_edit.h"

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &LineEdit::changed);
}
