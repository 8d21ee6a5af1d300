#include "app/form2.h"

#include "app/colors.h"
#include "app/window_font.h"

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("Form2");
    setWindowTitle("Velmora");
    setFont(windowFont());
    setFixedSize(241, 114);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Colors::SkyBlue);
    setPalette(p);
}
