// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: start-up, the areas working together, keep-on-top, the contact window and
// closing the program, on the test platform and the scripted port.
#include "accessible_name.h"
#include "ui/choices/settings_keys.h"
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/line_edit.h"
#include "ui/controls/link_label.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/controls/shape.h"
#include "ui/controls/timer.h"
#include "ui/port/port_menu.h"
#include "ui/receive/receive_view.h"
#include "ui/window/colors.h"
#include "window_fixture.h"

#include "home_address.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QWindow>

namespace {
// The platform keeps a shown message as one string, so this is the complete entry, bar and
// punctuation included, and is compared character for character.
const QString kPortMissing = "系统错误|该串口不存在或串口被占用!请检查...";

// Chooses a new file with these bytes in the open dialog of "打开文件".
void loadFile(WindowFixture& f, QTemporaryDir& dir, const QByteArray& bytes) {
    // The name is fixed, so a second call with the same directory overwrites the first file.
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    QFile file(path);
    // In a helper, QVERIFY returns only from the helper: the failure is recorded, but the calling
    // test carries on with its next line.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes to disk before the program opens the same file.
    file.close();
    // The answer must be queued before the click, because the dialog is asked for while the click
    // is handled.
    f.platform.openAnswers.push_back(path);
    f.find<QPushButton>("Open_Filse")->click();
}

QString caption(WindowFixture& f, const char* panel) {
    return f.find<Panel>(panel)->caption();
}

// Where a control sits in the window, whichever widgets hold it.
QRect placeInWindow(WindowFixture& f, const char* name) {
    // geometry() is relative to the parent widget, so for a nested control such as Panel3 the
    // origin is mapped up to the window. That keeps the expected numbers valid however the panels
    // are nested.
    QWidget* widget = f.find(name);
    return {widget->mapTo(f.window.get(), QPoint()), widget->size()};
}

// Right-clicks the window at this point, on the widget there, as the user does; gives the port
// menu when it opened.
QMenu* rightClickAt(WindowFixture& f, QPoint point) {
    // childAt gives the deepest visible child, or null where there is none, so the point must lie
    // on a child of the window.
    QWidget* target = f.window->childAt(point);
    const QPoint local = target->mapFrom(f.window.get(), point);
    QContextMenuEvent click(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
    // sendEvent delivers at once, and Qt passes an ignored context menu event on to the parent
    // widget. A menu opened by any ancestor is therefore visible by the next line.
    QApplication::sendEvent(target, &click);
    auto* menu = f.window->findChild<PortMenu*>();
    // findChild also finds a menu that exists but is hidden, so existence alone doesn't show that
    // this click opened it.
    return menu && menu->isVisible() ? menu : nullptr;
}

// The tooltip that resting the pointer at this point of the window shows.
QString toolTipAt(WindowFixture& f, QPoint point) {
    QWidget* target = f.window->childAt(point);
    const QPoint local = target->mapFrom(f.window.get(), point);
    QHelpEvent rest(QEvent::ToolTip, local, target->mapToGlobal(local));
    QApplication::sendEvent(target, &rest);
    // QToolTip is global to the application, so its text counts only while a tip is visible.
    // Otherwise the result is an empty string, which contains no expected text.
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}
} // namespace

// Qt Test runs the private slots as tests, in the order declared here. A slot ending in _data
// supplies the rows for the test of the same name, and init() runs before each test and each row.
// Every test builds its own fixture or window, so the ports, recorded calls and widgets of one
// test don't reach the next; only the stored settings outlive a test, and init() clears those.
class TestMainWindow : public QObject {
    Q_OBJECT
  private slots:
    void startsWithPortOneOpenAndTheControlsInTheirStartUpStates();
    void missingPortOneShowsOneMessageAndStartUpGoesOn();
    void everyControlHasItsNameAndAnAccessibleName();
    void receivedBytesAreShownAndCounted();
    void stoppingTheDisplayReopensAnOpenPort();
    void init();
    void sentBytesAreCounted();
    void sendAreaWritesInTheEncodingOfTheTextView();
    void portNotWantedSendsNothing();
    void fileButtonsDriveTheFileSend();
    void fileThatCannotBeOpenedIsShown();
    void maximizedKeepsColumnAndBand();
    void columnPointsOutsideTheReceiveControlsBelongToThePortArea_data();
    void columnPointsOutsideTheReceiveControlsBelongToThePortArea();
    void topClicksToggleBothWindows();
    void topWhileContactHiddenReachesIt();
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

void TestMainWindow::startsWithPortOneOpenAndTheControlsInTheirStartUpStates() {
    WindowFixture f;
    // The whole log is compared, so an extra, missing or reordered port call fails: COM1 is
    // checked, opened, closed and opened again. One pause of 10 is recorded along the way.
    QCOMPARE(f.port.log, (QStringList{"check COM1 9600,N,8,1", "open COM1 9600,N,8,1", "close",
                                      "open COM1 9600,N,8,1"}));
    QVERIFY(f.port.opened);
    QCOMPARE(f.platform.sleeps, QList<int>{10});
    QVERIFY(f.platform.messages.isEmpty());
    QVERIFY(f.platform.exceptions.isEmpty());
    QCOMPARE(f.find<Shape>("U_Status")->fill(), Colors::kRed);
    // The button names what a click will do, not the present state: it offers to close while the
    // port is open.
    QCOMPARE(f.find<QPushButton>("U_OPEN")->text(), "关闭串口");

    // Each area is started (their own tests check every start-up state).
    QVERIFY(f.find<RadioButton>("T_Type_Hex")->isChecked());
    QVERIFY(f.find<CheckBox>("T_AutoClear")->isChecked());
    QVERIFY(!f.find<QPushButton>("Send_Files")->isEnabled());
    QVERIFY(!f.find<CheckBox>("Auto_Send")->isChecked());
    // The trailing spaces are part of the label's text and must match too.
    QCOMPARE(f.find<QLabel>("Label10")->text(), "Halvorn制作V1.2        ");
    QCOMPARE(f.find<Memo>("Send_Box")->text(), QString());
    QCOMPARE(f.find<LineEdit>("AutoSend_Time")->text(), "1000");
    QCOMPARE(caption(f, "RXCount"), "RX:0");
    QCOMPARE(caption(f, "TXCount"), "TX:0");
    auto* timer2 = f.window->findChild<Timer*>("Timer2");
    QVERIFY(timer2);
    // The interval agrees with the 1000 in AutoSend_Time, but the timer stays off as long as
    // Auto_Send is unchecked.
    QCOMPARE(timer2->interval(), 1000);
    QVERIFY(!timer2->enabled());
    QCOMPARE(f.find<ComboBox>("U_Port")->currentText(), "COM1");
    QCOMPARE(f.window->windowTitle(), "VelmoraV1.2");
    QCOMPARE(f.window->size(), QSize(687, 428));

    // Bytes received now show as text.
    f.port.receive("AB");
    // The bytes reach the view through the event loop, so the check polls while events are
    // processed. T_Type_Hex is checked at this point, and the view shows the characters AB, not
    // their codes.
    QTRY_COMPARE(f.find<ReceiveView>("DISPLAY")->toPlainText(), "AB");
}

void TestMainWindow::missingPortOneShowsOneMessageAndStartUpGoesOn() {
    // With false the fixture leaves the window unstarted, which gives the test time to remove the
    // ports. Clearing them after start() would be too late, as start-up would already have opened
    // COM1.
    WindowFixture f(false);
    f.port.presentPorts.clear();
    f.window->start();
    // Comparing the complete list proves that the message appears once, although a normal start-up
    // opens the port twice.
    QCOMPARE(f.platform.messages, QStringList{kPortMissing});
    QVERIFY(f.platform.exceptions.isEmpty());
    QVERIFY(!f.port.opened);
    QCOMPARE(f.find<Shape>("U_Status")->fill(), Colors::kBlack);
    QCOMPARE(f.find<QPushButton>("U_OPEN")->text(), "打开串口");
    QVERIFY(f.find<CheckBox>("T_AutoClear")->isChecked());
    QCOMPARE(f.find<LineEdit>("AutoSend_Time")->text(), "1000");
}

void TestMainWindow::everyControlHasItsNameAndAnAccessibleName() {
    WindowFixture f;
    // These are object names, which the tests use to look up controls, so renaming a control means
    // changing it here and in the tests that find it.
    const char* names[] = {"U_Port",     "U_Bond",     "U_Check",    "U_Data",        "U_Stop",
                           "U_OPEN",     "U_Status",   "T_Clear",    "T_Stop",        "T_AutoClear",
                           "T_TypeSet",  "T_Type_Hex", "T_Type_Dec", "T_Save",        "T_SaveAs",
                           "DISPLAY",    "S_Clear",    "Auto_Send",  "AutoSend_Time", "Send_Button",
                           "Send_Box",   "FrontShow",  "RXCount",    "TXCount",       "ClearTXRX",
                           "Open_Filse", "Send_Files", "Label12",    "Label11",       "Label10",
                           "Close_Uart"};
    for (const char* name : names) {
        auto* widget = f.window->findChild<QWidget*>(name);
        QVERIFY2(widget, name);
        // Some labels are padded with spaces, so a name is trimmed before the check; one made only
        // of spaces counts as missing. The control's name is the failure text, since the line
        // alone wouldn't tell which round of the loop failed.
        QVERIFY2(!accessibleNameOf(widget).trimmed().isEmpty(), name);
    }
}

// Each chunk the reader takes is announced, shown and counted as one event.
void TestMainWindow::receivedBytesAreShownAndCounted() {
    WindowFixture f;
    f.port.receive(QByteArray(500, 'x'));
    // RX counts events, not bytes: 500 bytes taken in one chunk give RX:1.
    QTRY_COMPARE(caption(f, "RXCount"), "RX:1");
    // Bytes can wait in the port or in the session, so both must be empty before the shown text is
    // final.
    QTRY_VERIFY(f.port.waitingInput().isEmpty() && f.session.bytesWaiting() == 0);
    QTRY_COMPARE(f.find<ReceiveView>("DISPLAY")->lines().text(), QByteArray(500, 'x'));
    // Events count while the display is stopped too.
    f.find<QPushButton>("T_Stop")->click();
    f.port.receive("y");
    QTRY_COMPARE(caption(f, "RXCount"), "RX:2");
}

void TestMainWindow::stoppingTheDisplayReopensAnOpenPort() {
    WindowFixture f;
    f.port.log.clear();
    f.find<QPushButton>("T_Stop")->click();
    // The port was open, so stopping the display closes it and opens it again with the same
    // settings.
    QCOMPARE(f.port.log, (QStringList{"close", "open COM1 9600,N,8,1"}));
    // This click resumes the display and the next closes the port, so the third click on T_Stop
    // stops the display with the port closed.
    f.find<QPushButton>("T_Stop")->click();
    f.find<QPushButton>("U_OPEN")->click();
    f.port.log.clear();
    f.find<QPushButton>("T_Stop")->click();
    QCOMPARE(f.port.log, QStringList());
    // The button now offers to continue, which proves that the click took effect even though the
    // port log stayed empty.
    QCOMPARE(f.find<QPushButton>("T_Stop")->text(), "继续显示");
}

void TestMainWindow::sentBytesAreCounted() {
    WindowFixture f;
    f.find<Memo>("Send_Box")->setText("AB\nC");
    f.find<QPushButton>("Send_Button")->click();
    // The line break in the box isn't sent: four characters typed, three bytes written. Unlike RX,
    // TX counts bytes, hence TX:3.
    QCOMPARE(f.port.output, QByteArray("ABC"));
    QCOMPARE(caption(f, "TXCount"), "TX:3");
    f.find<QPushButton>("ClearTXRX")->click();
    QCOMPARE(caption(f, "TXCount"), "TX:0");
}

// Qt Test calls init() by its name, wherever it is declared. Settings persist between fixtures, so
// without this the UTF-8 choice stored by one test would still apply in later ones.
void TestMainWindow::init() {
    QSettings().clear();
}

// The encoding chosen for the text view in an earlier run is the one the send area writes in.
void TestMainWindow::sendAreaWritesInTheEncodingOfTheTextView() {
    // The setting has to be stored before the fixture exists, because building the fixture also
    // starts the window.
    QSettings().setValue(SettingsKeys::Receive::TextEncoding, QStringLiteral("UTF-8"));
    WindowFixture f;
    f.find<Memo>("Send_Box")->setText(QStringLiteral("发"));
    f.find<QPushButton>("Send_Button")->click();
    // The one character becomes three bytes in UTF-8; a two-byte encoding such as GBK would give
    // different output.
    QCOMPARE(f.port.output, QByteArray("\xE5\x8F\x91"));
}

void TestMainWindow::portNotWantedSendsNothing() {
    WindowFixture f;
    // The port is open after start-up, so this click closes it.
    f.find<QPushButton>("U_OPEN")->click();
    f.find<Memo>("Send_Box")->setText("AB");
    f.find<QPushButton>("Send_Button")->click();
    QCOMPARE(f.port.output, QByteArray());
    QVERIFY(f.platform.exceptions.isEmpty());
    f.find<QPushButton>("U_OPEN")->click();
    f.find<QPushButton>("Send_Button")->click();
    // The output is AB and not ABAB, so the text refused while the port was closed wasn't kept for
    // later.
    QCOMPARE(f.port.output, QByteArray("AB"));
}

void TestMainWindow::fileButtonsDriveTheFileSend() {
    WindowFixture f;
    QTemporaryDir dir;
    // The line break is in the file to show that it is dropped: four bytes are loaded, and two are
    // sent and counted.
    loadFile(f, dir, "A\r\nB");
    auto* sendFile = f.find<QPushButton>("Send_Files");
    QVERIFY(sendFile->isEnabled());
    QCOMPARE(sendFile->text(), "发送文件");
    // A loaded file blocks the ordinary send button, so the two kinds of send can't be started
    // side by side.
    QVERIFY(!f.find<QPushButton>("Send_Button")->isEnabled());

    sendFile->click();
    // The same button starts and stops the send. Its text changes during the click itself, while
    // the bytes follow later through the event loop, hence the polling below.
    QCOMPARE(sendFile->text(), "终止发送");
    QTRY_COMPARE(f.port.output, QByteArray("AB"));
    QTRY_COMPARE(sendFile->text(), "发送文件"); // the send ends past the last byte
    QVERIFY(sendFile->isEnabled());
    QCOMPARE(caption(f, "TXCount"), "TX:2");

    // Clearing the send area also drops the loaded file, so there is nothing left to send.
    f.find<QPushButton>("S_Clear")->click();
    QVERIFY(!sendFile->isEnabled());
}

void TestMainWindow::fileThatCannotBeOpenedIsShown() {
    WindowFixture f;
    f.platform.openAnswers.push_back(QStringLiteral("/no/such/file.txt"));
    f.find<QPushButton>("Open_Filse")->click();
    // The failure arrives as a recorded exception text with the full path, and the file button
    // stays disabled as it was at start-up.
    QCOMPARE(f.platform.exceptions, QStringList{"Cannot open file /no/such/file.txt"});
    QVERIFY(!f.find<QPushButton>("Send_Files")->isEnabled());
}

void TestMainWindow::maximizedKeepsColumnAndBand() {
    WindowFixture f;
    f.window->show();
    // A hidden widget gets its resize event only when it is shown, so the window must be on screen
    // before the sizes are checked.
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->resize(1000, 700);
    // The bottom band keeps its height of 104, leaving 700 - 104 = 596 for the column. Panel3
    // keeps 160 and the bevel takes one pixel at the foot, so the port area gets 596 - 160 - 1 =
    // 435. The view takes the remaining width, 1000 - 129 = 871.
    QCOMPARE(f.find<QWidget>("Panel1")->geometry(), QRect(0, 0, 129, 596));
    QCOMPARE(f.find<QWidget>("PortArea")->geometry(), QRect(0, 0, 129, 435));
    QCOMPARE(placeInWindow(f, "Panel3"), QRect(1, 435, 127, 160));
    QCOMPARE(f.find<QWidget>("DISPLAY")->geometry(), QRect(129, 0, 871, 596));
    QCOMPARE(f.find<QWidget>("Panel2")->geometry(), QRect(0, 596, 1000, 104));
    QCOMPARE(f.find<QWidget>("Send_Box")->geometry(), QRect(169, 1, 830, 75));
    QCOMPARE(f.find<QWidget>("PANEL7")->geometry(), QRect(1, 76, 998, 27));
    // Going back to the start-up size must undo the growth exactly: the window loses 272 pixels of
    // height, and so does the port area, 435 - 272 = 163.
    f.window->resize(687, 428);
    QCOMPARE(f.find<QWidget>("PortArea")->geometry(), QRect(0, 0, 129, 163));
    QCOMPARE(placeInWindow(f, "Panel3"), QRect(1, 163, 127, 160));
    QCOMPARE(f.find<QWidget>("DISPLAY")->geometry(), QRect(129, 0, 558, 324));
}

// The points are for the 428-pixel-high window. There the receive controls' panel covers x 1 to
// 127 and y 163 to 322, so x 0, x 128 and y 323 fall on the one-pixel bevel around it.
void TestMainWindow::columnPointsOutsideTheReceiveControlsBelongToThePortArea_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("portArea");
    QTest::newRow("the port area's background") << QPoint(44, 150) << true;
    QTest::newRow("the left bevel beside the port area") << QPoint(0, 100) << true;
    QTest::newRow("the left bevel beside the receive controls") << QPoint(0, 250) << true;
    QTest::newRow("the right bevel beside the receive controls") << QPoint(128, 200) << true;
    QTest::newRow("the foot of the column") << QPoint(60, 323) << true;
    QTest::newRow("the receive controls' panel") << QPoint(110, 233) << false;
    QTest::newRow("a receive control") << QPoint(20, 175) << false;
}

// The column's bevel opens the port menu and shows the port area's tooltip, at any size;
// the receive controls do neither.
void TestMainWindow::columnPointsOutsideTheReceiveControlsBelongToThePortArea() {
    QFETCH(QPoint, point);
    QFETCH(bool, portArea);
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    for (const QSize size : {QSize(687, 428), QSize(900, 600)}) {
        f.window->resize(size);
        // The same place relative to the column's foot.
        const QPoint at = point.y() >= 163 ? point + QPoint(0, size.height() - 428) : point;
        QMenu* menu = rightClickAt(f, at);
        QCOMPARE(menu != nullptr, portArea);
        // A menu left open would still be visible in the next round, and rightClickAt would report
        // it as opened by the new click.
        if (menu)
            menu->hide();
        QCOMPARE(toolTipAt(f, at).contains("右键单击: DTR"), portArea);
    }
}

void TestMainWindow::topClicksToggleBothWindows() {
    // The first argument starts the window as usual; the second adds the contact window, which the
    // test reaches through f.contact.
    WindowFixture f(true, true);
    QTest::mouseClick(f.find<Panel>("FrontShow"), Qt::LeftButton);
    // The caption names what the next click does: OFF while the windows are kept on top, TOP while
    // they are not.
    QCOMPARE(caption(f, "FrontShow"), "OFF");
    QCOMPARE(f.platform.onTopCalls, QStringList({"Form1=1", "Form2=1"}));
    QTest::mouseClick(f.find<Panel>("FrontShow"), Qt::LeftButton);
    QCOMPARE(caption(f, "FrontShow"), "TOP");
    // The log accumulates over both clicks, so the expected list repeats the first two calls
    // before the two that switch the state off.
    QCOMPARE(f.platform.onTopCalls, QStringList({"Form1=1", "Form2=1", "Form1=0", "Form2=0"}));
}

void TestMainWindow::topWhileContactHiddenReachesIt() {
    WindowFixture f(true, true);
    f.window->show();
    QTest::mouseClick(f.find<Panel>("FrontShow"), Qt::LeftButton);
    // The contact window exists but hasn't been shown yet, and it still receives its on-top call
    // straight away.
    QVERIFY(!f.contact->isVisible());
    QCOMPARE(f.platform.onTopCalls, QStringList({"Form1=1", "Form2=1"}));
    // Opening the window changes nothing of its on-top state.
    QTest::mouseClick(f.find<LinkLabel>("Label12"), Qt::LeftButton);
    QVERIFY(f.contact->isVisible());
    QCOMPARE(f.platform.onTopCalls, QStringList({"Form1=1", "Form2=1"}));
}

void TestMainWindow::contactWindowControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("place");
    // This is the text of a contact window built on its own. Opening it from the main window
    // replaces the text, as openingTwiceBringsContactToFront checks.
    QTest::newRow("Label1") << "Label1"
                            << "VelmoraV1.2        " << QPoint(48, 8);
    QTest::newRow("Label2") << "Label2"
                            << "Halvorn制作    " << QPoint(76, 32);
    // The project's address without the scheme, and its e-mail address.
    QTest::newRow("Label3") << "Label3" << QString(kHomeUrl).remove("https://") + "/issues"
                            << QPoint(0, 48);
    QTest::newRow("Label4") << "Label4" << QString(kContactEmail) << QPoint(0, 64);
}

