// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/checksum/frame_checker.h"

#include <QTest>

namespace {

// Chunks written "time:hex" ("+" before the time: the chunk starts a frame after a silence),
// separated by spaces.
QList<ReceivedChunk> chunks(const QString& script) {
    QList<ReceivedChunk> out;
    for (const QString& item : script.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u':');
        const bool starts = parts[0].startsWith(u'+');
        out << ReceivedChunk{QByteArray::fromHex(parts[1].toLatin1()),
                             {parts[0].mid(starts ? 1 : 0).toLongLong(), starts}};
    }
    return out;
}

// Verdicts written "time✓" or "time✗", with the reading after a space when there is one.
QString shown(const FrameChecker::Verdict& verdict) {
    return QString::number(verdict.start) + (verdict.holds ? u'✓' : u'✗') +
           (verdict.reading.isEmpty() ? QString() : u' ' + verdict.reading);
}

} // namespace

class TestFrameChecker : public QObject {
    Q_OBJECT
  private slots:
    void framesChecked_data();
    void framesChecked();
    void tooLongFrameIsBad();
    void countsReset();
    void silenceLookedAtLate();
};

void TestFrameChecker::framesChecked_data() {
    QTest::addColumn<QString>("checksum");
    QTest::addColumn<bool>("modbus");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("verdicts"); // in order, the last after the silence
    QTest::addColumn<int>("good");
    QTest::addColumn<int>("bad");

    const QString modbus = "CRC-16/MODBUS";
    QTest::newRow("a good frame") << modbus << false << "1:01030000000AC5CD" << QStringList{"1✓"}
                                  << 1 << 0;
    QTest::newRow("a bad frame") << modbus << false << "1:01030000000AC5CE" << QStringList{"1✗"}
                                 << 0 << 1;
    QTest::newRow("shorter than its checksum")
        << modbus << false << "1:01" << QStringList{"1✗"} << 0 << 1;
    QTest::newRow("split across reads, CRC split too")
        << modbus << false << "1:0103 2:0000000AC5 3:CD" << QStringList{"1✓"} << 1 << 0;
    QTest::newRow("frames divided by silence")
        << modbus << false << "1:018302C0F1 +10:01030000000AC5CD +20:0103"
        << QStringList{"1✓", "10✓", "20✗"} << 2 << 1;
    QTest::newRow("with the Modbus reading")
        << modbus << true << "5:01030000000AC5CD +9:018302 10:C0F1"
        << QStringList{QString::fromUtf8("5✓ 从站 1 读保持寄存器 起始 0 数量 10"),
                       QString::fromUtf8("9✓ 从站 1 读保持寄存器 异常 02 非法数据地址")}
        << 2 << 0;
    QTest::newRow("SUM8") << "SUM8" << false << "1:0102 +3:010203" << QStringList{"1✗", "3✓"} << 1
                          << 1;
    QTest::newRow("nothing chosen, nothing checked")
        << "none" << false << "1:01030000000AC5CD +2:00" << QStringList() << 0 << 0;
}

void TestFrameChecker::framesChecked() {
    QFETCH(QString, checksum);
    QFETCH(bool, modbus);
    QFETCH(QString, script);
    QFETCH(QStringList, verdicts);
    QFETCH(int, good);
    QFETCH(int, bad);

    FrameChecker checker;
    checker.setChecksum(*parseChecksum(checksum).checksum, false);
    checker.setModbusReading(modbus);
    QStringList seen;
    for (const ReceivedChunk& chunk : chunks(script))
        if (const std::optional<FrameChecker::Verdict> verdict = checker.take(chunk))
            seen << shown(*verdict);
    if (const std::optional<FrameChecker::Verdict> verdict = checker.finish())
        seen << shown(*verdict);
    QCOMPARE(seen, verdicts);
    QCOMPARE(checker.good(), good);
    QCOMPARE(checker.bad(), bad);
    QVERIFY(!checker.frameUnderWay());
    QCOMPARE(checker.finish(), std::nullopt); // a silence with no frame ends nothing
}

void TestFrameChecker::tooLongFrameIsBad() {
    FrameChecker checker;
    checker.setChecksum(Checksum::sum8(), false);
    const QByteArray half(FrameChecker::kMaxFrameBytes / 2 + 1, '\0');
    QCOMPARE(checker.take({half, {1, false}}), std::nullopt);
    QCOMPARE(checker.take({half, {2, false}}), std::nullopt);
    // The sum of zeros is zero: the bytes would hold, but they were not kept.
    QCOMPARE(checker.take({QByteArray(2, '\0'), {9, true}}), (FrameChecker::Verdict{1, false, {}}));
    QCOMPARE(checker.finish(), (FrameChecker::Verdict{9, true, {}}));
}

void TestFrameChecker::countsReset() {
    FrameChecker checker;
    checker.setChecksum(Checksum::xor8(), false);
    QCOMPARE(checker.take({QByteArray::fromHex("0102"), {1, false}}), std::nullopt);
    checker.resetCounts();
    QVERIFY(checker.finish()); // the frame under way is counted after the reset
    QCOMPARE(checker.good(), 0);
    QCOMPARE(checker.bad(), 1);
}

// The window looked for the silence while the frame's rest was still on its way: the frame
// goes on, and its verdict comes again when it ends.
void TestFrameChecker::silenceLookedAtLate() {
    FrameChecker checker;
    checker.setChecksum(*parseChecksum(u"CRC-16/MODBUS").checksum, false);
    QCOMPARE(checker.take({QByteArray::fromHex("010300"), {1, false}}), std::nullopt);
    QCOMPARE(checker.finish(), (FrameChecker::Verdict{1, false, {}}));
    QCOMPARE(checker.bad(), 1);
    QCOMPARE(checker.take({QByteArray::fromHex("00000AC5CD"), {2, false}}), std::nullopt);
    QCOMPARE(checker.bad(), 0);
    QCOMPARE(checker.take({QByteArray::fromHex("01"), {9, true}}),
             (FrameChecker::Verdict{1, true, {}}));
    QCOMPARE(checker.good(), 1);
    QCOMPARE(checker.bad(), 0);
}

QTEST_GUILESS_MAIN(TestFrameChecker)
#include "tst_frame_checker.moc"
