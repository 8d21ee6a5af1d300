// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

// The send area: a multi-line edit whose change event runs when the user changes the text or
// the program replaces it with a different one; emptying it with clearSilently() raises nothing.
class Memo : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit Memo(QWidget* parent = nullptr);

    void clearSilently();
    void setText(const QString& text);
    [[nodiscard]] QString text() const { return toPlainText(); }

  signals:
    void changed();

  private:
    bool quiet_ = false;
};