// Each label shows its whole text inside the window, under its own name.
void TestMainWindow::contactWindowControls() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QPoint, place);
    // The window is built without the fixture, so nothing from the main window can have changed
    // its labels.
    ContactWindow contact;
    auto* label = contact.findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(accessibleNameOf(label), text);
    QCOMPARE(label->pos(), place);
    QVERIFY(contact.rect().contains(label->geometry()));
    // A label can lie inside the window and still cut its text, so the text's width in the label's
    // own font is compared with the label's width as well.
    QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->width(),
             qPrintable(QString("%1 is cut: %2 px of text in %3 px")
                            .arg(name)
                            .arg(label->fontMetrics().horizontalAdvance(text))
                            .arg(label->width())));
}

void TestMainWindow::contactWindowFrame() {
    WindowFixture f(true, true);
    ContactWindow& contact = *f.contact;
    QCOMPARE(contact.windowTitle(), "Velmora");
    // Equal minimum and maximum sizes mean that the user can't resize the window.
    QCOMPARE(contact.minimumSize(), QSize(241, 114));
    QCOMPARE(contact.maximumSize(), QSize(241, 114));
    QCOMPARE(contact.palette().color(QPalette::Window), QColor(166, 202, 240));
    const Qt::WindowFlags flags = contact.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // The mask is nonzero if either button is present, so both must be absent.
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(contact.findChild<QLabel*>("Label1")->font().pixelSize(), 16);
    auto* ok = contact.findChild<QPushButton*>("Button1");
    QVERIFY(ok);
    QCOMPARE(ok->text(), "确定");
    QCOMPARE(ok->geometry(), QRect(96, 88, 49, 21));

    f.window->show();
    QTest::mouseClick(f.find<LinkLabel>("Label12"), Qt::LeftButton);
    // Focus is checked only once the window is active, when the opening has run its course.
    QVERIFY(QTest::qWaitForWindowActive(&contact));
    QCOMPARE(contact.focusWidget(), ok);
    // Centred on the screen the first time it is shown; the frame is not known beforehand.
    const QPoint offset =
        contact.frameGeometry().center() - contact.screen()->availableGeometry().center();
    // The distance is the sum of both axes: 2 px right and 2 px down passes, 3 and 2 fails. The
    // small allowance covers rounding and the frame.
    QVERIFY2(offset.manhattanLength() <= 4,
             qPrintable(QString("%1,%2 px off centre").arg(offset.x()).arg(offset.y())));
}

