// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/byte_sequence_watch.h"

#include <QTest>

// Checks that ByteSequenceWatch finds a byte sequence in a stream cut into arbitrary chunks. One
// watch takes the chunks in order through feed(), which answers whether the sequence was completed
// in that chunk, and progress through a partial match is carried from call to call until reset()
// drops it. The samples are ZMODEM hex headers, whose shared beginnings make near misses easy to
// form.
class TestByteSequenceWatch : public QObject {
    Q_OBJECT
  private slots:
    void foundWhereItEnds_data();
    void foundWhereItEnds();
    void resetForgetsTheStart();
};

namespace {
// ZMODEM's hex ZFIN header as lrzsz's rz writes it, the last thing it sends.
const QByteArray kZfin("**\x18"
                       "B0800000000022d\r\x8a");
// The literal is broken after \x18 because a hex escape takes in the hex digits that follow, and
// "B00" would become part of it. This header and kZfin share their first five bytes and differ in
// the sixth, '0' against '8'.
const QByteArray kStart("**\x18"
                        "B00");
} // namespace

// Each chunk fed in turn; "found" holds, per chunk, whether the sequence ended in it.
void TestByteSequenceWatch::foundWhereItEnds_data() {
    QTest::addColumn<QByteArray>("sequence");
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<bool>>("found");
    QTest::newRow("a ZFIN is not a start")
        << kStart << QList<QByteArray>{"abc" + kZfin} << QList<bool>{false};
    // Text before and digits after the sequence do not matter; the chunk still counts once.
    QTest::newRow("start header in one chunk")
        << kStart << QList<QByteArray>{"U-Boot> " + kStart + "0000000000"} << QList<bool>{true};
    QTest::newRow("split after the first byte") << kStart
                                                << QList<QByteArray>{"xx*", "*\x18"
                                                                            "B00"}
                                                << QList<bool>{false, true};
    // True comes only with the sixth byte, the last of the sequence. The seventh, another '0',
    // must not report the same match again.
    QTest::newRow("one byte a chunk")
        << kStart << QList<QByteArray>{"*", "*", "\x18", "B", "0", "0", "0"}
        << QList<bool>{false, false, false, false, false, true, false};
    QTest::newRow("over three chunks") << kZfin
                                       << QList<QByteArray>{"data**",
                                                            "\x18"
                                                            "B08000",
                                                            "00000022d\r\x8a\x11"}
                                       << QList<bool>{false, false, true};
    // The '1' breaks a match that had reached five bytes. The search has to start over inside the
    // same chunk to catch the new "**", which the last chunk then completes.
    QTest::newRow("a near miss then the real one") << kStart
                                                   << QList<QByteArray>{"**\x18"
                                                                        "B0",
                                                                        "1**\x18"
                                                                        "B0",
                                                                        "0"}
                                                   << QList<bool>{false, false, true};
    // Both headers agree with kZfin up to "B0" and part from it at the next digit, so a common
    // beginning is not enough.
    QTest::newRow("other headers only") << kZfin
                                        << QList<QByteArray>{"**\x18"
                                                             "B0100000023be50\r\x8a\x11",
                                                             "**\x18"
                                                             "B0900000000a87c\r\x8a\x11"}
                                        << QList<bool>{false, false};
    // An empty chunk answers false and leaves the progress as it was.
    QTest::newRow("empty chunks between")
        << kStart << QList<QByteArray>{"**", "", "\x18", "", "B00"}
        << QList<bool>{false, false, false, false, true};
}

void TestByteSequenceWatch::foundWhereItEnds() {
    QFETCH(QByteArray, sequence);
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<bool>, found);
    ByteSequenceWatch watch(sequence);
    QList<bool> seen;
    for (const QByteArray& chunk : chunks)
        seen << watch.feed(chunk);
    // Comparing the whole lists checks the chunk in which the match ends as well as that it is
    // found.
    QCOMPARE(seen, found);
}

void TestByteSequenceWatch::resetForgetsTheStart() {
    ByteSequenceWatch watch(kStart);
    QVERIFY(!watch.feed("**\x18"));
    watch.reset();
    // Without the reset these bytes would complete the sequence. The full sequence is fed
    // afterwards to show that reset() drops the progress but keeps the sequence itself.
    QVERIFY(!watch.feed("B00"));
    QVERIFY(watch.feed("**\x18"
                       "B00"));
}

QTEST_GUILESS_MAIN(TestByteSequenceWatch)
#include "tst_byte_sequence_watch.moc"
