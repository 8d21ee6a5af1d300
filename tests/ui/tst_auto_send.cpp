#include "send_fixture.h"

#include <QTest>

class TestAutoSend : public QObject {
    Q_OBJECT
  private slots:
    void periodField_data();
    void periodField();
    void typingDigitsSetsThePeriodEachTime();
    void startsAndStopsTheSends();
    void checkingWithAnEmptyFieldRunsAtThePreviousPeriod();
    void ticksSendNothingWhilePortNotWantedOrAreaEmpty();
    void repeatedTickFailureIsShownOnce();
    void tickFailureShownAgainAfterASendWorked();
};

void TestAutoSend::periodField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");   // "caption|text" of the box, or empty
    QTest::addColumn<QString>("exception"); // the default exception display, or empty
    QTest::addColumn<QString>("fieldAfter");
    QTest::addColumn<int>("periodAfter");

    const QString range = "数据溢出|定时范围:1~65535(ms)";
    const QString digit = "输入错误|请输入数字!";
    // The field held 250 before each row.
    QTest::newRow("leading zero") << "0500"
                                  << ""
                                  << ""
                                  << "0500" << 500;
    QTest::newRow("largest") << "65535"
                             << ""
                             << ""
                             << "65535" << 65535;
    QTest::newRow("smallest") << "1"
                              << ""
                              << ""
                              << "1" << 1;
    QTest::newRow("above the largest") << "65536" << range << ""
                                       << "1000" << 1000;
    QTest::newRow("zero") << "0" << range << ""
                          << "1000" << 1000;
    QTest::newRow("int32 max") << "2147483647" << range << ""
                               << "1000" << 1000;
    QTest::newRow("minus sign") << "-5" << digit << ""
                                << "1000" << 1000;
    QTest::newRow("space before") << " 500" << digit << ""
                                  << "1000" << 1000;
    QTest::newRow("space after") << "500 " << digit << ""
                                 << "1000" << 1000;
    QTest::newRow("decimal point") << "5.5" << digit << ""
                                   << "1000" << 1000;
    QTest::newRow("double-byte character") << QString::fromUtf8("5发") << digit << ""
                                           << "1000" << 1000;
    QTest::newRow("digits then a letter") << "99999x" << digit << ""
                                          << "1000" << 1000;
    QTest::newRow("above int32 max") << "2147483648"
                                     << ""
                                     << "'2147483648' is not a valid integer value"
                                     << "2147483648" << 250;
    QTest::newRow("empty") << ""
                           << ""
                           << "'' is not a valid integer value"
                           << "" << 250;
}

void TestAutoSend::periodField() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, exception);
    QFETCH(QString, fieldAfter);
    QFETCH(int, periodAfter);

    SendFixture f;
    f.form->AutoSend_Time->setText("250");
    QCOMPARE(f.form->Timer2.interval(), 250);
    f.form->AutoSend_Time->setText(text);

    QCOMPARE(f.platform.messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.platform.exceptions, exception.isEmpty() ? QStringList() : QStringList{exception});
    QCOMPARE(f.form->AutoSend_Time->text(), fieldAfter);
    QCOMPARE(f.form->Timer2.interval(), periodAfter);
    QVERIFY(!f.form->Timer2.enabled()); // the field never starts or stops the timer
}

void TestAutoSend::typingDigitsSetsThePeriodEachTime() {
    SendFixture f;
    f.form->AutoSend_Time->selectAll();
    QList<int> periods;
    for (const char key : {'2', '5', '0'}) {
        QTest::keyClick(f.form->AutoSend_Time, key);
        periods << f.form->Timer2.interval();
    }
    QCOMPARE(periods, QList<int>({2, 25, 250}));
    QCOMPARE(f.form->AutoSend_Time->text(), "250");
    QCOMPARE(f.platform.messages, QStringList());
}

