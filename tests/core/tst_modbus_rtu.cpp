// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/checksum/modbus_rtu.h"
#include "core/line_settings.h"

#include <QTest>

// Real frames with their CRC-16/MODBUS: requests, responses and exceptions.
class TestModbusRtu : public QObject {
    Q_OBJECT
  private slots:
    void reading_data();
    void reading();
    void silence_data();
    void silence();
};

void TestModbusRtu::reading_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("reading");

    const auto row = [](const char* name, const char* frame, const char* reading) {
        QTest::newRow(name) << QByteArray::fromHex(frame) << QString::fromUtf8(reading);
    };
    row("read holding registers", "01 03 00 00 00 0A C5 CD", "从站 1 读保持寄存器 起始 0 数量 10");
    row("its response", "01 03 04 00 01 00 02 2A 32", "从站 1 读保持寄存器 应答 4 字节: 1, 2");
    row("read input registers response", "01 04 02 FF FF B8 80",
        "从站 1 读输入寄存器 应答 2 字节: 65535");
    row("read coils", "11 01 00 13 00 25 0E 84", "从站 17 读线圈 起始 19 数量 37");
    row("its response, first coil first", "11 01 05 CD 6B B2 0E 1B 45 E6",
        "从站 17 读线圈 应答 5 字节: 10110011 11010110 01001101 01110000 11011000");
    row("write single coil", "11 05 00 AC FF 00 4E 8B", "从站 17 写单个线圈 地址 172 值 ON");
    row("write single register", "01 06 00 01 00 03 98 0B", "从站 1 写单个寄存器 地址 1 值 3");
    row("write multiple registers", "01 10 00 01 00 02 04 00 0A 01 02 92 30",
        "从站 1 写多个寄存器 起始 1 数量 2 值 10, 258");
    row("its response", "01 10 00 01 00 02 10 08", "从站 1 写多个寄存器 起始 1 数量 2");
    row("exception: illegal data address", "01 83 02 C0 F1",
        "从站 1 读保持寄存器 异常 02 非法数据地址");
    row("a function without details", "01 2B 0E 01 00 70 77", "从站 1 读设备标识");
    row("an unknown function", "0A 41 02 03 04 05 0E 0A", "从站 10 功能 41");
    row("address, function and CRC only", "01 03 C0 F1", "从站 1 读保持寄存器");
    row("too short", "01 03 C0", "");
    row("empty", "", "");
}

void TestModbusRtu::reading() {
    QFETCH(QByteArray, frame);
    QFETCH(QString, reading);

    QCOMPARE(modbusReading(frame), reading);
}

void TestModbusRtu::silence_data() {
    QTest::addColumn<int>("baudRate");
    QTest::addColumn<int>("parity"); // 0 none, 1 even
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<int>("ms");

    // 3.5 characters of 11 bits at 9600 baud: 4.01 ms.
    QTest::newRow("9600 8E1") << 9600 << 1 << 1 << 5;
    QTest::newRow("9600 8N2") << 9600 << 0 << 2 << 5;
    // 10 bits: 3.65 ms.
    QTest::newRow("9600 8N1") << 9600 << 0 << 1 << 4;
    QTest::newRow("1200 8E1") << 1200 << 1 << 1 << 33;
    QTest::newRow("19200 8E1") << 19200 << 1 << 1 << 3;
    QTest::newRow("38400: 1.75 ms") << 38400 << 1 << 1 << 2;
    QTest::newRow("115200: 1.75 ms") << 115200 << 0 << 1 << 2;
}

void TestModbusRtu::silence() {
    QFETCH(int, baudRate);
    QFETCH(int, parity);
    QFETCH(int, stopBits);
    QFETCH(int, ms);

    LineSettings settings;
    settings.baudRate = baudRate;
    settings.parity = parity == 0 ? Parity::None : Parity::Even;
    settings.stopBits = stopBits;
    QCOMPARE(modbusSilenceMs(settings), ms);
}

QTEST_GUILESS_MAIN(TestModbusRtu)
#include "tst_modbus_rtu.moc"
