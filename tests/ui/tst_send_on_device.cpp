// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_window.h"
#include "ui/choices/settings_keys.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Runs the event loop freely, as the program does, until the file send has ended: its
// button no longer offers to stop it.
bool waitUntilSendEnds(const QPushButton& sendFile, int timeoutMs) {
    const auto sending = [&sendFile] { return sendFile.text() == QStringLiteral("终止发送"); };
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!sending())
            loop.quit();
    });
    check.start(2);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return !sending();
}

// What reaches the device for a send of `count` bytes: those bytes, waited for, then whatever
// follows them within 20 ms. A byte too many would come with the others; no event marks its
// absence, so a short wait stands for it.
QByteArray arrivedAtDevice(PtyPair& pty, qsizetype count) {
    QByteArray arrived = pty.readAtMaster(count, 30000);
    QTest::qWait(20);
    return arrived + pty.readAtMaster();
}

} // namespace

// The send side on a real device: the port on a pseudo-terminal, the test reading
// what arrives at the far end.
class TestSendOnDevice : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void manualSendArrivesByteExact();
    void fileSendArrivesByteExactAtItsPace();
    void lineEndingAndHexArriveByteExact_data();
    void lineEndingAndHexArriveByteExact();
    void checksumArrivesByteExact_data();
    void checksumArrivesByteExact();
    void ctrlEnterArrivesAsTheButtonSends();

  private:
    std::unique_ptr<DeviceWindow> w;
};

void TestSendOnDevice::init() {
    QSettings().clear();
    w = std::make_unique<DeviceWindow>();
    QVERIFY(w->pty.isOpen());
    QCOMPARE(w->platform.messages, QStringList()); // the port opened
    QVERIFY(w->port->isOpen());
}

void TestSendOnDevice::cleanup() {
    w.reset();
    qunsetenv("VELMORA_COM1");
}

void TestSendOnDevice::manualSendArrivesByteExact() {
    w->find<Memo>("Send_Box")->setText(QString::fromUtf8("AB\n发送\tx\n\n~"));
    w->find<QPushButton>("Send_Button")->click();

    const QByteArray expected("AB\xb7\xa2\xcb\xcd\tx~");
    QCOMPARE(arrivedAtDevice(w->pty, expected.size()), expected);
    QCOMPARE(w->find<Panel>("TXCount")->caption(), QStringLiteral("TX:%1").arg(expected.size()));
    QCOMPARE(w->platform.exceptions, QStringList());
}

void TestSendOnDevice::fileSendArrivesByteExactAtItsPace() {
    QByteArray file;
    for (int line = 0; line < 10; ++line)
        file += QByteArray("line ") + QByteArray::number(line) + " \xb7\xa2\xcb\xcd abcdefgh\n";
    QTemporaryDir dir;
    const QString path = dir.filePath("small.txt");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(file), file.size());
    out.close();

    w->platform.openAnswers.push_back(path);
    w->find<QPushButton>("Open_Filse")->click();
    auto* sendFile = w->find<QPushButton>("Send_Files");
    QVERIFY(sendFile->isEnabled());
    QElapsedTimer clock;
    clock.start();
    sendFile->click();
    QVERIFY(waitUntilSendEnds(*sendFile, 30000));
    const qint64 elapsedMs = clock.elapsed();

    QByteArray expected = file;
    expected.replace("\n", "");
    QCOMPARE(arrivedAtDevice(w->pty, expected.size()), expected);
    QCOMPARE(w->find<Panel>("TXCount")->caption(), QStringLiteral("TX:%1").arg(expected.size()));
    QCOMPARE(w->platform.exceptions, QStringList());

    // One millisecond per position (a CR LF has two) and one more that ends the send.
    const qsizetype positions = file.size() + file.count('\n') + 1;
    qInfo("file send pace: %lld positions in %lld ms, %.2f ms a position", qint64(positions),
          elapsedMs, double(elapsedMs) / double(positions));
}

