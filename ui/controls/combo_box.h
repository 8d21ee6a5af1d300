// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

// An editable drop-down list. Its selected index is the index of the item whose text the
// box shows, or -1 when the text matches no item; typing the start of an item completes it.
class ComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit ComboBox(QWidget* parent = nullptr);

    [[nodiscard]] int selectedIndex() const;
    // The text of the item at index, empty for an index that names no item.
    [[nodiscard]] QString itemTextOrEmpty(int index) const;
    void showPopup() override;

  signals:
    // The user picked an item or changed the text.
    void changed();
    // The drop-down list is about to open.
    void aboutToShowPopup();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Typing the start of an item completes it; erasing a character does not.
    void completeTyping(const QString& typed);
    void followShownText();
    bool erasing_ = false;
};
