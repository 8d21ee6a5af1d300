#include "send_fixture.h"

#include <QTest>

// The fake serial control, failing on one chosen byte and noting the transmit label each time a
// byte is handed over.
class WatchedSerial : public FakeSerialControl {
  public:
    Panel* txLabel = nullptr;
    QStringList labelsSeen;
    int failOnByte = -1; // 1-based number of the call that fails
    int calls = 0;

    void SendOneByte(uint8_t byte) override {
        if (txLabel)
            labelsSeen << txLabel->caption();
        if (++calls == failOnByte)
            throw SerialError("write failed");
        FakeSerialControl::SendOneByte(byte);
    }
};

struct WatchedWindow {
    TestPlatform platform;
    WatchedSerial serial;
    TForm1 form{platform, serial};
    WatchedWindow() {
        form.FormCreate();
        serial.txLabel = form.TXCount;
    }
};

class TestManualSend : public QObject {
    Q_OBJECT
  private slots:
    void sendsEveryByteButLineBreaks_data();
    void sendsEveryByteButLineBreaks();
    void labelCountsEachByteAsItGoes();
    void nothingWhilePortNotWanted();
    void failureEndsTheRunAtThatByte();
    void everyFailingClickIsShown();
};

void TestManualSend::sendsEveryByteButLineBreaks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("two lines") << "AB\nC" << QByteArray("ABC");
    QTest::newRow("double-byte character") << QString::fromUtf8("发") << QByteArray("\xb7\xa2");
    QTest::newRow("tab and text") << QString::fromUtf8("a\t发送")
                                  << QByteArray("a\t\xb7\xa2\xcb\xcd");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("line breaks only") << "\n\n\n" << QByteArray();
}

void TestManualSend::sendsEveryByteButLineBreaks() {
    QFETCH(QString, text);
    QFETCH(QByteArray, sent);

    SendFixture f;
    f.form->State.TxCount = 10;
    f.form->TXCount->setCaption("TX:10");
    f.form->Send_Box->setText(text);
    f.form->Send_Button->click();

    QCOMPARE(f.serial.output, sent);
    QCOMPARE(f.form->State.TxCount, 10 + sent.size());
    QCOMPARE(f.txLabel(), QString("TX:%1").arg(10 + sent.size()));
    QCOMPARE(f.platform.exceptions, QStringList());
    QCOMPARE(f.form->Send_Box->text(), text); // the send leaves the area as it was
}

void TestManualSend::labelCountsEachByteAsItGoes() {
    WatchedWindow w;
    w.form.Send_Box->setText("AB\nC");
    w.form.Send_Button->click();

    // The label seen as each byte goes out counts the bytes before it.
    QCOMPARE(w.serial.labelsSeen, QStringList({"TX:0", "TX:1", "TX:2"}));
    QCOMPARE(w.form.TXCount->caption(), "TX:3");
}

void TestManualSend::nothingWhilePortNotWanted() {
    SendFixture f;
    f.form->Send_Box->setText("ABC");
    f.form->State.PortEnabled = 0;
    f.form->Send_Button->click();

    QCOMPARE(f.serial.output, QByteArray());
    QCOMPARE(f.form->State.TxCount, 0);
    QCOMPARE(f.txLabel(), "TX:0");
}

void TestManualSend::failureEndsTheRunAtThatByte() {
    WatchedWindow w;
    w.serial.failOnByte = 3;
    w.form.Send_Box->setText("ABCD");
    w.form.Send_Button->click();

    QCOMPARE(w.serial.output, QByteArray("AB"));
    QCOMPARE(w.serial.calls, 3); // D is never tried
    QCOMPARE(w.form.State.TxCount, 2);
    QCOMPARE(w.form.TXCount->caption(), "TX:2");
    QCOMPARE(w.platform.exceptions, QStringList{"write failed"});
}

void TestManualSend::everyFailingClickIsShown() {
    SendFixture f;
    f.serial.failures["SendOneByte"] = {"device gone", -1};
    f.form->Send_Box->setText("A");
    f.form->Send_Button->click();
    f.form->Send_Button->click();

    QCOMPARE(f.platform.exceptions, QStringList({"device gone", "device gone"}));
    QCOMPARE(f.form->State.TxCount, 0);
}

QTEST_MAIN(TestManualSend)
#include "tst_manual_send.moc"
