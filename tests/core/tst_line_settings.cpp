// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/line_settings.h"

#include <QTest>

Q_DECLARE_METATYPE(Parity)

class TestLineSettings : public QObject {
    Q_OBJECT

  private slots:
    void acceptsSettings_data();
    void acceptsSettings();
    void acceptsEveryListedBaudRate_data();
    void acceptsEveryListedBaudRate();
    void refusesSettings_data();
    void refusesSettings();
    void formatsTheBoxesTexts_data();
    void formatsTheBoxesTexts();
    void boxesOfferTheirItems();
};

void TestLineSettings::acceptsSettings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("baud");
    QTest::addColumn<Parity>("parity");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("stopBits");

    QTest::newRow("start-up settings") << "9600,N,8,1" << 9600 << Parity::None << 8 << 1;
    QTest::newRow("odd parity") << "9600,O,8,1" << 9600 << Parity::Odd << 8 << 1;
    QTest::newRow("even parity") << "9600,E,8,1" << 9600 << Parity::Even << 8 << 1;
    QTest::newRow("space parity") << "9600,S,8,1" << 9600 << Parity::Space << 8 << 1;
    QTest::newRow("mark parity") << "9600,M,8,1" << 9600 << Parity::Mark << 8 << 1;
    QTest::newRow("lower-case parity") << "9600,e,8,1" << 9600 << Parity::Even << 8 << 1;
    QTest::newRow("5 data bits") << "110,N,5,1" << 110 << Parity::None << 5 << 1;
    QTest::newRow("6 data bits") << "300,N,6,1" << 300 << Parity::None << 6 << 1;
    QTest::newRow("7 data bits, even") << "4800,E,7,1" << 4800 << Parity::Even << 7 << 1;
    QTest::newRow("2 stop bits") << "115200,N,8,2" << 115200 << Parity::None << 8 << 2;
    QTest::newRow("rate beyond the list") << "921600,N,8,1" << 921600 << Parity::None << 8 << 1;
    QTest::newRow("lowest rate") << "50,N,8,1" << 50 << Parity::None << 8 << 1;
    QTest::newRow("highest rate") << "4000000,O,8,2" << 4000000 << Parity::Odd << 8 << 2;
}

void TestLineSettings::acceptsSettings() {
    QFETCH(QString, text);
    QFETCH(int, baud);
    QFETCH(Parity, parity);
    QFETCH(int, dataBits);
    QFETCH(int, stopBits);

    const LineSettingsResult result = parseLineSettings(text);
    QVERIFY2(result.accepted(), qPrintable(result.error));
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.settings->baudRate, baud);
    QCOMPARE(result.settings->parity, parity);
    QCOMPARE(result.settings->dataBits, dataBits);
    QCOMPARE(result.settings->stopBits, stopBits);

    // The boxes' texts for the settings give the same settings back.
    const QStringList boxes = settingsBoxTexts(*result.settings);
    QCOMPARE(parseLineSettings(formatSettingsText(boxes[0], boxes[1], boxes[2], boxes[3])).settings,
             result.settings);
}

void TestLineSettings::acceptsEveryListedBaudRate_data() {
    QTest::addColumn<int>("baud");
    for (int baud :
         {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200})
        QTest::addRow("%d", baud) << baud;
}

void TestLineSettings::acceptsEveryListedBaudRate() {
    QFETCH(int, baud);
    const LineSettingsResult result = parseLineSettings(QStringLiteral("%1,N,8,1").arg(baud));
    QVERIFY2(result.accepted(), qPrintable(result.error));
    QCOMPARE(result.settings->baudRate, baud);
}

