#pragma once

#include <QWidget>

class QLabel;

// The contact window: the maker's name and two contact lines. Created hidden at start-up;
// closing it only hides it, and it never keeps the program running.
class ContactWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ContactWindow(QWidget* parent = nullptr);

    // Shows the window in front, also when it is open already, under the title given.
    void showWithTitle(const QString& title);

  private:
    QLabel* m_title;
};
