// SPDX-License-Identifier: GPL-3.0-or-later
// The file transfer's window in the main window, on the scripted port: reached from the send
// area's menu, the send controls and the ready commands waiting while it runs, and the line
// the receive area shows when it ends.
#include "core/text_encoding.h"
#include "session/file_transfer.h"
#include "support/window_fixture.h"
#include "ui/console/console_view.h"
#include "ui/console/console_window.h"
#include "ui/language/language.h"
#include "ui/receive/receive_view.h"
#include "ui/send/send_menu.h"
#include "ui/send/send_panel.h"
#include "ui/transfer/transfer_window.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestTransferWindow : public QObject {
    Q_OBJECT
  private slots:
    void menuOffersTheTransfer();
    void sendControlsWaitWhileItRuns_data();
    void sendControlsWaitWhileItRuns();
    void presetsChooseTheProtocol_data();
    void presetsChooseTheProtocol();
    void zmodemStartFromTheBoardOffersToReceive_data();
    void zmodemStartFromTheBoardOffersToReceive();
    void zmodemStartBeforeTheWindowWasOpened();
    void controlsMadeAtTheFirstShowInTheLanguageOfTheMoment();
};

namespace {

// sz's start as a board sends it: "rz\r", then a ZRQINIT header.
const QByteArray kZmodemStart("rz\r**\x18"
                              "B00000000000000\r\x8a\x11");

} // namespace

void TestTransferWindow::menuOffersTheTransfer() {
    WindowFixture f;
    SendMenu menu;
    QMenu shown;
    menu.fill(shown, false);
    QAction* entry = nullptr;
    for (QAction* action : shown.actions())
        if (action->text() == QString::fromUtf8("传输文件…"))
            entry = action;
    QVERIFY(entry);
    QSignalSpy asked(&menu, &SendMenu::transferRequested);
    entry->trigger();
    QCOMPARE(asked.size(), 1);
    // The send panel's request opens the window.
    emit f.find<SendPanel>("SendArea")->transferRequested();
    QVERIFY(f.window->transferWindow().isVisible());
}

void TestTransferWindow::sendControlsWaitWhileItRuns_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << true;
    QTest::newRow("refused by the sender") << false;
}

void TestTransferWindow::sendControlsWaitWhileItRuns() {
    QFETCH(bool, cancel);
    QTemporaryDir folder;
    WindowFixture f;
    QVERIFY(f.session.isOpen());
    // The console open beside the transfer, as a user flashing a board from its shell has it.
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QTest::keyClick(f.find("Send_Box"), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(f.window->consoleWindow());
    ConsoleView& console = f.window->consoleWindow()->view();
    TransferWindow& window = f.window->transferWindow();
    window.show();
    window.findChild<QRadioButton*>("transferReceive")->setChecked(true);
    window.findChild<QLineEdit*>("transferPath")->setText(folder.path());
    QPushButton* send = f.find<QPushButton>("Send_Button");
    QWidget* autoSend = f.find<QWidget>("Auto_Send");
    QVERIFY(send->isEnabled() && autoSend->isEnabled());

    f.port.output.clear();
    window.findChild<QPushButton*>("transferStart")->click();
    QVERIFY(window.transfer().isRunning());
    // The receiver asks for the sender's start at once (XMODEM, CRC); a key typed in the
    // console meanwhile stays out of the transfer's bytes.
    QTest::keyClicks(&console, "x");
    QCOMPARE(f.port.output, QByteArray("C"));
    QVERIFY(!send->isEnabled());
    QVERIFY(!autoSend->isEnabled());
    QVERIFY(window.findChild<QPushButton*>("transferCancel")->isEnabled());
    QVERIFY(!window.findChild<QPushButton*>("transferStart")->isEnabled());

    if (cancel)
        window.findChild<QPushButton*>("transferCancel")->click();
    else
        f.port.receive(QByteArray(2, 0x18));
    QTRY_VERIFY(!window.transfer().isRunning());
    QVERIFY(send->isEnabled() && autoSend->isEnabled());
    f.port.output.clear();
    QTest::keyClicks(&console, "y");
    QCOMPARE(f.port.output, QByteArray("y"));
    const QString line = QString::fromUtf8(cancel ? "传输已取消" : "发送方取消了传输");
    // The line is in the area as the area keeps text: in the session's encoding.
    const QByteArray shown = encodeText(f.session.textEncoding(), line);
    QTRY_VERIFY2(f.find<ReceiveView>("DISPLAY")->lines().text().contains(shown),
                 f.find<ReceiveView>("DISPLAY")->lines().text().toHex().constData());
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList());
}

void TestTransferWindow::presetsChooseTheProtocol_data() {
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("check");
    QTest::newRow("loady") << 1 << "YMODEM"
                           << "CRC";
    QTest::newRow("loadx") << 2 << "XMODEM"
                           << "CRC";
    QTest::newRow("loadb") << 3 << "KERMIT" << QString::fromUtf8("自动 (由接收方选择)");
    QTest::newRow("boot ROM") << 4 << "XMODEM" << QString::fromUtf8("自动 (由接收方选择)");
    QTest::newRow("1K") << 5 << "XMODEM-1K" << QString::fromUtf8("自动 (由接收方选择)");
    QTest::newRow("ZMODEM") << 6 << "ZMODEM" << QString::fromUtf8("自动 (由接收方选择)");
}