void TestMainWindow::openingTwiceBringsContactToFront() {
    WindowFixture f(true, true);
    f.window->show();
    auto* title = f.contact->findChild<QLabel*>("Label1");
    QTest::mouseClick(f.find<LinkLabel>("Label12"), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(f.contact.get()));
    // Opening has replaced the label's starting text with the one that Label10 shows in the main
    // window.
    QCOMPARE(title->text(), "Halvorn制作V1.2        ");

    // The main window must be in front again first; otherwise the contact window would still be
    // active and the last wait would pass without the second click doing anything.
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QTest::mouseClick(f.find<LinkLabel>("Label12"), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(f.contact.get()));
    QVERIFY(f.contact->isVisible());
    // The accessible name must follow the replaced text and not keep the starting one.
    QCOMPARE(accessibleNameOf(title), "Halvorn制作V1.2        ");
}

void TestMainWindow::contactReopensWhereLeft() {
    WindowFixture f(true, true);
    f.window->show();
    QTest::mouseClick(f.find<LinkLabel>("Label12"), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(f.contact.get()));
    // The move comes after the first showing, because that showing centres the window. The second
    // opening must not centre it again.
    f.contact->move(30, 40);
    QTest::mouseClick(f.contact->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QVERIFY(!f.contact->isVisible());
    QTest::mouseClick(f.find<LinkLabel>("Label12"), Qt::LeftButton);
    QVERIFY(f.contact->isVisible());
    QCOMPARE(f.contact->pos(), QPoint(30, 40));
}

void TestMainWindow::closingContactLeavesMainAlone_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("确定") << false;
    QTest::newRow("close box") << true;
}