void TestAutoSend::startsAndStopsTheSends() {
    SendFixture f;
    f.form->Send_Box->setText("ab\n");
    f.form->AutoSend_Time->setText("5");
    f.form->Auto_Send->setChecked(true);

    QVERIFY(f.form->Timer2.enabled());
    QCOMPARE(f.form->Timer2.interval(), 5);
    QTRY_VERIFY(f.serial.output.size() >= 6); // the real timer runs three sends or more
    QCOMPARE(f.serial.output.size() % 2, 0);  // whole sends only
    QVERIFY(f.serial.output.startsWith("ababab"));
    QCOMPARE(f.form->State.TxCount, f.serial.output.size());

    f.form->Auto_Send->setChecked(false);
    QVERIFY(!f.form->Timer2.enabled());
    QCOMPARE(f.form->Timer2.interval(), 5); // unchecking keeps the period

    f.form->AutoSend_Time->setText("7");
    f.form->Auto_Send->setChecked(true);
    QVERIFY(f.form->Timer2.enabled());
    QCOMPARE(f.form->Timer2.interval(), 7);
    QCOMPARE(f.platform.exceptions, QStringList());
}

void TestAutoSend::checkingWithAnEmptyFieldRunsAtThePreviousPeriod() {
    SendFixture f;
    f.form->AutoSend_Time->setText("300");
    f.form->AutoSend_Time->setText("");
    f.form->Auto_Send->setChecked(true);

    QVERIFY(f.form->Auto_Send->isChecked());
    QVERIFY(f.form->Timer2.enabled());
    QCOMPARE(f.form->Timer2.interval(), 300);
    QCOMPARE(f.platform.exceptions,
             QStringList({"'' is not a valid integer value", "'' is not a valid integer value"}));
}

void TestAutoSend::ticksSendNothingWhilePortNotWantedOrAreaEmpty() {
    SendFixture f;
    f.form->Auto_Send->setChecked(true);
    f.ticks(3); // empty area
    f.form->Send_Box->setText("xyz");
    f.form->State.PortEnabled = 0;
    f.ticks(3);

    QCOMPARE(f.serial.output, QByteArray());
    QCOMPARE(f.txLabel(), "TX:0");
    QVERIFY(f.form->Timer2.enabled());

    f.form->State.PortEnabled = 1;
    f.tick();
    QCOMPARE(f.serial.output, QByteArray("xyz"));
    QCOMPARE(f.txLabel(), "TX:3");
}

void TestAutoSend::repeatedTickFailureIsShownOnce() {
    SendFixture f;
    f.form->Send_Box->setText("AB");
    f.form->Auto_Send->setChecked(true);
    f.serial.failures["SendOneByte"] = {"device gone", -1};
    f.ticks(5);
    QCOMPARE(f.platform.exceptions, QStringList{"device gone"});

    f.serial.failures["SendOneByte"] = {"port busy", -1};
    f.ticks(3);
    QCOMPARE(f.platform.exceptions, QStringList({"device gone", "port busy"}));

    f.serial.failures["SendOneByte"] = {"device gone", -1};
    f.tick();
    QCOMPARE(f.platform.exceptions, QStringList({"device gone", "port busy", "device gone"}));
    QVERIFY(f.form->Timer2.enabled()); // the timer ticks on
    QCOMPARE(f.serial.output, QByteArray());
}

void TestAutoSend::tickFailureShownAgainAfterASendWorked() {
    SendFixture f;
    f.form->Send_Box->setText("AB");
    f.form->Auto_Send->setChecked(true);
    f.serial.failures["SendOneByte"] = {"device gone", 2};
    f.ticks(3); // two failing ticks, then one that sends
    QCOMPARE(f.serial.output, QByteArray("AB"));

    f.serial.failures["SendOneByte"] = {"device gone", -1};
    f.ticks(2);
    QCOMPARE(f.platform.exceptions, QStringList({"device gone", "device gone"}));

    // Checking the box again starts afresh: the same failure is shown once more.
    f.form->Auto_Send->setChecked(false);
    f.form->Auto_Send->setChecked(true);
    f.ticks(2);
    QCOMPARE(f.platform.exceptions, QStringList({"device gone", "device gone", "device gone"}));
}

QTEST_MAIN(TestAutoSend)
#include "tst_auto_send.moc"
