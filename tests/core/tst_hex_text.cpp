// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/hex_text.h"

#include <QTest>

class TestHexText : public QObject {
    Q_OBJECT
  private slots:
    void wellFormed_data();
    void wellFormed();
    void malformed_data();
    void malformed();
    void messageNamesTheItemAndWhereItIs();
};

void TestHexText::wellFormed_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("separators only") << " ,\n\t" << QByteArray();
    QTest::newRow("spaces") << "01 03 00 00 00 0A C5 CD"
                            << QByteArray("\x01\x03\x00\x00\x00\x0a\xc5\xcd", 8);
    QTest::newRow("commas") << "0d,0a" << QByteArray("\r\n");
    QTest::newRow("comma and space") << "41, 42 ,43" << QByteArray("ABC");
    QTest::newRow("nothing between") << "414243" << QByteArray("ABC");
    QTest::newRow("0x before each") << "0x41 0X42,0x43" << QByteArray("ABC");
    QTest::newRow("0x without separators") << "0x410x42" << QByteArray("AB");
    QTest::newRow("0x and bare mixed") << "0x4142" << QByteArray("AB");
    QTest::newRow("zero byte first") << "00 ff" << QByteArray("\x00\xff", 2);
    QTest::newRow("upper and lower case") << "aB Cd eF" << QByteArray("\xab\xcd\xef");
    QTest::newRow("lines") << "01 02\n03\r\n04" << QByteArray("\x01\x02\x03\x04");
    QTest::newRow("leading and trailing space") << "  7e  " << QByteArray("\x7e");
    QTest::newRow("full-width comma and space")
        << QString::fromUtf8("01，02\u300003") << QByteArray("\x01\x02\x03");
}

void TestHexText::wellFormed() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    const HexVerdict verdict = parseHexText(text);
    QVERIFY2(verdict.valid, qPrintable(verdict.item));
    QCOMPARE(verdict.bytes, bytes);
}

void TestHexText::malformed_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    QTest::newRow("not a hex digit") << "0G"
                                     << "0G" << 1 << 1;
    QTest::newRow("after good bytes") << "01 02 0G 03"
                                      << "0G" << 1 << 7;
    QTest::newRow("inside a run") << "01020G"
                                  << "0G" << 1 << 5;
    QTest::newRow("lone digit at the end") << "01 2"
                                           << "2" << 1 << 4;
    QTest::newRow("lone digit before a space") << "A 01"
                                               << "A" << 1 << 1;
    QTest::newRow("lone digit before a comma") << "41,4,43"
                                               << "4" << 1 << 4;
    QTest::newRow("odd run") << "414"
                             << "4" << 1 << 3;
    QTest::newRow("0x alone") << "0x"
                              << "0x" << 1 << 1;
    QTest::newRow("0x and one digit") << "41 0x4 42"
                                      << "0x4" << 1 << 4;
    QTest::newRow("0x and a letter") << "0xZZ"
                                     << "0xZZ" << 1 << 1;
    QTest::newRow("second line") << "01 02\n03 zz"
                                 << "zz" << 2 << 4;
    QTest::newRow("third line after CR LF") << "01\r\n02\r\n 3"
                                            << "3" << 3 << 2;
    QTest::newRow("lone CR ends a line") << "01\r0q"
                                         << "0q" << 2 << 1;
    QTest::newRow("double-byte character")
        << QString::fromUtf8("41 发") << QString::fromUtf8("发") << 1 << 4;
    QTest::newRow("minus sign") << "-1"
                                << "-1" << 1 << 1;
    QTest::newRow("only the first of several") << "zz yy"
                                               << "zz" << 1 << 1;
}

void TestHexText::malformed() {
    QFETCH(QString, text);
    QFETCH(QString, item);
    QFETCH(int, line);
    QFETCH(int, column);

    const HexVerdict verdict = parseHexText(text);
    QVERIFY(!verdict.valid);
    QCOMPARE(verdict.item, item);
    QCOMPARE(verdict.line, line);
    QCOMPARE(verdict.column, column);
    QCOMPARE(verdict.bytes, QByteArray()); // nothing of a malformed text is sent
}

void TestHexText::messageNamesTheItemAndWhereItIs() {
    const QString message = hexErrorMessage(parseHexText(QStringLiteral("01\n02 0G")));
    QVERIFY2(message.startsWith(QString::fromUtf8("第 2 行第 4 列的“0G”不是十六进制字节。")),
             qPrintable(message));
    QCOMPARE(hexErrorCaption(), QString::fromUtf8("十六进制发送"));
}

QTEST_GUILESS_MAIN(TestHexText)
#include "tst_hex_text.moc"
