// SPDX-License-Identifier: GPL-3.0-or-later
// Ready commands on a real device: the port on a pseudo-terminal whose far end the test reads
// and answers as the board would.
#include "device_window.h"
#include "tests/support/kept_commands.h"
#include "ui/choices/settings_keys.h"
#include "ui/quick_send/quick_send.h"
#include "ui/quick_send/quick_send_choices.h"

#include <QPushButton>
#include <QSettings>
#include <QTest>

class TestQuickSendOnDevice : public KeptCommandsTest {
    Q_OBJECT
  private slots:
    void sequenceGetsItsAnswer_data();
    void sequenceGetsItsAnswer();
    void checksumsGoOutWithTheBytes();
};

void TestQuickSendOnDevice::sequenceGetsItsAnswer_data() {
    QTest::addColumn<bool>("displayStopped");
    QTest::newRow("display running") << false;
    // The answer reaches the sequence while the display holds what arrives.
    QTest::newRow("display stopped") << true;
}

void TestQuickSendOnDevice::sequenceGetsItsAnswer() {
    QFETCH(bool, displayStopped);
    QuickCommand command;
    command.name = "Signal";
    command.lineEnding = "crlf";
    command.steps = {{CommandStep::Kind::Send, "AT"},
                     {CommandStep::Kind::WaitFor, "OK", false, 30000},
                     {CommandStep::Kind::Send, "AT+CSQ"}};
    keepCommands({command});

    DeviceWindow w;
    QVERIFY(w.port->isOpen());
    if (displayStopped)
        w.find<QPushButton>("T_Stop")->click();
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
}

// A command's own checksum, and the send area's for a command that follows it, reach the
// device after the bytes and before the line ending.
void TestQuickSendOnDevice::checksumsGoOutWithTheBytes() {
    QuickCommand modbus;
    modbus.name = "Read";
    modbus.hex = true;
    modbus.checksum = "CRC-16/MODBUS";
    modbus.steps = {{CommandStep::Kind::Send, "01 03 00 00 00 0A"}};
    QuickCommand at;
    at.name = "AT";
    at.lineEnding = "crlf";
    at.steps = {{CommandStep::Kind::Send, "AT"}};
    keepCommands({modbus, at});
    QSettings().setValue(SettingsKeys::Send::Checksum, "SUM8");

    DeviceWindow w;
    QVERIFY(w.port->isOpen());
    QuickSend& quick = w.window->quickSend();
    quick.sendOrStop(0);
    QCOMPARE(w.pty.readAtMaster(8, 30000), QByteArray::fromHex("01030000000AC5CD"));
    quick.sendOrStop(1);
    QCOMPARE(w.pty.readAtMaster(5, 30000), QByteArray("AT\x95\r\n"));
    QCOMPARE(w.pty.readAtMaster(), QByteArray());
    QCOMPARE(w.platform.messages, QStringList());
    QCOMPARE(w.platform.exceptions, QStringList());
}

QTEST_MAIN(TestQuickSendOnDevice)
#include "tst_quick_send_on_device.moc"
