// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/modem_block.h"
#include "core/transfer/transfer_options.h"
#include "core/transfer/ymodem_header.h"

#include <QTest>

// Builds modem blocks, reads them back and damages them, so that sender and receiver agree on one
// layout: start byte, number, complement, padded data, check. File headers are tested alone and
// then inside such a block, since padding must not change what is read. The remaining tests cover
// the file name kept from a received header and the mapping between protocols and their names.
// Every test builds its own data and needs no port or file.
class TestModemBlock : public QObject {
    Q_OBJECT
  private slots:
    void blockLayout_data();
    void blockLayout();
    void crcIsCrc16Xmodem();
    void damagedBlocksAreRefused_data();
    void damagedBlocksAreRefused();
    void headerRoundTrip_data();
    void headerRoundTrip();
    void headerReadsWhatSendersWrite_data();
    void headerReadsWhatSendersWrite();
    void receivedNamesStayInTheFolder_data();
    void receivedNamesStayInTheFolder();
    void protocolNames();
};

void TestModemBlock::blockLayout_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("crc");
    // 3 bytes of data are padded to 128, which makes a block of 3 + 128 + 1 = 132 bytes; with a
    // CRC it would be 133.
    QTest::newRow("128, sum") << 1 << QByteArray("abc") << 128 << false;
    QTest::newRow("128, crc") << 2 << QByteArray(128, 'x') << 128 << true;
    // Number 255 has the complement 0. The data is all zero bytes, so the 24 padding bytes after
    // it can be told from it.
    QTest::newRow("1024, crc, short") << 255 << QByteArray(1000, '\0') << 1024 << true;
    QTest::newRow("block 0, empty") << 0 << QByteArray() << 128 << true;
}

void TestModemBlock::blockLayout() {
    QFETCH(int, number);
    QFETCH(QByteArray, data);
    QFETCH(int, size);
    QFETCH(bool, crc);
    const QByteArray block = modemBlock(quint8(number), data, size, crc);
    // The first byte and the kind of check are enough to know the full length, so a receiver can
    // tell how many bytes to wait for.
    QCOMPARE(block.size(), modemBlockLength(block.front(), crc));
    QCOMPARE(block.size(), 3 + size + (crc ? 2 : 1));
    QCOMPARE(block.front(), size == 1024 ? ModemByte::Stx : ModemByte::Soh);
    QCOMPARE(quint8(block[1]), quint8(number));
    QCOMPARE(quint8(block[2]), quint8(255 - number));
    QCOMPARE(block.mid(3, data.size()), data);
    // For data that fills the block both sides are empty, so the same line covers blocks without
    // padding.
    QCOMPARE(block.mid(3 + data.size(), size - data.size()),
             QByteArray(size - data.size(), ModemByte::Pad));
    const std::optional<ModemBlock> checked = checkModemBlock(block, crc);
    QVERIFY(checked);
    QCOMPARE(checked->number, quint8(number));
    // The padding is still in the data handed back. The block itself does not say where the real
    // data ends.
    QCOMPARE(checked->data, block.mid(3, size));
    // Read with the other check, the block does not even have the right length.
    QVERIFY(!checkModemBlock(block, !crc));
}

void TestModemBlock::crcIsCrc16Xmodem() {
    // CRC-16/XMODEM of the 128 bytes "123456789" padded with 0x1A, high byte first, and the
    // sum modulo 256 of the same bytes.
    QByteArray data("123456789");
    data += QByteArray(128 - 9, ModemByte::Pad);
    quint16 crc = 0;
    for (char c : data) {
        // The cast to quint8 comes first because char may be signed, and a byte above 0x7F would
        // otherwise spread its sign into the high bits.
        crc ^= quint16(quint8(c)) << 8;
        // Works bit by bit from the top with polynomial 0x1021 and a start value of 0. The cast
        // back to 16 bits drops the bit that was shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x8000 ? quint16(crc << 1 ^ 0x1021) : quint16(crc << 1);
    }
    quint8 sum = 0;
    for (char c : data)
        sum = quint8(sum + quint8(c));
    // The block number 7 has no part in the expected values: the check covers the data and its
    // padding, not the three bytes in front.
    const QByteArray withCrc = modemBlock(7, "123456789", 128, true);
    // The check begins at offset 3 + 128 = 131, with the high byte of the CRC first.
    QCOMPARE(quint8(withCrc[131]), quint8(crc >> 8));
    QCOMPARE(quint8(withCrc[132]), quint8(crc & 0xff));
    QCOMPARE(quint8(modemBlock(7, "123456789", 128, false)[131]), sum);
}

