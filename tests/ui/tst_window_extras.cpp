// The status strip's window tasks and the contact window, on the test platform.
#include "support/accessible_name.h"
#include "support/window_fixture.h"
#include "ui/controls/link_label.h"
#include "ui/controls/panel.h"
#include "ui/form1.h"
#include "ui/form2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

class WindowExtras : public QObject {
    Q_OBJECT
  private slots:
    void topClicksToggleBothWindows();
    void topWhileContactHiddenReachesIt();
    void updatePageOpensInBrowser();
    void contactWindowControls_data();
    void contactWindowControls();
    void contactWindowFrame();
    void openingTwiceBringsContactToFront();
    void contactReopensWhereLeft();
    void closingContactLeavesMainAlone_data();
    void closingContactLeavesMainAlone();
    void closeProgramEndsEventLoop_data();
    void closeProgramEndsEventLoop();
};

void WindowExtras::topClicksToggleBothWindows() {
    WindowFixture f(true, true);
    QTest::mouseClick(f.form->FrontShow, Qt::LeftButton);
    QCOMPARE(f.form->FrontShow->caption(), "OFF");
    QCOMPARE(f.form->State.OnTop, 1);
    // The platform notes each on-top call as window name and value. One click must reach both
    // windows, the main window first.
    QCOMPARE(f.platform.onTopCalls, QStringList({"Form1=1", "Form2=1"}));

    QTest::mouseClick(f.form->FrontShow, Qt::LeftButton);
    QCOMPARE(f.form->FrontShow->caption(), "TOP");
    // The accessible name has to follow the caption, or a screen reader would go on announcing the
    // earlier word.
    QCOMPARE(accessibleNameOf(f.form->FrontShow), "TOP");
    QCOMPARE(f.form->State.OnTop, 0);
    // The list grows over the whole test, so the two calls of the first click stand before the two
    // of the second.
    QCOMPARE(f.platform.onTopCalls, QStringList({"Form1=1", "Form2=1", "Form1=0", "Form2=0"}));
}

void WindowExtras::topWhileContactHiddenReachesIt() {
    WindowFixture f(true, true);
    f.form->show();
    QTest::mouseClick(f.form->FrontShow, Qt::LeftButton);
    // The contact window is still hidden here, yet the call for Form2 is already in the list: the
    // on-top state is set at the click and does not wait for the window to open.
    QVERIFY(!f.contact->isVisible());
    QCOMPARE(f.platform.onTopCalls, QStringList({"Form1=1", "Form2=1"}));

    // Opening the window changes nothing of its on-top state.
    QTest::mouseClick(f.form->Label12, Qt::LeftButton);
    QVERIFY(f.contact->isVisible());
    QCOMPARE(f.platform.onTopCalls, QStringList({"Form1=1", "Form2=1"}));
    QCOMPARE(f.form->State.OnTop, 1);
}

void WindowExtras::updatePageOpensInBrowser() {
    WindowFixture f;
    QTest::mouseClick(f.form->Label11, Qt::LeftButton);
    QCOMPARE(f.platform.openedUrls,
             QList<QUrl>({QUrl("https://github.com/velmora-terminal/velmora/releases")}));
    QVERIFY(f.platform.messages.isEmpty());
    QVERIFY(f.platform.exceptions.isEmpty());
}

// Each row gives a label's object name, its exact text with any spaces at the end, and its top
// left corner within the window.
void WindowExtras::contactWindowControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("place");

    QTest::newRow("Label1") << "Label1"
                            << "VelmoraV1.2        " << QPoint(48, 8);
    QTest::newRow("Label2") << "Label2"
                            << "Halvorn制作    " << QPoint(76, 32);
    QTest::newRow("Label3") << "Label3"
                            << "github.com/velmora-terminal/velmora/issues" << QPoint(0, 48);
    QTest::newRow("Label4") << "Label4"
                            << "velmora-terminal@users.noreply.github.com" << QPoint(0, 64);
}

// Each label shows its whole text inside the window, under its own name.
void WindowExtras::contactWindowControls() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QPoint, place);
    TestPlatform platform;
    TForm2 contact(platform);
    // The label is looked up by object name, so a renamed control fails here before its text is
    // compared.
    auto* label = contact.findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(accessibleNameOf(label), text);
    QCOMPARE(label->pos(), place);
    QVERIFY(contact.rect().contains(label->geometry()));
    // A label cuts off text that is too wide while text() still returns all of it, so the width is
    // measured in the label's own font. The message gives both widths, since fonts differ between
    // machines.
    QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->width(),
             qPrintable(QString("%1 is cut: %2 px of text in %3 px")
                            .arg(name)
                            .arg(label->fontMetrics().horizontalAdvance(text))
                            .arg(label->width())));
}

void WindowExtras::contactWindowFrame() {
    WindowFixture f(true, true);
    TForm2& contact = *f.contact;
    QCOMPARE(contact.windowTitle(), "Velmora");
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(contact.minimumSize(), QSize(241, 114));
    QCOMPARE(contact.maximumSize(), QSize(241, 114));
    QCOMPARE(contact.palette().color(QPalette::Window), QColor(166, 202, 240));
    const Qt::WindowFlags flags = contact.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // The two hints are tested as one mask, which gives zero only when both are absent.
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(contact.Label1->font().pixelSize(), 16);
    QCOMPARE(contact.Button1->text(), "确定");
    QCOMPARE(contact.Button1->geometry(), QRect(96, 88, 49, 21));

    f.form->show();
    QTest::mouseClick(f.form->Label12, Qt::LeftButton);
    // Focus is settled when the window becomes active, so the focus check has to wait for that.
    QVERIFY(QTest::qWaitForWindowActive(&contact));
    QCOMPARE(contact.focusWidget(), contact.Button1);
    // Centred on the screen the first time it is shown; the frame is not known beforehand.
    const QPoint offset =
        contact.frameGeometry().center() - contact.screen()->availableGeometry().center();
    // manhattanLength() adds the distances across and down: 2 and 2 pixels pass, 3 and 2 do not.
    // The small allowance is for the frame and for rounding in center().
    QVERIFY2(offset.manhattanLength() <= 4,
             qPrintable(QString("%1,%2 px off centre").arg(offset.x()).arg(offset.y())));
}

