// SPDX-License-Identifier: GPL-3.0-or-later
// A ready sequence on a real device: the port on a pseudo-terminal, and a small responder at
// the far end that answers each AT with OK.
#include "core/quick_send/command_file.h"
#include "device_window.h"
#include "ui/quick_send/quick_send.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

class TestQuickSendOnDevice : public QObject {
    Q_OBJECT
  private slots:
    void sequenceGetsItsAnswer();
};

void TestQuickSendOnDevice::sequenceGetsItsAnswer() {
    QSettings().clear();
    QuickCommand command;
    command.name = "Signal";
    command.lineEnding = "crlf";
    command.steps = {{CommandStep::Kind::Send, "AT"},
                     {CommandStep::Kind::WaitFor, "OK", false, 30000},
                     {CommandStep::Kind::Send, "AT+CSQ"}};
    QDir().mkpath(QFileInfo(QuickSend::listPath()).path());
    QCOMPARE(CommandFile::write(QuickSend::listPath(), {command}), QString());

    DeviceWindow w;
    QVERIFY(w.port->isOpen());
    QuickSend& quick = w.window->quickSend();
    quick.sendOrStop(0);
    QCOMPARE(w.pty.readAtMaster(4, 30000), QByteArray("AT\r\n"));
    // Nothing more until the board answers.
    QVERIFY(quick.isRunning(0));
    QCOMPARE(w.pty.readAtMaster(), QByteArray());
    QCOMPARE(w.pty.writeAtMaster("\r\nOK\r\n"), 6);
    QCOMPARE(w.pty.readAtMaster(8, 30000), QByteArray("AT+CSQ\r\n"));
    QTRY_VERIFY_WITH_TIMEOUT(!quick.isRunning(0), 30000);
    QCOMPARE(w.platform.messages, QStringList());
    QCOMPARE(w.platform.exceptions, QStringList());
    QFile::remove(QuickSend::listPath());
    qunsetenv("VELMORA_COM1");
}

QTEST_MAIN(TestQuickSendOnDevice)
#include "tst_quick_send_on_device.moc"