void TestModemBlock::damagedBlocksAreRefused_data() {
    QTest::addColumn<bool>("crc");
    QTest::addColumn<int>("at");
    QTest::addColumn<char>("xorWith");
    for (bool crc : {false, true}) {
        const char* check = crc ? "crc" : "sum";
        // Offset 2 holds the complement of number 9, which is 246. With one bit flipped it is 247
        // and no longer fits the number.
        QTest::addRow("%s: complement", check) << crc << 2 << char(0x01);
        QTest::addRow("%s: number", check) << crc << 1 << char(0x40);
        QTest::addRow("%s: first data byte", check) << crc << 3 << char(0x80);
        // Offset 130 is 3 + 127, the last data byte. It is padding here, so this row shows that
        // the check covers padding too.
        QTest::addRow("%s: last data byte", check) << crc << 130 << char(0x02);
        // Offset 131 is the whole check in sum mode but only the high byte of the CRC in the
        // other.
        QTest::addRow("%s: check byte", check) << crc << 131 << char(0x10);
    }
}

void TestModemBlock::damagedBlocksAreRefused() {
    QFETCH(bool, crc);
    QFETCH(int, at);
    QFETCH(char, xorWith);
    QByteArray block = modemBlock(9, "payload", 128, crc);
    // The intact block must pass first; otherwise the refusal after the change would prove
    // nothing.
    QVERIFY(checkModemBlock(block, crc));
    block[at] = char(block[at] ^ xorWith);
    QVERIFY(!checkModemBlock(block, crc));
    QVERIFY(!checkModemBlock(block.chopped(1), crc));
}

void TestModemBlock::headerRoundTrip_data() {
    QTest::addColumn<QString>("name");
    // The optional keeps "no size given" apart from a size of 0, which is a valid empty file.
    QTest::addColumn<std::optional<qint64>>("size");
    QTest::addColumn<std::optional<qint64>>("mtime");
    QTest::newRow("name, size, time")
        << "u-boot.bin" << std::optional<qint64>(123456) << std::optional<qint64>(1700000000);
    QTest::newRow("name and size") << "a" << std::optional<qint64>(0) << std::optional<qint64>();
    // The name goes through the header as bytes, so one outside ASCII shows that both directions
    // use the same encoding.
    QTest::newRow("name only") << QString::fromUtf8("固件.img") << std::optional<qint64>()
                               << std::optional<qint64>();
    // A header without a name is not an error; it tells the receiver that no more files follow.
    QTest::newRow("end of batch") << "" << std::optional<qint64>() << std::optional<qint64>();
}

void TestModemBlock::headerRoundTrip() {
    QFETCH(QString, name);
    QFETCH(std::optional<qint64>, size);
    QFETCH(std::optional<qint64>, mtime);
    const YmodemHeader header{name, size, mtime};
    QCOMPARE(parseYmodemHeader(ymodemHeaderData(header)), header);
    // Read from a whole block's data, padding and all.
    const QByteArray block = modemBlock(0, ymodemHeaderData(header), 128, true, '\0');
    // The block above is padded with zero bytes instead of the usual padding byte, so what follows
    // the header's fields reads as nothing more.
    const std::optional<ModemBlock> checked = checkModemBlock(block, true);
    QVERIFY(checked);
    QCOMPARE(parseYmodemHeader(checked->data), header);
    QCOMPARE(header.endsBatch(), name.isEmpty());
}

