// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/text_encoding_menu.h"

#include <QActionGroup>
#include <QEvent>

TextEncodingMenu::TextEncodingMenu(QWidget* parent) : QMenu(parent) {
    setObjectName("textEncodingMenu");
    auto* group = new QActionGroup(this);
    m_gb = addAction(QString());
    m_utf8 = addAction(QStringLiteral("UTF-8"));
    m_latin1 = addAction(QStringLiteral("Latin-1"));
    for (QAction* action : {m_gb, m_utf8, m_latin1}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    m_gb->setChecked(true);
    retranslate();
    connect(group, &QActionGroup::triggered, this, [this](QAction* action) {
        emit chosen(action == m_utf8     ? TextEncoding::Utf8
                    : action == m_latin1 ? TextEncoding::Latin1
                                         : TextEncoding::Gb);
    });
}

void TextEncodingMenu::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMenu::changeEvent(event);
}

void TextEncodingMenu::retranslate() {
    setTitle(tr("文本编码"));
    m_gb->setText(tr("GB (国标码)"));
}

void TextEncodingMenu::setEncoding(TextEncoding encoding) {
    item(encoding)->setChecked(true);
}

QAction* TextEncodingMenu::item(TextEncoding encoding) const {
    switch (encoding) {
    case TextEncoding::Utf8:
        return m_utf8;
    case TextEncoding::Latin1:
        return m_latin1;
    case TextEncoding::Gb:
        break;
    }
    return m_gb;
}
