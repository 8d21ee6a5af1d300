// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/checksum/checksum.h"

#include <QTest>

namespace {

const QByteArray kCheckInput("123456789");

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

} // namespace

class TestChecksum : public QObject {
    Q_OBJECT
  private slots:
    void catalogueCheckValues_data();
    void catalogueCheckValues();
    void namesAndAliases_data();
    void namesAndAliases();
    void byteSums_data();
    void byteSums();
    void parametersRefusedNamingTheParameter_data();
    void parametersRefusedNamingTheParameter();
    void keyReadsBack_data();
    void keyReadsBack();
    void appendedBeforeTheLineEnding_data();
    void appendedBeforeTheLineEnding();
    void frameCheck_data();
    void frameCheck();
};

void TestChecksum::catalogueCheckValues_data() {
    QTest::addColumn<int>("index");
    int index = 0;
    for (const CrcAlgorithm& algorithm : crcCatalogue())
        QTest::newRow(algorithm.name) << index++;
}

// Every algorithm gives its published check value from its own table, from the table that
// other parameters build at run time, and when chosen by its name.
void TestChecksum::catalogueCheckValues() {
    QFETCH(int, index);
    const CrcAlgorithm& algorithm = crcCatalogue()[std::size_t(index)];

    QCOMPARE(crcParametersError(algorithm.parameters), std::nullopt);
    QCOMPARE(crcOf(algorithm, kCheckInput), algorithm.check);
    QCOMPARE(crcOf(algorithm.parameters, kCheckInput), algorithm.check);
    const ChecksumVerdict chosen = parseChecksum(QString::fromLatin1(algorithm.name));
    QVERIFY(chosen.checksum);
    QCOMPARE(chosen.checksum->algorithm(), &algorithm);
    QCOMPARE(chosen.checksum->valueOf(kCheckInput), algorithm.check);
    QCOMPARE(chosen.checksum->size(), (algorithm.parameters.width + 7) / 8);
}

void TestChecksum::namesAndAliases_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found"); // empty: none

    QTest::newRow("exact") << "CRC-16/MODBUS"
                           << "CRC-16/MODBUS";
    QTest::newRow("any case, spaces round") << "  crc-16/modbus "
                                            << "CRC-16/MODBUS";
    QTest::newRow("CCITT-FALSE") << "CRC-16/CCITT-FALSE"
                                 << "CRC-16/IBM-3740";
    QTest::newRow("plain CRC-32") << "CRC-32"
                                  << "CRC-32/ISO-HDLC";
    QTest::newRow("Maxim 1-Wire") << "CRC-8/MAXIM"
                                  << "CRC-8/MAXIM-DOW";
    QTest::newRow("part of a name") << "CRC-16/MOD" << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestChecksum::namesAndAliases() {
    QFETCH(QString, name);
    QFETCH(QString, found);

    const CrcAlgorithm* algorithm = crcByName(name);
    QCOMPARE(algorithm ? QString::fromLatin1(algorithm->name) : QString(), found);
}

void TestChecksum::byteSums_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");

    // 0x31 + ... + 0x39 = 0x1DD.
    QTest::newRow("SUM8 of the check input") << "SUM8" << kCheckInput << hex("DD");
    QTest::newRow("XOR8 of the check input") << "XOR8" << kCheckInput << hex("31");
    QTest::newRow("LRC of the check input") << "LRC" << kCheckInput << hex("23");
    // A Modbus ASCII request ":01030000000AF2".
    QTest::newRow("LRC of a Modbus request") << "LRC" << hex("01030000000A") << hex("F2");
    QTest::newRow("SUM8 wraps") << "SUM8" << hex("FF02") << hex("01");
    QTest::newRow("LRC of nothing") << "LRC" << QByteArray() << hex("00");
    QTest::newRow("XOR8 cancels") << "xor8" << hex("A5A5") << hex("00");
}

void TestChecksum::byteSums() {
    QFETCH(QString, key);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);

    const ChecksumVerdict verdict = parseChecksum(key);
    QVERIFY(verdict.checksum);
    QCOMPARE(verdict.checksum->bytesOf(bytes), expected);
    QCOMPARE(verdict.checksum->bytesOf(bytes, true), expected); // one byte has no order
}

