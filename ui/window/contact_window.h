// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QEvent;
class QLabel;
class QPushButton;

// The contact window: the maker's name and two contact lines. Created hidden at start-up;
// closing it only hides it, and it never keeps the program running.
class ContactWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ContactWindow(QWidget* parent = nullptr);

    // Shows the window in front, also when it is open already, under the title given.
    void showWithTitle(const QString& title);
    // The title's source reads differently now (a switch of language): a window that has been
    // shown with a title takes the new one, open or not; one never shown keeps its own.
    void followTitle(const QString& title);

  protected:
    // Sets the captions again in the language the program switched to.
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();

    QLabel* m_title;
    QLabel* m_maker;
    QPushButton* m_ok;
    bool m_titleGiven = false;
};
