// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp936.h"

#include <QTest>

// Conversion between code page 936 bytes and Unicode.
class TestCp936 : public QObject {
    Q_OBJECT
  private slots:
    void convertsBothWays_data();
    void convertsBothWays();
    void pairLookup_data();
    void pairLookup();
    void everyPairAgreesWithTheDecoder();
};

void TestCp936::convertsBothWays_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ASCII with control bytes")
        << QStringLiteral("a\tb\r\n") << QByteArray("a\tb\r\n");
    QTest::newRow("GB text, ASCII and the euro sign")
        << QStringLiteral("发送:abc€") << QByteArray("\xB7\xA2\xCB\xCD:abc\x80");
    QTest::newRow("hard-limit message")
        << QStringLiteral("Velmora提醒您,数据太长,自动清空!")
        << QByteArray("Velmora\xCC\xE1\xD0\xD1\xC4\xFA,\xCA\xFD\xBE\xDD\xCC\xAB\xB3\xA4,"
                      "\xD7\xD4\xB6\xAF\xC7\xE5\xBF\xD5!");
}

void TestCp936::convertsBothWays() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(toCp936(text), bytes);
    QCOMPARE(fromCp936(bytes), text);
}

void TestCp936::pairLookup_data() {
    QTest::addColumn<int>("lead");
    QTest::addColumn<int>("trail");
    QTest::addColumn<int>("character");
    QTest::newRow("发") << 0xB7 << 0xA2 << 0x53D1;
    QTest::newRow("lowest pair") << 0x81 << 0x40 << 0x4E02;
    QTest::newRow("trail 0x7F is no character") << 0x81 << 0x7F << 0;
    QTest::newRow("trail below 0x40 is no character") << 0xB7 << 0x0A << 0;
    QTest::newRow("lead 0xFF is no character") << 0xFF << 0x41 << 0;
    QTest::newRow("lead 0x80 is no lead") << 0x80 << 0xA2 << 0;
}

void TestCp936::pairLookup() {
    QFETCH(int, lead);
    QFETCH(int, trail);
    QFETCH(int, character);
    QCOMPARE(int(cp936PairToUnicode(uint8_t(lead), uint8_t(trail))), character);
}

void TestCp936::everyPairAgreesWithTheDecoder() {
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const char bytes[2] = {char(lead), char(trail)};
            const QByteArray pair(bytes, 2);
            const QString decoded = fromCp936(pair);
            QCOMPARE(decoded.size(), 1);
            QCOMPARE(cp936PairToUnicode(uint8_t(lead), uint8_t(trail)), decoded.front().unicode());
            QCOMPARE(toCp936(decoded), pair);
        }
    }
}

QTEST_APPLESS_MAIN(TestCp936)
#include "tst_cp936.moc"