void TestModemBlock::headerReadsWhatSendersWrite_data() {
    // Rows with zero bytes inside give their length, since QByteArray would otherwise stop at the
    // first one.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<qint64>>("size");
    QTest::addColumn<std::optional<qint64>>("mtime");
    // Size, time in octal, mode and serial number, as batch senders write them.
    QTest::newRow("with mode and serial")
        << QByteArray("f.bin\0"
                      "1025 14523456701 100644 0 1 1025\0",
                      40)
        << "f.bin" << std::optional<qint64>(1025) << std::optional<qint64>(014523456701);
    // A size that cannot be read is left out, and the name still counts.
    QTest::newRow("size not a number")
        << QByteArray("f\0xyz\0", 6) << "f" << std::optional<qint64>() << std::optional<qint64>();
    // The literal is split after \0 because "\05" would be read as one octal escape. The digits 99
    // are not octal, so the time is dropped while the size of 5 stays.
    QTest::newRow("time not octal") << QByteArray("f\0"
                                                  "5 99\0",
                                                  7)
                                    << "f" << std::optional<qint64>(5) << std::optional<qint64>();
    // Without a zero byte the name runs to the end of the data.
    QTest::newRow("no terminator")
        << QByteArray("name") << "name" << std::optional<qint64>() << std::optional<qint64>();
}

void TestModemBlock::headerReadsWhatSendersWrite() {
    QFETCH(QByteArray, data);
    QFETCH(QString, name);
    QFETCH(std::optional<qint64>, size);
    QFETCH(std::optional<qint64>, mtime);
    const YmodemHeader header = parseYmodemHeader(data);
    QCOMPARE(header.name, name);
    QCOMPARE(header.size, size);
    QCOMPARE(header.mtime, mtime);
}

void TestModemBlock::receivedNamesStayInTheFolder_data() {
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("kept");
    QTest::newRow("plain") << "image.bin"
                           << "image.bin";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "passwd";
    // Every step upwards is removed, but the leading dot of the file name itself is kept.
    QTest::newRow("climbs") << "../../.bashrc"
                            << ".bashrc";
    // A backslash separates folders as well, whatever system the receiver runs on.
    QTest::newRow("windows path") << "C:\\boot\\fw.hex"
                                  << "fw.hex";
    // The last part is "..", which names a folder, so the result is empty and the caller has to
    // deal with having no name.
    QTest::newRow("dot dot") << "a/.."
                             << "";
    QTest::newRow("trailing slash") << "dir/"
                                    << "";
}

void TestModemBlock::receivedNamesStayInTheFolder() {
    QFETCH(QString, sent);
    QFETCH(QString, kept);
    QCOMPARE(safeReceivedName(sent), kept);
}

void TestModemBlock::protocolNames() {
    // The protocols are listed by hand, so a new one is tested only once it is added here.
    for (TransferProtocol p :
         {TransferProtocol::Raw, TransferProtocol::Xmodem, TransferProtocol::Xmodem1k,
          TransferProtocol::Ymodem, TransferProtocol::Zmodem, TransferProtocol::Kermit})
        QCOMPARE(transferProtocolFromName(transferProtocolName(p)), p);
    // Pins the spelling itself, which the loop above cannot do: it would pass with any set of
    // distinct names.
    QCOMPARE(transferProtocolFromName(u"XMODEM-1K"), TransferProtocol::Xmodem1k);
    // An unknown name gives an empty optional instead of falling back to some protocol.
    QCOMPARE(transferProtocolFromName(u"xmodem1k"), std::nullopt);
    QVERIFY(isModemProtocol(TransferProtocol::Ymodem));
    QVERIFY(!isModemProtocol(TransferProtocol::Zmodem));
}

QTEST_GUILESS_MAIN(TestModemBlock)
#include "tst_modem_block.moc"
