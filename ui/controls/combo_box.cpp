// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/combo_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Completion is done here, before the change event, so the handler sees the completed
    // item; Qt's own completer would complete only after the event.
    setCompleter(nullptr);
    lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, [this] {
        typedTextWaiting_ = false;
        emit changed();
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
        completeTyping(typed);
        followShownText();
        typedTextWaiting_ = selectedIndex() < 0;
        if (!typedTextWaiting_)
            emit changed();
    });
    connect(lineEdit(), &QLineEdit::editingFinished, this, &ComboBox::confirmTypedText);
}

void ComboBox::confirmTypedText() {
    // Opening the box's own list takes the focus from the text; that is not leaving the box.
    if (!typedTextWaiting_ || view()->isVisible())
        return;
    typedTextWaiting_ = false;
    emit changed();
}

// Keeps Qt's current item on the item the box shows, so that leaving the box never "commits"
// the typed text as a pick of its own (QComboBox would raise activated on focus loss).
void ComboBox::followShownText() {
    const int shown = selectedIndex();
    if (shown < 0 || shown == currentIndex())
        return;
    QLineEdit* edit = lineEdit();
    const int start = edit->selectionStart();
    const int length = edit->selectionLength();
    const int cursor = edit->cursorPosition();
    setCurrentIndex(shown);
    if (length > 0)
        edit->setSelection(start, length);
    else
        edit->setCursorPosition(cursor);
}

bool ComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        erasing_ = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    }
    return QComboBox::eventFilter(watched, event);
}

void ComboBox::completeTyping(const QString& typed) {
    QLineEdit* edit = lineEdit();
    if (erasing_ || typed.isEmpty() || edit->cursorPosition() != typed.size())
        return;
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(typed, Qt::CaseInsensitive)) {
            edit->setText(itemText(i));
            edit->setSelection(typed.size(), itemText(i).size() - typed.size());
            return;
        }
    }
}

void ComboBox::showPopup() {
    emit aboutToShowPopup();
    QComboBox::showPopup();
}

int ComboBox::selectedIndex() const {
    return findText(currentText(), Qt::MatchExactly);
}

QString ComboBox::itemTextOrEmpty(int index) const {
    return index >= 0 && index < count() ? itemText(index) : QString();
}