void TestMainWindow::closingContactLeavesMainAlone() {
    QFETCH(bool, closeBox);
    WindowFixture f(true, true);
    f.window->show();
    // Both counters get something to count before the contact window opens, so the test can tell
    // if closing it resets them.
    f.port.receive("x");
    f.find<Memo>("Send_Box")->setText("abc");
    f.find<QPushButton>("Send_Button")->click();
    QTest::mouseClick(f.find<LinkLabel>("Label12"), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(f.contact.get()));
    // Taken after start-up and the send, so any later difference comes from closing the contact
    // window.
    const QStringList log = f.port.log;

    if (closeBox) {
        QCloseEvent close;
        // The event goes to the native window handle, the way a click on the close box arrives,
        // and not to the widget. The handle exists only once the window has been shown.
        QCoreApplication::sendEvent(f.contact->windowHandle(), &close);
    } else {
        QTest::mouseClick(f.contact->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    }

    QVERIFY(!f.contact->isVisible());
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.port.log, log);
    QVERIFY(f.port.opened);
    // Received chunks are counted through the event loop, so this check polls; sent bytes were
    // already counted during the click.
    QTRY_COMPARE(caption(f, "RXCount"), "RX:1");
    QCOMPARE(caption(f, "TXCount"), "TX:3");
    QVERIFY(f.platform.exceptions.isEmpty());
}

