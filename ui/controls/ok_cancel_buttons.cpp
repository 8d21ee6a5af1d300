// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/ok_cancel_buttons.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

// Builds a standard Qt button box and replaces its two captions; connecting accepted and rejected
// is left to the caller.
QDialogButtonBox* okCancelButtons(QWidget* parent, const QString& okName) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, parent);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(okName);
    // Translated once, at creation, with the translator installed at that moment.
    ok->setText(QCoreApplication::translate("OkCancelButtons", "确定"));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(QCoreApplication::translate("OkCancelButtons", "取消"));
    return buttons;
}
