#pragma once

#include <QWidget>

class Platform;
class QLabel;
class QPushButton;

// The contact window: the maker's name and two contact lines. Created hidden at start-up;
// closing it only hides it, and it never keeps the program running.
class TForm2 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm2(Platform& platform, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* Button1;

    Platform& platform;

    void Button1Click();
};