void TestMainWindow::closeProgramEndsEventLoop_data() {
    QTest::addColumn<bool>("fileSending");
    QTest::addColumn<bool>("contactOpen");
    QTest::newRow("port open, contact window hidden") << false << false;
    QTest::newRow("port open, contact window open") << false << true;
    QTest::newRow("file send running, contact window open") << true << true;
}

void TestMainWindow::closeProgramEndsEventLoop() {
    QFETCH(bool, fileSending);
    QFETCH(bool, contactOpen);
    WindowFixture f(true, true);
    // Declared outside the if so that the file stays on disk while the event loop runs.
    QTemporaryDir dir;
    f.window->show();
    if (contactOpen)
        QTest::mouseClick(f.find<LinkLabel>("Label12"), Qt::LeftButton);
    if (fileSending) {
        // The file is large so that its send is still under way when the program is closed; the
        // button's text confirms that it has started.
        loadFile(f, dir, QByteArray(100000, 'f'));
        f.find<QPushButton>("Send_Files")->click();
        QCOMPARE(f.find<QPushButton>("Send_Files")->text(), "终止发送");
    }
    QVERIFY(f.port.opened);

    // The click has to happen inside exec(): a quit requested before the loop runs has no effect,
    // and the loop would then go on. A zero timer fires once the loop is processing events.
    QTimer::singleShot(0, f.window.get(), [&f] {
        QTest::mouseClick(f.find<QPushButton>("Close_Uart"), Qt::LeftButton);
    });
    // Only a loop that the click failed to end runs into this.
    QTimer stuck;
    stuck.setSingleShot(true);
    // Exit code 1 separates this way out from a normal close, so the comparison below fails after
    // 30 seconds and the test doesn't hang.
    connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(30000);
    QCOMPARE(QApplication::exec(), 0);

    // Closing must also be quiet: no message and no exception, even with a file send cut short or
    // the contact window still open.
    QVERIFY(!f.window->isVisible());
    QVERIFY(f.platform.messages.isEmpty());
    QVERIFY(f.platform.exceptions.isEmpty());
}

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
