// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/send_area_text.h"

#include <QTest>

class TestSendAreaText : public QObject {
    Q_OBJECT
  private slots:
    void bytes_data();
    void bytes();
    void shownTextGivesTheBytesBack_data();
    void shownTextGivesTheBytesBack();
};

void TestSendAreaText::bytes_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("two lines") << QString("AB\nC") << QByteArray("AB\r\nC");
    QTest::newRow("double-byte character") << QString::fromUtf8("发") << QByteArray("\xb7\xa2");
    QTest::newRow("mixed") << QString::fromUtf8("发送:abc\n\tx")
                           << QByteArray("\xb7\xa2\xcb\xcd:abc\r\n\tx");
    QTest::newRow("CR LF stays one break") << QString("a\r\nb") << QByteArray("a\r\nb");
}

void TestSendAreaText::bytes() {
    QFETCH(QString, shown);
    QFETCH(QByteArray, expected);

    QCOMPARE(sendAreaBytes(shown), expected);
}

void TestSendAreaText::shownTextGivesTheBytesBack_data() {
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("text lines") << QByteArray("line 1\r\nline 2\r\n");
    QTest::newRow("chinese") << QByteArray("\xb7\xa2\xcb\xcd\r\n\xb7\xa2");
    QTest::newRow("empty lines") << QByteArray("\r\n\r\nx");
}

void TestSendAreaText::shownTextGivesTheBytesBack() {
    QFETCH(QByteArray, bytes);

    const QString shown = shownSendAreaText(bytes);
    QVERIFY(!shown.contains(u'\r'));
    QCOMPARE(sendAreaBytes(shown), bytes);
}

QTEST_APPLESS_MAIN(TestSendAreaText)
#include "tst_send_area_text.moc"
