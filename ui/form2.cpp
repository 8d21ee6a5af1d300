#include "ui/form2.h"

#include "ui/colors.h"
#include "ui/guard.h"
#include "ui/window_font.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& caption, QFont font) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    return l;
}

// A contact line, centred across the window: the lines are wider than the maker's name.
QLabel* contactLine(QWidget* parent, const char* name, const QString& caption, int top) {
    QFont font = windowFont();
    font.setPixelSize(11);
    auto* l = label(parent, name, caption, font);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setGeometry(0, top, parent->width(), 16);
    return l;
}

} // namespace

TForm2::TForm2(Platform& platform_, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      platform(platform_) {
    setObjectName("Form2");
    setWindowTitle("Velmora");
    setFont(windowFont());
    setFixedSize(241, 114);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Colors::SkyBlue);
    setPalette(p);
    // Only the main window's closing ends the program, whether this one is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);

    Button1 = new QPushButton("确定", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(96, 88, 49, 21);

    QFont large = windowFont();
    large.setPixelSize(16);
    Label1 = label(this, "Label1", "VelmoraV1.2        ", large);
    Label1->setGeometry(48, 8, 161, 20);
    Label2 = label(this, "Label2", "Halvorn制作    ", windowFont());
    Label2->move(76, 32);
    Label2->adjustSize();
    Label3 = contactLine(this, "Label3", "github.com/velmora-terminal/velmora/issues", 48);
    Label4 = contactLine(this, "Label4", "velmora-terminal@users.noreply.github.com", 64);

    // Centred on the screen the first time it is shown; later it reopens where it was left.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(Button1, &QPushButton::clicked, this,
            [this] { runGuarded(platform, [this] { Button1Click(); }); });
}

// Closing only hides the window; its texts and on-top state stay.
void TForm2::Button1Click() {
    close();
}
