// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic auto-send and its period field.
#include "send_panel_fixture.h"

#include <QTest>

// Checks how the period field sets the timer and how the timer's ticks send the area. A change to
// the field sets the interval but does not start the timer; ticking the box does that. Some tests
// let the real timer run, while others call the ticks themselves, so that the number of sends and
// of reported failures is exact. Failures are compared with the last one shown, which a successful
// send or ticking the box again clears.
class TestSendPanelAutoSend : public QObject {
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

void TestSendPanelAutoSend::periodField_data() {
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
    // One above the limit: the box is shown, and the field and the timer go back to 1000, not to
    // the 250 from before.
    QTest::newRow("above the largest") << "65536" << range << ""
                                       << "1000" << 1000;
    QTest::newRow("zero") << "0" << range << ""
                          << "1000" << 1000;
    // Still fits an int, so it gets as far as the range check. One more, in the row "above int32
    // max", fails in the conversion instead.
    QTest::newRow("int32 max") << "2147483647" << range << ""
                               << "1000" << 1000;
    // The sign is refused as a character that is no digit, so this is not reported as out of
    // range.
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
    // Too large and not a number at once: the check for digits comes first and gives the one
    // message.
    QTest::newRow("digits then a letter") << "99999x" << digit << ""
                                          << "1000" << 1000;
    // Here the conversion fails, so nothing is put right: the field keeps its text and the timer
    // its 250.
    QTest::newRow("above int32 max") << "2147483648"
                                     << ""
                                     << "'2147483648' is not a valid integer value"
                                     << "2147483648" << 250;
    // There is no wrong character to complain about, so the empty text reaches the conversion and
    // fails there. The period stays at 250.
    QTest::newRow("empty") << ""
                           << ""
                           << "'' is not a valid integer value"
                           << "" << 250;
}

void TestSendPanelAutoSend::periodField() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, exception);
    QFETCH(QString, fieldAfter);
    QFETCH(int, periodAfter);

    SendPanelFixture f;
    // A known period that differs from the default tells the outcomes apart: 250 afterwards means
    // untouched, 1000 means reset.
    f.period.setText("250");
    QCOMPARE(f.timer2.interval(), 250);
    f.period.setText(text);

    // The whole list is compared, so this also shows that putting 1000 back into the field brings
    // up no second box.
    QCOMPARE(f.platform.messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.platform.exceptions, exception.isEmpty() ? QStringList() : QStringList{exception});
    QCOMPARE(f.period.text(), fieldAfter);
    QCOMPARE(f.timer2.interval(), periodAfter);
    QVERIFY(!f.timer2.enabled()); // the field never starts or stops the timer
}

void TestSendPanelAutoSend::typingDigitsSetsThePeriodEachTime() {
    SendPanelFixture f;
    // With the old text selected, the first digit replaces 1000 instead of being added to it.
    f.period.selectAll();
    QList<int> periods;
    for (const char key : {'2', '5', '0'}) {
        QTest::keyClick(&f.period, key);
        periods << f.timer2.interval();
    }
    // The period follows each key at once: 2, then 25, then 250, without waiting for the entry to
    // be finished.
    QCOMPARE(periods, QList<int>({2, 25, 250}));
    QCOMPARE(f.period.text(), "250");
    QCOMPARE(f.platform.messages, QStringList());
}

void TestSendPanelAutoSend::startsAndStopsTheSends() {
    SendPanelFixture f;
    // The break is dropped, so a send is two bytes long. Six bytes are then three sends, and an
    // odd size would mean a torn one.
    f.sendBox.setText("ab\n");
    f.period.setText("5");
    f.autoSend.setChecked(true);

    QVERIFY(f.timer2.enabled());
    QCOMPARE(f.timer2.interval(), 5);
    QTRY_VERIFY(f.port.output.size() >= 6); // the real timer runs three sends or more
    QCOMPARE(f.port.output.size() % 2, 0);  // whole sends only
    QVERIFY(f.port.output.startsWith("ababab"));
    QCOMPARE(f.transmitted(), f.port.output.size());

    f.autoSend.setChecked(false);
    QVERIFY(!f.timer2.enabled());
    QCOMPARE(f.timer2.interval(), 5); // unchecking keeps the period

    // Changed while the box is off; the new period is used from the next start.
    f.period.setText("7");
    f.autoSend.setChecked(true);
    QVERIFY(f.timer2.enabled());
    QCOMPARE(f.timer2.interval(), 7);
    QCOMPARE(f.platform.exceptions, QStringList());
}

