// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/contact_window.h"

#include "ui/window/colors.h"
#include "ui/window/window_font.h"

#include "home_address.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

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

ContactWindow::ContactWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName("Form2");
    setWindowTitle("Velmora");
    setFont(windowFont());
    setFixedSize(241, 114);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Colors::kSkyBlue);
    setPalette(p);
    // Only the main window's closing ends the program, whether this one is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);

    // Closing only hides the window; its texts and on-top state stay.
    m_ok = new QPushButton(this);
    m_ok->setObjectName("Button1");
    m_ok->setGeometry(96, 88, 49, 21);
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);

    QFont large = windowFont();
    large.setPixelSize(16);
    m_title = label(this, "Label1", "VelmoraV1.2        ", large);
    m_title->setGeometry(48, 8, 161, 20);
    m_maker = label(this, "Label2", {}, windowFont());
    m_maker->move(76, 32);
    // The project's issues page, without the scheme, and its e-mail address.
    const QUrl home{QLatin1String(kHomeUrl)};
    contactLine(this, "Label3", home.host() + home.path() + QLatin1String("/issues"), 48);
    contactLine(this, "Label4", QLatin1String(kContactEmail), 64);
    retranslate();

    // Centred on the screen the first time it is shown; later it reopens where it was left.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ContactWindow::showWithTitle(const QString& title) {
    show();
    raise();
    activateWindow();
    m_title->setText(title);
    m_titleGiven = true;
}

void ContactWindow::followTitle(const QString& title) {
    if (m_titleGiven)
        m_title->setText(title);
}

void ContactWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ContactWindow::retranslate() {
    m_ok->setText(tr("确定"));
    m_maker->setText(tr("Halvorn制作    "));
    m_maker->adjustSize();
}
