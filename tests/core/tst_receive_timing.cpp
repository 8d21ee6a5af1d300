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

// Microseconds since the epoch of a local time on the day, or on the day after it.
qint64 atUs(int hours, int minutes, int seconds, int ms, int us, int day = 14) {
    return QDateTime(QDate(2026, 12, day), QTime(hours, minutes, seconds, ms)).toMSecsSinceEpoch() *
               1000 +
           us;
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
    // A chunk timed to the microsecond, from a port opened at opened.
    void chunkAt(qint64 usecs, qint64 opened, const QByteArray& bytes) {
        lines.setArrivalTime(usecs / 1000, {usecs, opened});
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
    void eachFormOfTheMark_data();
    void eachFormOfTheMark();
    void linesAreMarkedInTheFormThroughRewrapping_data();
    void linesAreMarkedInTheFormThroughRewrapping();
    void timeSinceTheOpenCountsFromEachOpen();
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

// A line's stamp and the line before's arrival (-1: none), in each form.
void TestReceiveTiming::eachFormOfTheMark_data() {
    QTest::addColumn<TimestampForm>("form");
    QTest::addColumn<qint64>("usecs");
    QTest::addColumn<qint64>("opened");
    QTest::addColumn<qint64>("previous");
    QTest::addColumn<QByteArray>("expected");
    const qint64 t = atUs(9, 5, 7, 42, 7);
    const qint64 lastOfDay = atUs(23, 59, 59, 999, 999);
    const qint64 nextDay = atUs(0, 0, 0, 0, 1, 15);
    using F = TimestampForm;
    QTest::newRow("clock") << F::Clock << t << t << t << QByteArray("[09:05:07.042] ");
    QTest::newRow("microseconds") << F::Microseconds << t << t << t
                                  << QByteArray("[09:05:07.042007] ");
    QTest::newRow("microseconds, last of the day")
        << F::Microseconds << lastOfDay << t << t << QByteArray("[23:59:59.999999] ");
    QTest::newRow("microseconds, the day after")
        << F::Microseconds << nextDay << t << lastOfDay << QByteArray("[00:00:00.000001] ");
    QTest::newRow("since previous")
        << F::SincePrevious << t + 1234 << t << t << QByteArray("[+0.001234] ");
    QTest::newRow("since previous, first line")
        << F::SincePrevious << t << t << qint64(-1) << QByteArray("[+0.000000] ");
    QTest::newRow("since previous, over midnight")
        << F::SincePrevious << nextDay << t << lastOfDay << QByteArray("[+0.000002] ");
    QTest::newRow("since previous, an hour")
        << F::SincePrevious << t + 3'723'000'001 << t << t << QByteArray("[+3723.000001] ");
    QTest::newRow("since previous, clock set back")
        << F::SincePrevious << t - 500 << t << t << QByteArray("[-0.000500] ");
    QTest::newRow("since open") << F::SinceOpen << t + 12'345'678 << t << t
                                << QByteArray("[   12.345678] ");
    QTest::newRow("since open, at the open")
        << F::SinceOpen << t << t << qint64(-1) << QByteArray("[    0.000000] ");
    QTest::newRow("since open, over midnight") << F::SinceOpen << nextDay << atUs(23, 59, 58, 0, 0)
                                               << lastOfDay << QByteArray("[    2.000001] ");
    QTest::newRow("since open, open not known")
        << F::SinceOpen << t << qint64(-1) << qint64(-1) << QByteArray("[    0.000000] ");
}

void TestReceiveTiming::eachFormOfTheMark() {
    QFETCH(TimestampForm, form);
    QFETCH(qint64, usecs);
    QFETCH(qint64, opened);
    QFETCH(qint64, previous);
    QFETCH(QByteArray, expected);
    const QByteArray mark = timestampPrefix(form, {usecs, opened}, previous);
    QCOMPARE(mark, expected);
    // The durations' widths vary; the room kept for them holds five digits of seconds.
    if (form == TimestampForm::SincePrevious)
        QVERIFY(mark.size() <= timestampPrefixLength(form));
    else
        QCOMPARE(mark.size(), timestampPrefixLength(form));
}

// Lines from chunks timed to the microsecond, one of them wrapped: a wrapped line's rest has
// no mark, and the time since the line before skips it.
void TestReceiveTiming::linesAreMarkedInTheFormThroughRewrapping_data() {
    QTest::addColumn<TimestampForm>("form");
    QTest::addColumn<QByteArrayList>("marks");
    QTest::newRow("clock") << TimestampForm::Clock
                           << QByteArrayList{"[08:00:00.000] ", "[08:00:00.000] ",
                                             "[08:00:01.500] ", "[08:00:02.000] "};
    QTest::newRow("microseconds") << TimestampForm::Microseconds
                                  << QByteArrayList{"[08:00:00.000100] ", "[08:00:00.000100] ",
                                                    "[08:00:01.500000] ", "[08:00:02.000050] "};
    QTest::newRow("since previous")
        << TimestampForm::SincePrevious
        << QByteArrayList{"[+0.000000] ", "[+0.000000] ", "[+1.499900] ", "[+0.500050] "};
    QTest::newRow("since open") << TimestampForm::SinceOpen
                                << QByteArrayList{"[    0.000100] ", "[    0.000100] ",
                                                  "[    1.500000] ", "[    2.000050] "};
}

void TestReceiveTiming::linesAreMarkedInTheFormThroughRewrapping() {
    QFETCH(TimestampForm, form);
    QFETCH(QByteArrayList, marks);
    Feed f;
    const qint64 opened = atUs(8, 0, 0, 0, 0);
    f.chunkAt(opened + 100, opened, "a\nb");
    f.chunkAt(opened + 2350, opened, "c\n");
    f.chunkAt(opened + 1'500'000, opened, "0123456789abcdefghijKL");
    f.chunkAt(opened + 2'000'050, opened, "\nz");
    QCOMPARE(f.lines.count(), 6);
    const QByteArray expected = marks[0] + "a\r\n" + marks[1] + "bc\r\n" + marks[2] +
                                "0123456789abcdefghijKL\r\n" + marks[3] + "z";
    QCOMPARE(f.lines.text(true, nullptr, form), expected);
    QCOMPARE(f.lines.timestamp(5, form), marks[3]);
    f.lines.setWrapWidth(7);
    QCOMPARE(f.lines.count(), 7);
    QCOMPARE(f.lines.text(true, nullptr, form), expected);
}

// Until the first open the time since it counts from the first chunk; each open starts it
// again. The millisecond time is the microsecond one's.
void TestReceiveTiming::timeSinceTheOpenCountsFromEachOpen() {
    qint64 now = 7'000'123;
    ChunkTiming timing = ChunkTiming::fromMicroseconds([&now] { return now; });
    ChunkTiming::Arrival arrival = timing.arrive(false);
    QCOMPARE(arrival.usecs, qint64(7'000'123));
    QCOMPARE(arrival.time, qint64(7'000));
    QCOMPARE(arrival.openedUsecs, qint64(7'000'123));
    now = 9'000'000;
    timing.markOpened();
    now = 9'250'001;
    arrival = timing.arrive(false);
    QCOMPARE(arrival.openedUsecs, qint64(9'000'000));
    QCOMPARE(timestampPrefix(TimestampForm::SinceOpen, {arrival.usecs, arrival.openedUsecs}, -1),
             QByteArray("[    0.250001] "));
    now = 20'000'000;
    timing.markOpened();
    now = 20'000'010;
    QCOMPARE(timing.arrive(false).openedUsecs, qint64(20'000'000));
    // A clock in milliseconds gives whole milliseconds.
    ChunkTiming coarse([] { return qint64(42); });
    const ChunkTiming::Arrival whole = coarse.arrive(false);
    QCOMPARE(whole.time, qint64(42));
    QCOMPARE(whole.usecs, qint64(42'000));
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