void TestSendOnDevice::lineEndingAndHexArriveByteExact_data() {
    QTest::addColumn<QString>("choices"); // the menu's actions to trigger
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("AT with CR LF") << "lineEnding_crlf"
                                   << "AT" << QByteArray("AT\r\n");
    QTest::newRow("two lines with CR") << "lineEnding_cr"
                                       << "AT\nATI" << QByteArray("AT\rATI\r");
    // Line breaks, zero, XON, XOFF and all bits set: the tty passes each byte as it is.
    QTest::newRow("hex frame") << "hexSend"
                               << "01 03 00 0D 0A,0x11 0x13 7F FF C5CD"
                               << QByteArray("\x01\x03\x00\r\n\x11\x13\x7f\xff\xc5\xcd", 11);
}

void TestSendOnDevice::lineEndingAndHexArriveByteExact() {
    QFETCH(QString, choices);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);

    for (const QString& name : choices.split(' '))
        w->find<QAction>(qPrintable(name))->trigger();
    w->find<Memo>("Send_Box")->setText(text);
    w->find<QPushButton>("Send_Button")->click();

    QCOMPARE(arrivedAtDevice(w->pty, expected.size()), expected);
    QCOMPARE(w->find<Panel>("TXCount")->caption(), QStringLiteral("TX:%1").arg(expected.size()));
    QCOMPARE(w->platform.messages, QStringList());
    QCOMPARE(w->platform.exceptions, QStringList());
}

void TestSendOnDevice::checksumArrivesByteExact_data() {
    QTest::addColumn<QString>("checksum"); // as remembered from an earlier run
    QTest::addColumn<bool>("turnedRound");
    QTest::addColumn<QString>("choices");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("Modbus request")
        << "CRC-16/MODBUS" << false << "hexSend"
        << "01 03 00 00 00 0A" << QByteArray::fromHex("01030000000AC5CD");
    QTest::newRow("Modbus turned round")
        << "CRC-16/MODBUS" << true << "hexSend"
        << "01 03 00 00 00 0A" << QByteArray::fromHex("01030000000ACDC5");
    QTest::newRow("CRC-32 before CR LF")
        << "CRC-32/ISO-HDLC" << false << "lineEnding_crlf"
        << "123456789" << QByteArray("123456789\xcb\xf4\x39\x26\r\n");
    QTest::newRow("LRC of a Modbus ASCII request")
        << "LRC" << false << "hexSend"
        << "01 03 00 00 00 0A" << QByteArray::fromHex("01030000000AF2");
}

void TestSendOnDevice::checksumArrivesByteExact() {
    QFETCH(QString, checksum);
    QFETCH(bool, turnedRound);
    QFETCH(QString, choices);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);

    w.reset();
    QSettings().setValue(SettingsKeys::Send::Checksum, checksum);
    QSettings().setValue(SettingsKeys::Send::ChecksumTurnedRound, turnedRound);
    w = std::make_unique<DeviceWindow>();
    QVERIFY(w->port->isOpen());
    w->find<QAction>(qPrintable(choices))->trigger();
    w->find<Memo>("Send_Box")->setText(text);
    w->find<QPushButton>("Send_Button")->click();

    QCOMPARE(arrivedAtDevice(w->pty, expected.size()).toHex(' '), expected.toHex(' '));
    QCOMPARE(w->find<Panel>("TXCount")->caption(), QStringLiteral("TX:%1").arg(expected.size()));
    QCOMPARE(w->platform.messages, QStringList());
    QCOMPARE(w->platform.exceptions, QStringList());
}

// Ctrl+Enter in the send area puts out the same bytes as the send button, with the chosen line
// ending, and they reach the device.
void TestSendOnDevice::ctrlEnterArrivesAsTheButtonSends() {
    w->find<QAction>("lineEnding_crlf")->trigger();
    auto* sendBox = w->find<Memo>("Send_Box");
    sendBox->setText(QString::fromUtf8("AT\n发"));
    w->find<QPushButton>("Send_Button")->click();
    const QByteArray expected("AT\r\n\xb7\xa2\r\n");
    QCOMPARE(arrivedAtDevice(w->pty, expected.size()), expected);

    QTest::keyClick(sendBox, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(arrivedAtDevice(w->pty, expected.size()), expected);
    QCOMPARE(w->find<Panel>("TXCount")->caption(),
             QStringLiteral("TX:%1").arg(2 * expected.size()));
    QCOMPARE(sendBox->text(), QString::fromUtf8("AT\n发"));
    QCOMPARE(w->platform.exceptions, QStringList());
}

QTEST_MAIN(TestSendOnDevice)
#include "tst_send_on_device.moc"
