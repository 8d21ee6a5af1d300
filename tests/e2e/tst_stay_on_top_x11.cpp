// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping the windows on top on a real X server. The test starts itself again under
// xvfb-run (no window manager there), so the X server sees every window change.
#include "session/session.h"
#include "support/fake_serial_port.h"
#include "ui/controls/link_label.h"
#include "ui/controls/panel.h"
#include "ui/platform/qt_platform.h"
#include "ui/window/contact_window.h"
#include "ui/window/main_window.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// What an X client reads back from the server about a window. The native window is asked
// for its id: Qt may re-create it when it is shown again, and QWidget::winId() then still
// answers the old one.
QString xOutput(const QString& program, const QWidget& window, const QString& what = {}) {
    QProcess process;
    QStringList arguments{"-id", QString::number(window.windowHandle()->winId())};
    if (!what.isEmpty())
        arguments << what;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool mappedOnServer(const QWidget& window) {
    return xOutput("xwininfo", window).contains("Map State: IsViewable");
}

QString netWmState(const QWidget& window) {
    return xOutput("xprop", window, "_NET_WM_STATE");
}

// Counts the times a window was hidden.
class HideCounter : public QObject {
  public:
    explicit HideCounter(QWidget& window) { window.installEventFilter(this); }
    int hides = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

struct RealWindows {
    QtPlatform platform;
    FakeSerialPort port;
    Session session{port};
    MainWindow form{session, platform};
    ContactWindow contact;

    RealWindows() {
        form.start();
        form.setContactWindow(&contact);
        form.move(10, 20);
        form.show();
    }
    [[nodiscard]] Panel* onTop() const { return form.findChild<Panel*>("FrontShow"); }
    [[nodiscard]] LinkLabel* contactLink() const { return form.findChild<LinkLabel*>("Label12"); }
    [[nodiscard]] QPushButton* contactOk() const {
        return contact.findChild<QPushButton*>("Button1");
    }
};

} // namespace

class StayOnTopX11 : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void topKeepsWindowsInPlace();
    void hiddenContactWindowOpensWithState_data();
    void hiddenContactWindowOpensWithState();
};

void StayOnTopX11::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), "xcb");
}

void StayOnTopX11::topKeepsWindowsInPlace() {
    RealWindows w;
    QTest::mouseClick(w.contactLink(), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    QVERIFY(QTest::qWaitForWindowExposed(&w.contact));
    QWidget* const windows[] = {&w.form, &w.contact};
    QList<QRect> places;
    QList<WId> ids;
    for (QWidget* window : windows) {
        places << window->geometry();
        ids << window->windowHandle()->winId();
    }
    HideCounter formHides(w.form);
    HideCounter contactHides(w.contact);

    for (const bool onTop : {true, false}) {
        QTest::mouseClick(w.onTop(), Qt::LeftButton);
        QCOMPARE(w.onTop()->caption(), onTop ? "OFF" : "TOP");
        QCoreApplication::processEvents();
        for (int i = 0; i < 2; ++i) {
            QWidget& window = *windows[i];
            QCOMPARE(window.isVisible(), true);
            QCOMPARE(window.geometry(), places[i]);
            QCOMPARE(window.windowHandle()->winId(), ids[i]);
            QCOMPARE(bool(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint), onTop);
            QCOMPARE(bool(window.windowFlags() & Qt::WindowStaysOnTopHint), onTop);
            QVERIFY2(mappedOnServer(window), qPrintable(window.objectName()));
        }
        QCOMPARE(formHides.hides, 0);
        QCOMPARE(contactHides.hides, 0);
    }
}

void StayOnTopX11::hiddenContactWindowOpensWithState_data() {
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<int>("topClicks");
    QTest::newRow("never shown, on top") << false << 1;
    QTest::newRow("never shown, on top and back") << false << 2;
    QTest::newRow("closed, on top") << true << 1;
    QTest::newRow("closed, on top and back") << true << 2;
}

// The state set while the contact window is hidden is the one the window server gets when
// it opens.
void StayOnTopX11::hiddenContactWindowOpensWithState() {
    QFETCH(bool, shownBefore);
    QFETCH(int, topClicks);
    RealWindows w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    if (shownBefore) {
        QTest::mouseClick(w.contactLink(), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(&w.contact));
        QTest::mouseClick(w.contactOk(), Qt::LeftButton);
        QTRY_VERIFY(!mappedOnServer(w.contact));
    }
    for (int i = 0; i < topClicks; ++i)
        QTest::mouseClick(w.onTop(), Qt::LeftButton);
    QVERIFY(!w.contact.isVisible());

    QTest::mouseClick(w.contactLink(), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(&w.contact));
    QVERIFY(mappedOnServer(w.contact));
    const bool onTop = topClicks % 2 == 1;
    const QString state = netWmState(w.contact);
    QVERIFY2(state.contains("_NET_WM_STATE_ABOVE") == onTop, qPrintable(state));
    // Opened the first time, it stands centred on the screen (no frame without a manager).
    const QPoint offset =
        w.contact.geometry().center() - w.contact.screen()->availableGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 1,
             qPrintable(QString("%1,%2 px off centre").arg(offset.x()).arg(offset.y())));
}

// Runs this test again under xvfb-run on the X11 platform, passing the exit status through.
static int runUnderXvfb(int argc, char** argv) {
    // Qt wants a private runtime folder; one per user serves every run.
    const std::string runtimeDir = "/tmp/velmora-x11-runtime-" + std::to_string(getuid());
    mkdir(runtimeDir.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("VELMORA_ON_XVFB", "1", 1);
    std::vector<char*> command{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                               const_cast<char*>("-s"), const_cast<char*>("-screen 0 1024x768x24")};
    command.insert(command.end(), argv, argv + argc);
    command.push_back(nullptr);
    execvp(command[0], command.data());
    std::perror("xvfb-run");
    return 1;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariable("VELMORA_ON_XVFB") != "1")
        return runUnderXvfb(argc, argv);
    QApplication app(argc, argv);
    StayOnTopX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stay_on_top_x11.moc"
