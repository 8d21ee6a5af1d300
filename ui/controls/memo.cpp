// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/memo.h"

#include <QScrollBar>

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_quiet)
            emit changed();
    });
}

void Memo::clearSilently() {
    m_quiet = true;
    clear();
    m_quiet = false;
}

void Memo::setText(const QString& text) {
    if (text != toPlainText())
        setPlainText(text);
}
