#include "core/receive/line_limits.h"
#include "core/receive/receive_decoder.h"
#include "core/receive/receive_lines.h"

#include <QTest>

namespace {

// Every unit one pixel wide: a displayed line holds this many units.
constexpr int kColumns = 80;

ReceiveLines makeLines() {
    return ReceiveLines(UnitWidths([](char16_t) { return 64; }), kColumns * 64);
}

QList<QByteArray> lineBytes(const ReceiveLines& lines) {
    QList<QByteArray> result;
    for (int i = 0; i < lines.count(); ++i) {
        result << QByteArray::fromStdString(lines.line(i).bytes);
    }
    return result;
}

int loneLeads(const ReceiveLines& lines) {
    int count = 0;
    for (int i = 0; i < lines.count(); ++i) {
        count += int(lines.line(i).loneLeads.size());
    }
    return count;
}

int items(const ReceiveLines& lines) {
    int count = 0;
    for (int i = 0; i < lines.count(); ++i) {
        count += int(lines.line(i).items.size());
    }
    return count;
}

QList<QByteArray> repeated(const QByteArray& line, int count) {
    return QList<QByteArray>(count, line);
}

} // namespace

// Received bytes fed in chunks, as the pump reads them, shown by the display format.
class TestReceiveDecoder : public QObject {
    Q_OBJECT
  private slots:
    void showsChunks_data();
    void showsChunks();
    void leadAtTheEndWaitsForItsPartner();
    void droppedLeadIsNeverShown();
    void formatSwitchBetweenChunksContinuesTheLine();
    void waitingLeadPairsAsTextAfterAFormatSwitch();
    void limitsApplyWithoutBytes_data();
    void limitsApplyWithoutBytes();
};

void TestReceiveDecoder::showsChunks_data() {
    QTest::addColumn<DisplayFormat>("format");
    QTest::addColumn<bool>("autoClear");
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<int>("loneLeads");
    QTest::addColumn<int>("items");

    const auto text = DisplayFormat::Text;
    const auto hex = DisplayFormat::Hex;
    QTest::newRow("line feeds make lines")
        << text << false << QList<QByteArray>{"AB\nC"} << QList<QByteArray>{"AB", "C"} << 0 << 0;
    QTest::newRow("carriage return stays in the line")
        << text << false << QList<QByteArray>{"A\r\nB"} << QList<QByteArray>{"A\r", "B"} << 0 << 0;
    QTest::newRow("line feed on an empty area")
        << text << false << QList<QByteArray>{"\n"} << QList<QByteArray>{""} << 0 << 0;
    QTest::newRow("zero byte adds nothing")
        << text << false << QList<QByteArray>{{"A\0B", 3}} << QList<QByteArray>{"AB"} << 0 << 0;
    QTest::newRow("128 is a single byte") << text << false << QList<QByteArray>{"\x80\x41"}
                                          << QList<QByteArray>{"\x80\x41"} << 0 << 0;
    QTest::newRow("pair in one chunk") << text << false << QList<QByteArray>{"\xB7\xA2"}
                                       << QList<QByteArray>{"\xB7\xA2"} << 0 << 0;
    QTest::newRow("pair split across chunks")
        << text << false << QList<QByteArray>{"A\xB7", "\xA2\x42"}
        << QList<QByteArray>{"A\xB7\xA2\x42"} << 0 << 0;
    QTest::newRow("pairs in chunks of one byte")
        << text << false << QList<QByteArray>{"\xB7", "\xA2", "\xCA", "\xFD"}
        << QList<QByteArray>{"\xB7\xA2\xCA\xFD"} << 0 << 0;
    QTest::newRow("empty chunk keeps the lead waiting")
        << text << false << QList<QByteArray>{"\xB7", "", "\xA2"} << QList<QByteArray>{"\xB7\xA2"}
        << 0 << 0;
    QTest::newRow("line feed as partner across chunks stays in the line")
        << text << false << QList<QByteArray>{"\xB7", "\nA"} << QList<QByteArray>{"\xB7\nA"} << 0
        << 0;
    QTest::newRow("zero partner leaves the lead alone")
        << text << false << QList<QByteArray>{{"\xB7\0A", 3}} << QList<QByteArray>{"\xB7\x41"} << 1
        << 0;
    QTest::newRow("zero partner across chunks")
        << text << false << QList<QByteArray>{"\xB7", {"\0A", 2}} << QList<QByteArray>{"\xB7\x41"}
        << 1 << 0;
    QTest::newRow("hex items, lead bytes included")
        << hex << false << QList<QByteArray>{"C\n", "\xB7", "\xA2"}
        << QList<QByteArray>{"43  0A  B7  A2  "} << 0 << 4;
    QTest::newRow("decimal items")
        << DisplayFormat::Decimal << false << QList<QByteArray>{"\x0A\xFF"}
        << QList<QByteArray>{"010  255  "} << 0 << 2;

    // The limits after every byte inside one chunk: checked only after the chunk, they would
    // leave different lines.
    QTest::newRow("62 lines stay")
        << text << true << QList<QByteArray>{QByteArray(62, '\n')} << repeated("", 62) << 0 << 0;
    QTest::newRow("the 63rd line empties the area and the next byte starts afresh")
        << text << true << QList<QByteArray>{QByteArray(63, '\n') + "A\nB"}
        << QList<QByteArray>{"A", "B"} << 0 << 0;
    QTest::newRow("without auto-clear the lines stay")
        << text << false << QList<QByteArray>{QByteArray(100, '\n')} << repeated("", 100) << 0 << 0;
    QTest::newRow("the hard limit leaves the message and the next byte joins it")
        << text << false << QList<QByteArray>{QByteArray(kMaxLines + 1, '\n') + "X"}
        << QList<QByteArray>{hardLimitMessage() + "X"} << 0 << 0;
    // 20 items fill a displayed line: the 1241st item wraps onto the 63rd line.
    QTest::newRow("hex: 62 full lines stay")
        << hex << true << QList<QByteArray>{QByteArray(1240, 'Z')}
        << repeated(QByteArray("5A  ").repeated(20), 62) << 0 << 1240;
    QTest::newRow("hex: the item that wraps onto the 63rd line empties the area")
        << hex << true << QList<QByteArray>{QByteArray(1241, 'Z')} << QList<QByteArray>{} << 0 << 0;
    QTest::newRow("hex: the next item starts afresh")
        << hex << true << QList<QByteArray>{QByteArray(1242, 'Z')} << QList<QByteArray>{"5A  "} << 0
        << 1;
}