void WindowExtras::openingTwiceBringsContactToFront() {
    WindowFixture f(true, true);
    f.form->show();
    QTest::mouseClick(f.form->Label12, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(f.contact.get()));
    // Opening from the main window replaces the label's first text, "VelmoraV1.2" with its spaces,
    // by the maker's line.
    QCOMPARE(f.contact->Label1->text(), "Halvorn制作V1.2        ");

    // The main window is brought to the front first. Otherwise the contact window would still be
    // active from the first click, and the second would have nothing to prove.
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    QTest::mouseClick(f.form->Label12, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(f.contact.get()));
    QVERIFY(f.contact->isVisible());
    QCOMPARE(f.contact->Label1->text(), "Halvorn制作V1.2        ");
    QCOMPARE(accessibleNameOf(f.contact->Label1), "Halvorn制作V1.2        ");
}

void WindowExtras::contactReopensWhereLeft() {
    WindowFixture f(true, true);
    f.form->show();
    QTest::mouseClick(f.form->Label12, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(f.contact.get()));
    // The position is one that centring would not give, so finding it again after closing and
    // reopening shows that the window was not centred anew.
    f.contact->move(30, 40);
    QTest::mouseClick(f.contact->Button1, Qt::LeftButton);
    QVERIFY(!f.contact->isVisible());

    QTest::mouseClick(f.form->Label12, Qt::LeftButton);
    QVERIFY(f.contact->isVisible());
    QCOMPARE(f.contact->pos(), QPoint(30, 40));
}

void WindowExtras::closingContactLeavesMainAlone_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("确定") << false;
    QTest::newRow("close box") << true;
}

void WindowExtras::closingContactLeavesMainAlone() {
    QFETCH(bool, closeBox);
    WindowFixture f(true, true);
    f.form->show();
    // Counts and captions are both set by hand, to values that neither a fresh start nor a reset
    // would give, so a change to either shows below.
    f.form->State.RxCount = 12;
    f.form->State.TxCount = 345;
    f.form->RXCount->setCaption("RX:12");
    f.form->TXCount->setCaption("TX:345");
    QTest::mouseClick(f.form->Label12, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(f.contact.get()));
    // The copies are taken after the contact window has opened, so the comparison below covers
    // only what closing it does.
    const TerminalState state = f.form->State;
    const QStringList log = f.serial.log;
    QVERIFY(f.serial.open);

    if (closeBox) {
        // The event goes to the native window, as a click on the frame's close box would, and not
        // through QWidget::close(). windowHandle() is null until the native window exists, which
        // is why the window is shown first.
        QCloseEvent close;
        QCoreApplication::sendEvent(f.contact->windowHandle(), &close);
    } else {
        QTest::mouseClick(f.contact->Button1, Qt::LeftButton);
    }

    QVERIFY(!f.contact->isVisible());
    QVERIFY(f.form->isVisible());
    QVERIFY(f.form->State == state);
    // An unchanged log means that closing the contact window caused no logged call on the serial
    // port.
    QCOMPARE(f.serial.log, log);
    QVERIFY(f.serial.open);
    QCOMPARE(f.form->RXCount->caption(), "RX:12");
    QCOMPARE(f.form->TXCount->caption(), "TX:345");
    QVERIFY(f.platform.exceptions.isEmpty());
}

// The rows with the contact window open check that a second visible window does not keep the event
// loop running; the last adds a file send in progress.
void WindowExtras::closeProgramEndsEventLoop_data() {
    QTest::addColumn<bool>("fileSending");
    QTest::addColumn<bool>("contactOpen");
    QTest::newRow("port open, contact window hidden") << false << false;
    QTest::newRow("port open, contact window open") << false << true;
    QTest::newRow("file send running, contact window open") << true << true;
}

void WindowExtras::closeProgramEndsEventLoop() {
    QFETCH(bool, fileSending);
    QFETCH(bool, contactOpen);
    WindowFixture f(true, true);
    f.form->show();
    if (contactOpen)
        QTest::mouseClick(f.form->Label12, Qt::LeftButton);
    if (fileSending) {
        f.form->State.FileSending = 1;
        // With an interval of 1 ms the timer can tick many times while the loop runs, so the close
        // has to work in the midst of them.
        f.form->Timer2.setInterval(1);
        f.form->Timer2.setEnabled(true);
    }
    QVERIFY(f.serial.open);

    // A zero timer fires only once exec() is running. A click made before that would ask a loop to
    // end that has not started, and the request would be lost.
    QTimer::singleShot(0, f.form.get(),
                       [&f] { QTest::mouseClick(f.form->Close_Uart, Qt::LeftButton); });
    // Only a loop that the click failed to end runs into this.
    QTimer stuck;
    stuck.setSingleShot(true);
    connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(30000);
    // The exit code tells the two endings apart: 0 comes from the click, 1 from the timer that
    // gives up after 30 seconds.
    QCOMPARE(QApplication::exec(), 0);

    QVERIFY(!f.form->isVisible());
    QVERIFY(f.platform.messages.isEmpty());
    QVERIFY(f.platform.exceptions.isEmpty());
}

QTEST_MAIN(WindowExtras)
#include "tst_window_extras.moc"