void TestLineSettings::refusesSettings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason"); // a part of the message that names the fault

    QTest::newRow("empty text") << ""
                                << "应有四项";
    QTest::newRow("three fields") << "9600,N,8"
                                  << "应有四项";
    QTest::newRow("five fields") << "9600,N,8,1,0"
                                 << "应有四项";
    QTest::newRow("empty baud") << ",N,8,1"
                                << "缺少波特率";
    QTest::newRow("empty parity") << "9600,,8,1"
                                  << "缺少校验位";
    QTest::newRow("empty data bits") << "9600,N,,1"
                                     << "缺少数据位";
    QTest::newRow("empty stop bits") << "9600,N,8,"
                                     << "缺少停止位";
    QTest::newRow("all fields empty") << ",,,"
                                      << "缺少波特率";
    QTest::newRow("letters for baud") << "fast,N,8,1"
                                      << "波特率 \"fast\"";
    QTest::newRow("zero baud") << "0,N,8,1"
                               << "波特率 \"0\"";
    QTest::newRow("negative baud") << "-9600,N,8,1"
                                   << "波特率 \"-9600\"";
    QTest::newRow("fractional baud") << "9600.5,N,8,1"
                                     << "波特率 \"9600.5\"";
    QTest::newRow("rate below 50") << "49,N,8,1"
                                   << "波特率 \"49\" 不是 50 至 4000000 之间的整数";
    QTest::newRow("rate above 4,000,000") << "4000001,N,8,1"
                                          << "波特率 \"4000001\"";
    QTest::newRow("baud beyond 32 bits") << "4294967296,N,8,1"
                                         << "波特率 \"4294967296\"";
    QTest::newRow("space before baud") << " 9600,N,8,1"
                                       << "波特率 \" 9600\"";
    QTest::newRow("unknown parity letter") << "9600,X,8,1"
                                           << "校验位 \"X\"";
    QTest::newRow("parity word") << "9600,NONE,8,1"
                                 << "校验位 \"NONE\"";
    QTest::newRow("4 data bits") << "9600,N,4,1"
                                 << "数据位 \"4\"";
    QTest::newRow("9 data bits") << "9600,N,9,1"
                                 << "数据位 \"9\"";
    QTest::newRow("data bits not a number") << "9600,N,eight,1"
                                            << "数据位 \"eight\"";
    QTest::newRow("0 stop bits") << "9600,N,8,0"
                                 << "停止位 \"0\"";
    QTest::newRow("1.5 stop bits") << "9600,N,8,1.5"
                                   << "停止位 \"1.5\"";
    QTest::newRow("3 stop bits") << "9600,N,8,3"
                                 << "停止位 \"3\"";
}

void TestLineSettings::refusesSettings() {
    QFETCH(QString, text);
    QFETCH(QString, reason);

    const LineSettingsResult result = parseLineSettings(text);
    QVERIFY(!result.accepted());
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
}

// The settings text of the four boxes' texts: the parity gives its first letter, an empty text
// leaves its place empty for the parse to refuse.
void TestLineSettings::formatsTheBoxesTexts_data() {
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("parity");
    QTest::addColumn<QString>("dataBits");
    QTest::addColumn<QString>("stopBits");
    QTest::addColumn<QString>("expected");
    QTest::newRow("defaults") << "9600"
                              << "NONE"
                              << "8"
                              << "1"
                              << "9600,N,8,1";
    QTest::newRow("odd") << "9600"
                         << "ODD"
                         << "8"
                         << "1"
                         << "9600,O,8,1";
    QTest::newRow("even") << "9600"
                          << "EVEN"
                          << "8"
                          << "1"
                          << "9600,E,8,1";
    QTest::newRow("space") << "9600"
                           << "SPACE"
                           << "8"
                           << "1"
                           << "9600,S,8,1";
    QTest::newRow("mark") << "115200"
                          << "MARK"
                          << "7"
                          << "2"
                          << "115200,M,7,2";
    QTest::newRow("empty baud") << ""
                                << "NONE"
                                << "8"
                                << "1"
                                << ",N,8,1";
    QTest::newRow("empty parity") << "9600"
                                  << ""
                                  << "8"
                                  << "1"
                                  << "9600,,8,1";
    QTest::newRow("empty data and stop") << "9600"
                                         << "NONE"
                                         << ""
                                         << ""
                                         << "9600,N,,";
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << ""
                               << ",,,";
}

void TestLineSettings::formatsTheBoxesTexts() {
    QFETCH(QString, baud);
    QFETCH(QString, parity);
    QFETCH(QString, dataBits);
    QFETCH(QString, stopBits);
    QFETCH(QString, expected);
    QCOMPARE(formatSettingsText(baud, parity, dataBits, stopBits), expected);
}

// Every combination the boxes offer is a settings text the parse accepts.
void TestLineSettings::boxesOfferTheirItems() {
    QCOMPARE(baudRateItems().size(), 13);
    QCOMPARE(parityItems(), QStringList({"NONE", "ODD", "EVEN", "SPACE", "MARK"}));
    QCOMPARE(dataBitsItems(), QStringList({"5", "6", "7", "8"}));
    QCOMPARE(stopBitsItems(), QStringList({"1", "2"}));
    for (const QString& baud : baudRateItems())
        for (const QString& parity : parityItems())
            for (const QString& dataBits : dataBitsItems())
                for (const QString& stopBits : stopBitsItems())
                    QVERIFY(parseLineSettings(formatSettingsText(baud, parity, dataBits, stopBits))
                                .accepted());
}

QTEST_APPLESS_MAIN(TestLineSettings)
#include "tst_line_settings.moc"