void TestChecksum::parametersRefusedNamingTheParameter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named"); // what the message starts with

    const QString rest = " init=0xffff refin=true refout=true xorout=0";
    QTest::newRow("width 0") << "width=0 poly=0x1" + rest << "width";
    QTest::newRow("width 65") << "width=65 poly=0x1" + rest << "width";
    QTest::newRow("width not a number") << "width=sixteen poly=0x8005" + rest << "width";
    QTest::newRow("poly zero") << "width=16 poly=0" + rest << "poly";
    QTest::newRow("poly wider than the width") << "width=16 poly=0x18005" + rest << "poly";
    QTest::newRow("poly not hex") << "width=16 poly=0xZZ" + rest << "poly";
    QTest::newRow("init wider than the width")
        << "width=8 poly=0x07 init=0x100 refin=false refout=false xorout=0"
        << "init";
    QTest::newRow("xorout wider than the width")
        << "width=8 poly=0x07 init=0 refin=false refout=false xorout=0x1ff"
        << "xorout";
    QTest::newRow("refin neither true nor false")
        << "width=8 poly=0x07 init=0 refin=yes refout=false xorout=0"
        << "refin";
    QTest::newRow("refout missing") << "width=8 poly=0x07 init=0 refin=false xorout=0"
                                    << "refout";
    QTest::newRow("unknown parameter")
        << "width=8 poly=0x07 init=0 refin=false refout=false xorout=0 seed=1"
        << "seed";
    QTest::newRow("empty value") << "width=8 poly= init=0 refin=false refout=false xorout=0"
                                 << "poly";
    QTest::newRow("unknown name") << "CRC-16/NOSUCH" << QString::fromUtf8("“CRC-16/NOSUCH”");
}

void TestChecksum::parametersRefusedNamingTheParameter() {
    QFETCH(QString, text);
    QFETCH(QString, named);

    const ChecksumVerdict verdict = parseChecksum(text);
    QCOMPARE(verdict.checksum, std::nullopt);
    QVERIFY2(verdict.error.startsWith(named), qPrintable(verdict.error));
}

void TestChecksum::keyReadsBack_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");

    QTest::newRow("none") << ""
                          << "none";
    QTest::newRow("a sum") << "sum8"
                           << "SUM8";
    QTest::newRow("an alias") << "crc-16/ccitt-false"
                              << "CRC-16/IBM-3740";
    // The catalogue's own line for an algorithm gives that algorithm.
    QTest::newRow("parameters of the catalogue")
        << "width=16 poly=0x8005 init=0xffff refin=true refout=true xorout=0x0000 "
           "check=0x4b37 residue=0x0000 name=\"CRC-16/MODBUS\""
        << "CRC-16/MODBUS";
    QTest::newRow("other parameters, any order, commas, no 0x")
        << "poly=1021, width=16, init=1D0F, refin=TRUE, refout=false, xorout=00FF"
        << "width=16 poly=0x1021 init=0x1d0f refin=true refout=false xorout=0x00ff";
    QTest::newRow("odd width") << "width=12 poly=0x80f init=1 refin=false refout=false xorout=0"
                               << "width=12 poly=0x80f init=0x001 refin=false refout=false "
                                  "xorout=0x000";
}

void TestChecksum::keyReadsBack() {
    QFETCH(QString, text);
    QFETCH(QString, key);

    const ChecksumVerdict verdict = parseChecksum(text);
    QVERIFY2(verdict.checksum, qPrintable(verdict.error));
    QCOMPARE(verdict.checksum->key(), key);
    const ChecksumVerdict again = parseChecksum(key);
    QVERIFY(again.checksum);
    QCOMPARE(*again.checksum, *verdict.checksum);
}

