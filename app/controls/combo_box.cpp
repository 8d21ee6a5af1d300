#include "app/controls/combo_box.h"

#include <QCompleter>
#include <QLineEdit>

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    connect(this, &QComboBox::activated, this, &ComboBox::changed);
    connect(lineEdit(), &QLineEdit::textEdited, this, &ComboBox::changed);
}

int ComboBox::selectedIndex() const {
    return findText(currentText(), Qt::MatchExactly);
}

QString ComboBox::itemTextOrEmpty(int index) const {
    return index >= 0 && index < count() ? itemText(index) : QString();
}