void TestTransferWindow::presetsChooseTheProtocol() {
    QFETCH(int, preset);
    QFETCH(QString, protocol);
    QFETCH(QString, check);
    WindowFixture f;
    TransferWindow& window = f.window->transferWindow();
    window.showWindow();
    auto* presets = window.findChild<QComboBox*>("transferPreset");
    presets->setCurrentIndex(preset);
    emit presets->activated(preset);
    QCOMPARE(window.findChild<QComboBox*>("transferProtocol")->currentText(), protocol);
    QCOMPARE(window.findChild<QComboBox*>("transferCheck")->currentText(), check);
}

void TestTransferWindow::zmodemStartFromTheBoardOffersToReceive_data() {
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<int>("answer");
    const QByteArray& start = kZmodemStart;
    QTest::newRow("in one read, received") << QList<QByteArray>{"U-Boot> " + start} << 0;
    QTest::newRow("split across reads, received")
        << QList<QByteArray>{start.first(5), start.sliced(5)} << 0;
    QTest::newRow("declined") << QList<QByteArray>{start} << 1;
    QTest::newRow("box closed") << QList<QByteArray>{start} << -1;
}

void TestTransferWindow::zmodemStartFromTheBoardOffersToReceive() {
    QFETCH(QList<QByteArray>, reads);
    QFETCH(int, answer);
    QTemporaryDir folder;
    WindowFixture f;
    TransferWindow& window = f.window->transferWindow();
    window.showWindow();
    window.findChild<QRadioButton*>("transferReceive")->setChecked(true);
    window.findChild<QLineEdit*>("transferPath")->setText(folder.path());
    window.close();
    f.platform.choiceAnswers.push_back(answer);
    f.port.output.clear();
    for (const QByteArray& read : reads)
        f.port.receive(read);
    QTRY_COMPARE(f.platform.questions.size(), 1);
    QCOMPARE(
        f.platform.questions.first(),
        QString::fromUtf8("ZMODEM|设备要用 ZMODEM 发送文件。接收到 %1 吗?").arg(folder.path()));
    if (answer != 0) {
        QVERIFY(!window.transfer().isRunning());
        QVERIFY(f.port.output.isEmpty());
        return;
    }
    QVERIFY(window.isVisible());
    QVERIFY(window.transfer().isRunning());
    QCOMPARE(window.transfer().options().protocol, TransferProtocol::Zmodem);
    QCOMPARE(window.findChild<QComboBox*>("transferProtocol")->currentText(), QString("ZMODEM"));
    // rz answers through the relay with its ZRINIT header.
    QTRY_VERIFY2(f.port.output.contains("**\x18"
                                        "B01"),
                 f.port.output.constData());
    window.findChild<QPushButton*>("transferCancel")->click();
    QTRY_VERIFY(!window.transfer().isRunning());
    // Asked once only: the request went by once.
    QCOMPARE(f.platform.questions.size(), 1);
}

// The window was never opened: its controls are made for the offer, which names the home
// folder as a window that names none does.
void TestTransferWindow::zmodemStartBeforeTheWindowWasOpened() {
    WindowFixture f;
    TransferWindow& window = f.window->transferWindow();
    QVERIFY(!window.findChild<QPushButton*>("transferStart"));
    f.platform.choiceAnswers.push_back(1);
    f.port.receive(kZmodemStart);
    QTRY_COMPARE(f.platform.questions.size(), 1);
    QCOMPARE(
        f.platform.questions.first(),
        QString::fromUtf8("ZMODEM|设备要用 ZMODEM 发送文件。接收到 %1 吗?").arg(QDir::homePath()));
    QVERIFY(!window.transfer().isRunning());
    QVERIFY(!window.isVisible());
    QVERIFY(window.findChild<QRadioButton*>("transferSend")->isChecked());
}

// Nothing of the window is made before it is first shown; then its texts are those of the
// language chosen in the meantime, and they follow the next change.
void TestTransferWindow::controlsMadeAtTheFirstShowInTheLanguageOfTheMoment() {
    WindowFixture f;
    TransferWindow& window = f.window->transferWindow();
    QVERIFY(window.findChildren<QWidget*>().isEmpty());
    QVERIFY(applyLanguage("en"));
    emit f.find<SendPanel>("SendArea")->transferRequested();
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), "Transfer file");
    auto* start = window.findChild<QPushButton*>("transferStart");
    QVERIFY(start);
    QCOMPARE(start->text(), "Start");
    QVERIFY(start->isEnabled());
    QVERIFY(!window.findChild<QPushButton*>("transferCancel")->isEnabled());
    QVERIFY(applyLanguage("zh"));
    QCOMPARE(start->text(), QString::fromUtf8("开始"));
    QCOMPARE(window.windowTitle(), QString::fromUtf8("传输文件"));
}

QTEST_MAIN(TestTransferWindow)
#include "tst_transfer_window.moc"
