// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

// An editable drop-down list. Its selected index is the index of the item whose text the
// box shows, or -1 when the text matches no item; typing the start of an item completes it.
// A pick from the list, or typing that completes or names an item, is a change at once; text
// typed that names no item becomes a change only when the user presses Enter or leaves the
// box, so that a value typed key by key is not taken at its first keys.
class ComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit ComboBox(QWidget* parent = nullptr);

    [[nodiscard]] int selectedIndex() const;
    // The text of the item at index, empty for an index that names no item.
    [[nodiscard]] QString itemTextOrEmpty(int index) const;
    void showPopup() override;

  signals:
    // The user picked an item, typed text naming an item, or confirmed other typed text.
    void changed();
    // The drop-down list is about to open.
    void aboutToShowPopup();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Typing the start of an item completes it; erasing a character does not.
    void completeTyping(const QString& typed);
    void followShownText();
    // Typed text naming no item, confirmed by Enter or by leaving the box.
    void confirmTypedText();
    bool erasing_ = false;
    bool typedTextWaiting_ = false;
};
