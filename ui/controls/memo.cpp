// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/memo.h"

#include <QScrollBar>

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!quiet_)
            emit changed();
    });
}

void Memo::clearSilently() {
    quiet_ = true;
    clear();
    quiet_ = false;
}

void Memo::setText(const QString& text) {
    if (text != toPlainText())
        setPlainText(text);
}