void TestReceiveDecoder::showsChunks() {
    QFETCH(DisplayFormat, format);
    QFETCH(bool, autoClear);
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(int, loneLeads);
    QFETCH(int, items);

    ReceiveLines shown = makeLines();
    ReceiveDecoder decoder;
    decoder.setFormat(format);
    decoder.setAutoClear(autoClear);
    for (const QByteArray& chunk : chunks) {
        decoder.feed(shown, chunk);
    }
    QVERIFY(!decoder.waitsForPartner());
    QCOMPARE(lineBytes(shown), lines);
    QCOMPARE(::loneLeads(shown), loneLeads);
    QCOMPARE(::items(shown), items);
}

void TestReceiveDecoder::leadAtTheEndWaitsForItsPartner() {
    ReceiveLines shown = makeLines();
    ReceiveDecoder decoder;
    decoder.feed(shown, "A\xB7");
    QVERIFY(decoder.waitsForPartner());
    QCOMPARE(lineBytes(shown), QList<QByteArray>{"A"});

    decoder.showLeadAlone(shown);
    QVERIFY(!decoder.waitsForPartner());
    QCOMPARE(lineBytes(shown), QList<QByteArray>{"A\xB7"});
    QCOMPARE(loneLeads(shown), 1);

    // The lead byte stays alone: the next byte is no partner of it.
    decoder.feed(shown, "\xA2\x42");
    QCOMPARE(lineBytes(shown), QList<QByteArray>{"A\xB7\xA2\x42"});
    QCOMPARE(loneLeads(shown), 1);
    QCOMPARE(shown.line(0).units, 3);
}

void TestReceiveDecoder::droppedLeadIsNeverShown() {
    ReceiveLines shown = makeLines();
    ReceiveDecoder decoder;
    decoder.feed(shown, "A\xB7");
    decoder.dropLead();
    QVERIFY(!decoder.waitsForPartner());
    decoder.feed(shown, "B");
    QCOMPARE(lineBytes(shown), QList<QByteArray>{"AB"});
}

void TestReceiveDecoder::formatSwitchBetweenChunksContinuesTheLine() {
    ReceiveLines shown = makeLines();
    ReceiveDecoder decoder;
    decoder.feed(shown, "AB");
    decoder.setFormat(DisplayFormat::Hex);
    decoder.feed(shown, "C\n");
    decoder.setFormat(DisplayFormat::Decimal);
    decoder.feed(shown, "\x0A");
    decoder.setFormat(DisplayFormat::Text);
    decoder.feed(shown, "D");
    QCOMPARE(lineBytes(shown), QList<QByteArray>{"AB43  0A  010  D"});
    QCOMPARE(items(shown), 3);
}

void TestReceiveDecoder::waitingLeadPairsAsTextAfterAFormatSwitch() {
    ReceiveLines shown = makeLines();
    ReceiveDecoder decoder;
    decoder.feed(shown, "\xB7");
    decoder.setFormat(DisplayFormat::Hex);
    decoder.feed(shown, "\xA2\x43");
    QCOMPARE(lineBytes(shown), QList<QByteArray>{"\xB7\xA2"
                                                 "43  "});
    QCOMPARE(items(shown), 1);
}

void TestReceiveDecoder::limitsApplyWithoutBytes_data() {
    QTest::addColumn<bool>("autoClear");
    QTest::addColumn<int>("lineFeeds");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("auto-clear empties 70 lines") << true << 70 << QList<QByteArray>{};
    QTest::newRow("without auto-clear 70 lines stay") << false << 70 << repeated("", 70);
    QTest::newRow("the hard limit applies without auto-clear")
        << false << kMaxLines + 1 << QList<QByteArray>{hardLimitMessage()};
}

void TestReceiveDecoder::limitsApplyWithoutBytes() {
    QFETCH(bool, autoClear);
    QFETCH(int, lineFeeds);
    QFETCH(QList<QByteArray>, lines);
    ReceiveLines shown = makeLines();
    for (int i = 0; i < lineFeeds; ++i) {
        shown.addLine();
    }
    ReceiveDecoder decoder;
    decoder.setAutoClear(autoClear);
    decoder.applyLimits(shown);
    QCOMPARE(lineBytes(shown), lines);
}

QTEST_APPLESS_MAIN(TestReceiveDecoder)
#include "tst_receive_decoder.moc"