void TestSendPanelAutoSend::checkingWithAnEmptyFieldRunsAtThePreviousPeriod() {
    SendPanelFixture f;
    f.period.setText("300");
    // Emptying the field raises the first of the two exceptions, and 300 stays in force.
    f.period.setText("");
    // Ticking the box reads the field again, which raises the second exception. That does not keep
    // the timer from starting at the old period.
    f.autoSend.setChecked(true);

    QVERIFY(f.autoSend.isChecked());
    QVERIFY(f.timer2.enabled());
    QCOMPARE(f.timer2.interval(), 300);
    QCOMPARE(f.platform.exceptions,
             QStringList({"'' is not a valid integer value", "'' is not a valid integer value"}));
}

void TestSendPanelAutoSend::ticksSendNothingWhilePortNotWantedOrAreaEmpty() {
    SendPanelFixture f;
    f.autoSend.setChecked(true);
    f.ticks(3); // empty area
    f.sendBox.setText("xyz");
    // From here on there is text but no wanted port, the second reason for a tick to do nothing.
    f.session.setWanted(false);
    f.ticks(3);

    QCOMPARE(f.port.output, QByteArray());
    QCOMPARE(f.sent.size(), 0);
    // Idle ticks do not stop the timer, so sending resumes by itself with the next tick once the
    // port is wanted.
    QVERIFY(f.timer2.enabled());

    f.session.setWanted(true);
    f.tick();
    QCOMPARE(f.port.output, QByteArray("xyz"));
    QCOMPARE(f.transmitted(), 3);
}

void TestSendPanelAutoSend::repeatedTickFailureIsShownOnce() {
    SendPanelFixture f;
    f.sendBox.setText("AB");
    f.autoSend.setChecked(true);
    f.port.failures["write"] = {"device gone", -1};
    // Five ticks fail with the same text and one report is shown, so a lost device does not flood
    // the user at every period.
    f.ticks(5);
    QCOMPARE(f.platform.exceptions, QStringList{"device gone"});

    f.port.failures["write"] = {"port busy", -1};
    f.ticks(3);
    QCOMPARE(f.platform.exceptions, QStringList({"device gone", "port busy"}));

    // This text was shown before, but "port busy" came in between. Only the latest failure is
    // remembered, so it is shown again: nine failing ticks give three reports.
    f.port.failures["write"] = {"device gone", -1};
    f.tick();
    QCOMPARE(f.platform.exceptions, QStringList({"device gone", "port busy", "device gone"}));
    QVERIFY(f.timer2.enabled()); // the timer ticks on
    QCOMPARE(f.port.output, QByteArray());
    QCOMPARE(f.sent.size(), 0);
}

void TestSendPanelAutoSend::tickFailureShownAgainAfterASendWorked() {
    SendPanelFixture f;
    f.sendBox.setText("AB");
    f.autoSend.setChecked(true);
    f.port.failures["write"] = {"device gone", 2};
    f.ticks(3); // two failing ticks, then one that sends
    QCOMPARE(f.port.output, QByteArray("AB"));
    QCOMPARE(f.platform.exceptions, QStringList{"device gone"});

    // The send that worked made the panel forget the failure, so the same text counts as new. Of
    // these two ticks the first is shown and the second is not.
    f.port.failures["write"] = {"device gone", -1};
    f.ticks(2);
    QCOMPARE(f.platform.exceptions, QStringList({"device gone", "device gone"}));

    // Checking the box again starts afresh: the same failure is shown once more.
    f.autoSend.setChecked(false);
    f.autoSend.setChecked(true);
    f.ticks(2);
    QCOMPARE(f.platform.exceptions, QStringList({"device gone", "device gone", "device gone"}));
}

QTEST_MAIN(TestSendPanelAutoSend)
#include "tst_send_panel_auto_send.moc"
