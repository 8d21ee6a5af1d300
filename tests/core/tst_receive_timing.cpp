// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/chunk_timing.h"
#include "core/receive/receive_decoder.h"
#include "core/receive/receive_lines.h"
#include "core/receive/timestamp.h"

#include <QDateTime>
#include <QTest>

namespace {

UnitWidths columns() {
    return UnitWidths([](char16_t character) { return character < 0x80 ? 1 : 2; });
}

qint64 at(int hours, int minutes, int seconds, int ms) {
    return QDateTime(QDate(2026, 12, 14), QTime(hours, minutes, seconds, ms)).toMSecsSinceEpoch();
}

QByteArray prefix(qint64 time) {
    return timestampPrefix(time);
}

// Feeds chunks through the decoder, each with its arrival time.
struct Feed {
    ReceiveLines lines{columns(), 10};
    ReceiveDecoder decoder;

    void chunk(qint64 time, const QByteArray& bytes, bool startsFrame = false) {
        lines.setArrivalTime(time);
        if (startsFrame)
            decoder.startFrame(lines);
        decoder.feed(lines, bytes);
    }
};

} // namespace

// When bytes arrived: the time of each line, the silences that divide frames.
class TestReceiveTiming : public QObject {
    Q_OBJECT
  private slots:
    void prefixIsLocalTimeToTheMillisecond_data();
    void prefixIsLocalTimeToTheMillisecond();
    void silenceStartsAFrame_data();
    void silenceStartsAFrame();
    void eachLineKeepsTheTimeOfItsFirstByte();
    void wrappedLineHasOneTimeThroughRewrapping();
    void framesStartLinesOnlyInTheItemDisplays_data();
    void framesStartLinesOnlyInTheItemDisplays();
};

void TestReceiveTiming::prefixIsLocalTimeToTheMillisecond_data() {
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("leading zeros") << at(9, 5, 7, 42) << QByteArray("[09:05:07.042] ");
    QTest::newRow("midnight") << at(0, 0, 0, 0) << QByteArray("[00:00:00.000] ");
    QTest::newRow("last millisecond") << at(23, 59, 59, 999) << QByteArray("[23:59:59.999] ");
}

void TestReceiveTiming::prefixIsLocalTimeToTheMillisecond() {
    QFETCH(qint64, time);
    QFETCH(QByteArray, expected);
    QCOMPARE(timestampPrefix(time), expected);
    QCOMPARE(timestampPrefix(time).size(), kTimestampPrefixLength);
}

// Chunks as (time, bytes still waited after the read before); which of them start a frame.
void TestReceiveTiming::silenceStartsAFrame_data() {
    QTest::addColumn<int>("gap");
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<QList<bool>>("backlogs");
    QTest::addColumn<QList<bool>>("starts");
    QTest::newRow("off") << 0 << QList<qint64>{0, 500, 1000} << QList<bool>{false, false, false}
                         << QList<bool>{false, false, false};
    QTest::newRow("first chunk starts none")
        << 20 << QList<qint64>{1000} << QList<bool>{false} << QList<bool>{false};
    QTest::newRow("shorter, equal, longer")
        << 20 << QList<qint64>{0, 19, 39, 100} << QList<bool>{false, false, false, false}
        << QList<bool>{false, false, true, true};
    QTest::newRow("bytes were still waiting")
        << 20 << QList<qint64>{0, 50, 100} << QList<bool>{false, true, false}
        << QList<bool>{false, false, true};
}

void TestReceiveTiming::silenceStartsAFrame() {
    QFETCH(int, gap);
    QFETCH(QList<qint64>, times);
    QFETCH(QList<bool>, backlogs);
    QFETCH(QList<bool>, starts);
    qsizetype next = 0;
    ChunkTiming timing([&] { return times[next]; });
    timing.setFrameGapMs(gap);
    QList<bool> started;
    for (; next < times.size(); ++next) {
        const ChunkTiming::Arrival arrival = timing.arrive(backlogs[next]);
        QCOMPARE(arrival.time, times[next]);
        started << arrival.startsFrame;
    }
    QCOMPARE(started, starts);
}

// A line's time is its first byte's, whichever chunk brought it; an empty line takes the
// time of the line feed that ends it. The text without timestamps is the bytes alone.
void TestReceiveTiming::eachLineKeepsTheTimeOfItsFirstByte() {
    Feed f;
    const qint64 t1 = at(8, 0, 0, 1);
    const qint64 t2 = at(8, 0, 0, 2);
    const qint64 t3 = at(8, 0, 0, 3);
    const qint64 t4 = at(8, 0, 0, 4);
    f.chunk(t1, "AB");
    f.chunk(t2, "C\nD");
    f.chunk(t3, "\n\n");
    f.chunk(t4, "E");
    QCOMPARE(f.lines.text(), QByteArray("ABC\r\nD\r\n\r\nE"));
    QCOMPARE(f.lines.text(true), prefix(t1) + "ABC\r\n" + prefix(t2) + "D\r\n" + prefix(t3) +
                                     "\r\n" + prefix(t4) + "E");
    // Emptied and filled again: the first line has the new byte's time.
    f.lines.clear();
    f.chunk(t1, "x");
    QCOMPARE(f.lines.text(true), prefix(t1) + "x");
}

void TestReceiveTiming::wrappedLineHasOneTimeThroughRewrapping() {
    Feed f;
    const qint64 t1 = at(12, 30, 0, 0);
    const qint64 t2 = at(12, 30, 1, 0);
    f.chunk(t1, "0123456789abcdefghij");
    f.chunk(t2, "KLMNO\nnext");
    QCOMPARE(f.lines.count(), 4);
    const QByteArray stamped = prefix(t1) + "0123456789abcdefghijKLMNO\r\n" + prefix(t2) + "next";
    QCOMPARE(f.lines.text(true), stamped);
    f.lines.setWrapWidth(7);
    QCOMPARE(f.lines.count(), 5);
    QCOMPARE(f.lines.text(true), stamped);
    QCOMPARE(f.lines.text(), QByteArray("0123456789abcdefghijKLMNO\r\nnext"));
}

void TestReceiveTiming::framesStartLinesOnlyInTheItemDisplays_data() {
    QTest::addColumn<DisplayFormat>("format");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("hex") << DisplayFormat::Hex << QByteArray("01  02  \r\n03  ");
    QTest::newRow("decimal") << DisplayFormat::Decimal << QByteArray("001  \r\n002  003  ");
    QTest::newRow("text") << DisplayFormat::Text << QByteArray("\x01\x02\x03");
}

void TestReceiveTiming::framesStartLinesOnlyInTheItemDisplays() {
    QFETCH(DisplayFormat, format);
    QFETCH(QByteArray, text);
    Feed f;
    f.lines.setWrapWidth(40);
    f.decoder.setFormat(format);
    // A frame on an empty area starts no empty line before it.
    f.chunk(0, QByteArray("\x01", 1), true);
    f.chunk(1, QByteArray("\x02", 1), format == DisplayFormat::Decimal);
    f.chunk(2, QByteArray("\x03", 1), format != DisplayFormat::Decimal);
    QCOMPARE(f.lines.text(), text);
}

QTEST_GUILESS_MAIN(TestReceiveTiming)
#include "tst_receive_timing.moc"
