// SPDX-License-Identifier: GPL-3.0-or-later
// Local echo: what the program sends shown in the receive area by choice, off at first; never
// counted as received, never in the capture, in 保存 only by choice.
#include "device_window.h"
#include "receive_panel_fixture.h"
#include "test_files.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/receive/receive_choices.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

// Toggles a checkable entry of the receive area's right-click menu.
void toggleMenuEntry(ReceiveView& view, const char* name) {
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                            view.mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(view.viewport(), &click);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QAction* entry = menu->findChild<QAction*>(QLatin1String(name));
    QVERIFY(entry && entry->isCheckable());
    entry->toggle();
    menu->close();
}

QList<QByteArray> echoLines(const ReceiveLines& lines) {
    QList<QByteArray> sent;
    for (int i = 0; i < lines.count(); ++i)
        if (lines.line(i).echo)
            sent << QByteArray::fromStdString(lines.line(i).bytes);
    return sent;
}

} // namespace

class TestReceiveLocalEcho : public QObject {
    Q_OBJECT
  private slots:
    void init() { QSettings().clear(); }
    void offAtFirstThenShownInItsOwnLookAndRemembered();
    void keptOutOfTheCaptureAndOutOfSaveUnlessChosen();
    void neverCountedAsReceived();
    void aBoardOnAPseudoTerminalAnswersBelowTheEcho();
};

void TestReceiveLocalEcho::offAtFirstThenShownInItsOwnLookAndRemembered() {
    {
        ReceivePanelFixture f;
        f.session.write("AT\r\n");
        QCOMPARE(f.lines().count(), 0);
        toggleMenuEntry(*f.view(), "localEcho");
        f.receiveAll("> ");
        f.session.write("AT+GMR\r\n");
        f.receiveAll("\r\nOK\r\n");
        QCOMPARE(echoLines(f.lines()), QList<QByteArray>{"AT+GMR\r"});
        QCOMPARE(f.shownBlocks(), QStringList({"> ", "AT+GMR", "", "OK", ""}));
        // Drawn blue and italic, the received text in the default look.
        const QTextBlock sent = f.view()->document()->findBlockByNumber(1);
        const QTextCharFormat look = sent.begin().fragment().charFormat();
        QVERIFY(look.fontItalic());
        QCOMPARE(look.foreground().color(), QColor(0x10, 0x60, 0xc0));
        const QTextBlock received = f.view()->document()->findBlockByNumber(3);
        QVERIFY(!received.begin().fragment().charFormat().fontItalic());
        QVERIFY(ReceiveChoices::load().localEcho);
    }
    ReceivePanelFixture f;
    f.session.write("again\n");
    QCOMPARE(echoLines(f.lines()), QList<QByteArray>{"again"});
    QCOMPARE(f.platform.exceptions, QStringList());
}

void TestReceiveLocalEcho::keptOutOfTheCaptureAndOutOfSaveUnlessChosen() {
    ReceivePanelFixture f;
    toggleMenuEntry(*f.view(), "localEcho");
    QTemporaryDir dir;
    f.platform.saveAnswers = {dir.filePath("capture.bin")};
    f.panel->findChild<QAction*>("captureToFile")->trigger();
    f.receiveAll("temp: ");
    f.session.write("read\n");
    f.receiveAll("21.5\n");
    f.panel->findChild<QAction*>("captureToFile")->trigger();
    QCOMPARE(contents(dir.filePath("capture.bin")), QByteArray("temp: 21.5\n"));

    f.platform.saveAnswers = {dir.filePath("plain.txt")};
    f.find<QPushButton>("T_SaveAs")->click();
    QCOMPARE(contents(dir.filePath("plain.txt")), QByteArray("temp: 21.5\r\n"));
    toggleMenuEntry(*f.view(), "echoSaved");
    QVERIFY(ReceiveChoices::load().echoSaved);
    f.platform.saveAnswers = {dir.filePath("with-echo.txt")};
    f.find<QPushButton>("T_SaveAs")->click();
    QCOMPARE(contents(dir.filePath("with-echo.txt")), QByteArray("temp: \r\nread\r\n21.5\r\n"));
}

// The whole window: the send area's text reaches the device and is counted as sent only.
void TestReceiveLocalEcho::neverCountedAsReceived() {
    WindowFixture f;
    toggleMenuEntry(*f.find<ReceiveView>("DISPLAY"), "localEcho");
    f.find<Memo>("Send_Box")->setText("AT");
    f.find<QPushButton>("Send_Button")->click();
    QCOMPARE(f.port.output, QByteArray("AT"));
    QCOMPARE(echoLines(f.find<ReceiveView>("DISPLAY")->lines()), QList<QByteArray>{"AT"});
    QCOMPARE(f.find<Panel>("TXCount")->caption(), "TX:2");
    QCOMPARE(f.find<Panel>("RXCount")->caption(), "RX:0");
}

// The real port on a pseudo-terminal: the command crosses the tty to the board, which prompted
// before and answers after; the echo stands between, and the area's text is the board's alone.
void TestReceiveLocalEcho::aBoardOnAPseudoTerminalAnswersBelowTheEcho() {
    DeviceWindow f;
    auto* view = f.find<ReceiveView>("DISPLAY");
    toggleMenuEntry(*view, "localEcho");
    f.pty.writeAllAtMaster("> ");
    QTRY_COMPARE_WITH_TIMEOUT(view->lines().text(), QByteArray("> "), 30000);
    f.find<Memo>("Send_Box")->setText("AT");
    f.find<QPushButton>("Send_Button")->click();
    QCOMPARE(f.pty.readAtMaster(2, 30000), QByteArray("AT"));
    f.pty.writeAllAtMaster("\r\nOK\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(view->lines().text(false, nullptr, TimestampForm::Clock, true),
                              QByteArray("> \r\nAT\r\n\r\r\nOK\r\r\n"), 30000);
    QCOMPARE(echoLines(view->lines()), QList<QByteArray>{"AT"});
    QCOMPARE(view->lines().text(), QByteArray("> \r\r\nOK\r\r\n"));
    QCOMPARE(f.platform.exceptions, QStringList());
}

QTEST_MAIN(TestReceiveLocalEcho)
#include "tst_receive_local_echo.moc"
