// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/line_breaks.h"

#include <QTest>

class TestLineBreaks : public QObject {
    Q_OBJECT
  private slots:
    void crLf_data();
    void crLf();
};

void TestLineBreaks::crLf_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("no line break") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("CR LF kept") << QByteArray("A\r\nB\r\n") << QByteArray("A\r\nB\r\n");
    QTest::newRow("LF alone") << QByteArray("A\nB\n") << QByteArray("A\r\nB\r\n");
    QTest::newRow("CR alone") << QByteArray("A\rB\r") << QByteArray("A\r\nB\r\n");
    QTest::newRow("LF CR is two breaks") << QByteArray("A\n\rB") << QByteArray("A\r\n\r\nB");
    QTest::newRow("CR CR LF") << QByteArray("\r\r\n") << QByteArray("\r\n\r\n");
    QTest::newRow("LF LF") << QByteArray("\n\n") << QByteArray("\r\n\r\n");
    QTest::newRow("CR at the end") << QByteArray("x\r") << QByteArray("x\r\n");
    QTest::newRow("other bytes untouched")
        << QByteArray("\x00\xb7\xa2\t\xff", 5) << QByteArray("\x00\xb7\xa2\t\xff", 5);
    QTest::newRow("zero byte beside LF")
        << QByteArray("\x00\n\x00", 3) << QByteArray("\x00\r\n\x00", 4);
}

void TestLineBreaks::crLf() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);

    QCOMPARE(withCrLfLineBreaks(bytes), expected);
}

QTEST_APPLESS_MAIN(TestLineBreaks)
#include "tst_line_breaks.moc"
