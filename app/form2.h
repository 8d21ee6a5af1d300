#pragma once

#include <QWidget>

// The contact window; created hidden at start-up.
class TForm2 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm2(QWidget* parent = nullptr);
};