void TestChecksum::appendedBeforeTheLineEnding_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("turnedRound");
    QTest::addColumn<QByteArray>("sendBytes");
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray request = hex("01030000000A");
    QTest::newRow("Modbus: low byte first")
        << "CRC-16/MODBUS" << false << request << QByteArray() << hex("01030000000AC5CD");
    QTest::newRow("Modbus turned round")
        << "CRC-16/MODBUS" << true << request << QByteArray() << hex("01030000000ACDC5");
    // 0x31C3 and 0x29B1 for "123456789": the catalogue's order, high byte first.
    QTest::newRow("XMODEM: high byte first")
        << "CRC-16/XMODEM" << false << kCheckInput << QByteArray() << kCheckInput + hex("31C3");
    QTest::newRow("XMODEM turned round")
        << "CRC-16/XMODEM" << true << kCheckInput << QByteArray() << kCheckInput + hex("C331");
    QTest::newRow("CRC-32 before CR LF")
        << "CRC-32/ISO-HDLC" << false << kCheckInput + "\r\n"
        << QByteArray("\r\n") << kCheckInput + hex("CBF43926") + "\r\n";
    QTest::newRow("covers the line endings inside the send")
        << "SUM8" << false << QByteArray("A\rB\r") << QByteArray("\r")
        << QByteArray("A\rB") + hex("90") + "\r";
    QTest::newRow("a send without its ending")
        << "XOR8" << false << QByteArray("AB") << QByteArray("\n") << QByteArray("AB\x03");
    QTest::newRow("CRC-12 in two bytes")
        << "CRC-12/UMTS" << false << kCheckInput << QByteArray() << kCheckInput + hex("0DAF");
    QTest::newRow("an empty send stays empty")
        << "CRC-16/MODBUS" << false << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("no checksum") << "none" << false << request << QByteArray() << request;
}

void TestChecksum::appendedBeforeTheLineEnding() {
    QFETCH(QString, key);
    QFETCH(bool, turnedRound);
    QFETCH(QByteArray, sendBytes);
    QFETCH(QByteArray, ending);
    QFETCH(QByteArray, expected);

    const ChecksumVerdict verdict = parseChecksum(key);
    QVERIFY(verdict.checksum);
    QCOMPARE(withChecksum(sendBytes, ending, *verdict.checksum, turnedRound).toHex(' '),
             expected.toHex(' '));
}

void TestChecksum::frameCheck_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("turnedRound");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("holds");

    QTest::newRow("Modbus request") << "CRC-16/MODBUS" << false << hex("01030000000AC5CD") << true;
    QTest::newRow("Modbus exception") << "CRC-16/MODBUS" << false << hex("018302C0F1") << true;
    QTest::newRow("one bit flipped")
        << "CRC-16/MODBUS" << false << hex("01030000000BC5CD") << false;
    QTest::newRow("CRC bytes swapped")
        << "CRC-16/MODBUS" << false << hex("01030000000ACDC5") << false;
    QTest::newRow("swapped, checked turned round")
        << "CRC-16/MODBUS" << true << hex("01030000000ACDC5") << true;
    QTest::newRow("as long as the checksum") << "CRC-16/MODBUS" << false << hex("FFFF") << false;
    QTest::newRow("shorter than the checksum")
        << "CRC-32/ISO-HDLC" << false << hex("0102") << false;
    QTest::newRow("empty") << "SUM8" << false << QByteArray() << false;
    QTest::newRow("CRC-32 high byte first")
        << "CRC-32/ISO-HDLC" << false << kCheckInput + hex("CBF43926") << true;
    QTest::newRow("LRC") << "LRC" << false << hex("01030000000AF2") << true;
    QTest::newRow("no checksum chosen") << "none" << false << hex("0102") << false;
}

void TestChecksum::frameCheck() {
    QFETCH(QString, key);
    QFETCH(bool, turnedRound);
    QFETCH(QByteArray, frame);
    QFETCH(bool, holds);

    const ChecksumVerdict verdict = parseChecksum(key);
    QVERIFY(verdict.checksum);
    QCOMPARE(frameChecksumHolds(frame, *verdict.checksum, turnedRound), holds);
}

QTEST_GUILESS_MAIN(TestChecksum)
#include "tst_checksum.moc"
