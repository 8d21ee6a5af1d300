// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/format_received_byte.h"

#include <QTest>

// How each received byte is rendered in the three display formats.
class TestFormatReceivedByte : public QObject {
    Q_OBJECT
  private slots:
    void rendersByte_data();
    void rendersByte();
    void textLeadByteTakesItsPartner_data();
    void textLeadByteTakesItsPartner();
    void rendersItemsOneAfterAnother_data();
    void rendersItemsOneAfterAnother();
};

void TestFormatReceivedByte::rendersByte_data() {
    QTest::addColumn<DisplayFormat>("format");
    QTest::addColumn<int>("byte");
    QTest::addColumn<bool>("newLine");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("item");
    QTest::addColumn<bool>("partnerTaken");

    // The telling bytes: the zero byte, line feed, carriage return, 128 (a single byte), and
    // the lead bytes 129 and 255, whose partner here is 0xA2.
    const auto text = DisplayFormat::Text;
    QTest::newRow("text 0 adds nothing") << text << 0 << false << QByteArray() << false << false;
    QTest::newRow("text 10 starts a line") << text << 10 << true << QByteArray() << false << false;
    QTest::newRow("text 13 stays in the line")
        << text << 13 << false << QByteArray("\r") << false << false;
    QTest::newRow("text 128 is a single byte")
        << text << 128 << false << QByteArray("\x80") << false << false;
    QTest::newRow("text 129 takes its partner")
        << text << 129 << false << QByteArray("\x81\xA2") << false << true;
    QTest::newRow("text 255 takes its partner")
        << text << 255 << false << QByteArray("\xFF\xA2") << false << true;
    QTest::newRow("text 65") << text << 65 << false << QByteArray("A") << false << false;

    const QList<int> telling{0, 10, 13, 128, 129, 255, 99, 100};
    for (int byte : telling) {
        QTest::addRow("hex %d", byte)
            << DisplayFormat::Hex << byte << false
            << QByteArray::number(byte, 16).toUpper().rightJustified(2, '0') + "  " << true
            << false;
    }
    const QList<QByteArray> decimal{"000  ", "010  ", "013  ", "128  ",
                                    "129  ", "255  ", "099  ", "100  "};
    for (int i = 0; i < telling.size(); ++i) {
        QTest::addRow("dec %d", telling[i])
            << DisplayFormat::Decimal << telling[i] << false << decimal[i] << true << false;
    }
    const QList<QByteArray> hexSmall{"01", "02", "03", "04", "05", "06", "07", "08",
                                     "09", "0A", "0B", "0C", "0D", "0E", "0F"};
    for (int byte = 1; byte <= 15; ++byte) {
        QTest::addRow("hex small %d", byte)
            << DisplayFormat::Hex << byte << false << hexSmall[byte - 1] + "  " << true << false;
        QTest::addRow("dec small %d", byte)
            << DisplayFormat::Decimal << byte << false
            << (byte < 10 ? "00" : "0") + QByteArray::number(byte) + "  " << true << false;
    }
}

void TestFormatReceivedByte::rendersByte() {
    QFETCH(DisplayFormat, format);
    QFETCH(int, byte);
    QFETCH(bool, newLine);
    QFETCH(QByteArray, text);
    QFETCH(bool, item);
    QFETCH(bool, partnerTaken);

    QCOMPARE(takesPartner(format, uint8_t(byte)), partnerTaken);
    const FormattedByte result = formatReceivedByte(format, uint8_t(byte), 0xA2);
    QCOMPARE(result.newLine, newLine);
    QCOMPARE(result.text().toByteArray(), text);
    QCOMPARE(result.item, item);
}

void TestFormatReceivedByte::textLeadByteTakesItsPartner_data() {
    QTest::addColumn<int>("partner");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("no partner came: the lead byte alone") << 0 << QByteArray("\xB7");
    QTest::newRow("a line feed is a partner like any byte") << 10 << QByteArray("\xB7\n");
    QTest::newRow("GB character") << 0xA2 << QByteArray("\xB7\xA2");
}

void TestFormatReceivedByte::textLeadByteTakesItsPartner() {
    QFETCH(int, partner);
    QFETCH(QByteArray, text);
    const FormattedByte result = formatReceivedByte(DisplayFormat::Text, 0xB7, uint8_t(partner));
    QVERIFY(!result.newLine);
    QVERIFY(!result.item);
    QCOMPARE(result.text().toByteArray(), text);
}

void TestFormatReceivedByte::rendersItemsOneAfterAnother_data() {
    QTest::addColumn<DisplayFormat>("format");
    QTest::addColumn<int>("size");
    QTest::newRow("hex") << DisplayFormat::Hex << 4;
    QTest::newRow("decimal") << DisplayFormat::Decimal << 5;
}

// Every byte's item, as formatReceivedByte renders it, at its place in the run.
void TestFormatReceivedByte::rendersItemsOneAfterAnother() {
    QFETCH(DisplayFormat, format);
    QFETCH(int, size);
    QCOMPARE(itemSize(format), size);
    QByteArray bytes;
    QByteArray expected;
    for (int byte = 255; byte >= 0; --byte) {
        bytes += char(byte);
        expected += formatReceivedByte(format, uint8_t(byte), 0).text().toByteArray();
    }
    QByteArray items(bytes.size() * size, '?');
    renderItems(format, bytes, items.data());
    QCOMPARE(items, expected);
}

QTEST_APPLESS_MAIN(TestFormatReceivedByte)
#include "tst_format_received_byte.moc"
