// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/display_unit.h"

#include <QHash>
#include <QTest>

namespace {

// A width of its own for every character, so that a width read from the wrong place shows.
int widthOf(char32_t character) {
    return int(character % 997) + 1;
}

// Widths measured through widthOf, counting how often each character was measured.
struct CountedWidths {
    QHash<char32_t, int> measured;
    UnitWidths widths{[this](char32_t character) {
        ++measured[character];
        return widthOf(character);
    }};
};

} // namespace

class TestUnitWidths : public QObject {
    Q_OBJECT

  private slots:
    void widthIsTheMeasureOfTheGlyph_data();
    void widthIsTheMeasureOfTheGlyph();
    void eachCharacterIsMeasuredOnce();
    void neighboursOnOnePageAreMeasuredApart();
    void anEncodingChangeMeasuresSingleBytesAgain();
    void asciiHasOneWidthOnlyWhenAllShareIt_data();
    void asciiHasOneWidthOnlyWhenAllShareIt();
};

void TestUnitWidths::widthIsTheMeasureOfTheGlyph_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<uint>("character");
    QTest::newRow("ASCII") << TextEncoding::Gb << QByteArray("A") << uint('A');
    QTest::newRow("control mark") << TextEncoding::Gb << QByteArray("\x01") << 0x25A1u;
    QTest::newRow("GB euro byte") << TextEncoding::Gb << QByteArray("\x80") << 0x20ACu;
    QTest::newRow("GB first lead") << TextEncoding::Gb << QByteArray("\x81\x40") << 0x4E02u;
    QTest::newRow("GB pair") << TextEncoding::Gb << QByteArray("\xD6\xD0") << 0x4E2Du;
    QTest::newRow("GB last lead, last byte")
        << TextEncoding::Gb << QByteArray("\xFE\xFF") << 0xFFFDu;
    QTest::newRow("GB last lead, private use")
        << TextEncoding::Gb << QByteArray("\xFE\x50") << 0xE815u;
    QTest::newRow("Latin-1 last byte") << TextEncoding::Latin1 << QByteArray("\xFF") << 0xFFu;
    QTest::newRow("UTF-8 two bytes") << TextEncoding::Utf8 << QByteArray("\xC3\xA9") << 0xE9u;
    QTest::newRow("UTF-8 last of the plane")
        << TextEncoding::Utf8 << QByteArray("\xEF\xBF\xBD") << 0xFFFDu;
    QTest::newRow("UTF-8 past the plane")
        << TextEncoding::Utf8 << QByteArray("\xF0\x9F\x98\x80") << 0x1F600u;
}

void TestUnitWidths::widthIsTheMeasureOfTheGlyph() {
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, unit);
    QFETCH(uint, character);
    CountedWidths counted;
    counted.widths.setEncoding(encoding);
    QCOMPARE(unitGlyph(encoding, unit).character, char32_t(character));
    QCOMPARE(counted.widths.width(unit), widthOf(character));
    // The second time from what was kept.
    QCOMPARE(counted.widths.width(unit), widthOf(character));
    QCOMPARE(counted.measured.value(character), 1);
}

// GB pairs, single bytes and UTF-8 characters that share a glyph are measured once between
// them, and each of them keeps its width.
void TestUnitWidths::eachCharacterIsMeasuredOnce() {
    CountedWidths counted;
    const QList<QByteArray> gbUnits{"A", "\xD6\xD0", "\x81\x40", "\xFE\xFF", "\x80", "\xD6\xD0"};
    for (int round = 0; round < 2; ++round) {
        for (const QByteArray& unit : gbUnits)
            QCOMPARE(counted.widths.width(unit),
                     widthOf(unitGlyph(TextEncoding::Gb, unit).character));
    }
    counted.widths.setEncoding(TextEncoding::Utf8);
    // 中 as UTF-8 is the GB pair D6D0's character; U+1F600 is beyond the plane.
    for (const QByteArray& unit : {QByteArray("\xE4\xB8\xAD"), QByteArray("\xF0\x9F\x98\x80")})
        QCOMPARE(counted.widths.width(unit),
                 widthOf(unitGlyph(TextEncoding::Utf8, unit).character));
    QCOMPARE(counted.widths.width(QByteArray("\xF0\x9F\x98\x80")), widthOf(0x1F600));
    for (auto it = counted.measured.cbegin(); it != counted.measured.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(QString::number(uint(it.key()), 16)));
    const QList<char32_t> expected{'A', 0x4E2D, 0x4E02, 0xFFFD, 0x20AC, 0x1F600};
    QCOMPARE(counted.measured.size(), expected.size());
    for (char32_t character : expected)
        QVERIFY(counted.measured.contains(character));
}

// A width kept for one character gives none to the others of its page, in the pairs' table
// and the plane's alike.
void TestUnitWidths::neighboursOnOnePageAreMeasuredApart() {
    CountedWidths counted;
    for (int second = 0x40; second <= 0xFE; ++second) {
        if (second == 0x7F)
            continue;
        const QByteArray unit{"\xB0" + QByteArray(1, char(second))};
        QCOMPARE(counted.widths.width(unit), widthOf(unitGlyph(TextEncoding::Gb, unit).character));
    }
    counted.widths.setEncoding(TextEncoding::Utf8);
    for (char32_t character = 0x4E00; character < 0x4F00; ++character) {
        const QByteArray unit = QString::fromUcs4(&character, 1).toUtf8();
        QCOMPARE(counted.widths.width(unit), widthOf(character));
    }
    for (auto it = counted.measured.cbegin(); it != counted.measured.cend(); ++it)
        QCOMPARE(it.value(), 1);
    QVERIFY(counted.measured.size() >= 256);
}

// A single byte is another character in another encoding: 0x80 is the euro sign in GB and a
// control mark in Latin-1.
void TestUnitWidths::anEncodingChangeMeasuresSingleBytesAgain() {
    CountedWidths counted;
    const QByteArray byte("\x80");
    QCOMPARE(counted.widths.width(byte), widthOf(0x20AC));
    counted.widths.setEncoding(TextEncoding::Latin1);
    QCOMPARE(counted.widths.width(byte), widthOf(0x25A1));
    counted.widths.setEncoding(TextEncoding::Gb);
    QCOMPARE(counted.widths.width(byte), widthOf(0x20AC));
    QCOMPARE(counted.measured.value(0x20AC), 1);
}

// Printable ASCII has one width in a fixed-pitch font, none when any of it differs; each
// character is measured once, whether asked for alone or with the rest.
void TestUnitWidths::asciiHasOneWidthOnlyWhenAllShareIt_data() {
    QTest::addColumn<uint>("odd");   // the character of another width, 0 for none
    QTest::addColumn<int>("shared"); // asciiWidth()
    QTest::newRow("fixed pitch") << 0u << 7;
    QTest::newRow("the space differs") << uint(' ') << 0;
    QTest::newRow("a letter differs") << uint('i') << 0;
    QTest::newRow("the tilde differs") << uint('~') << 0;
    QTest::newRow("DEL is no printable ASCII") << 0x7Fu << 7;
    QTest::newRow("a control mark is none") << 0x25A1u << 7;
}

void TestUnitWidths::asciiHasOneWidthOnlyWhenAllShareIt() {
    QFETCH(uint, odd);
    QFETCH(int, shared);
    QHash<char32_t, int> measured;
    UnitWidths widths([&](char32_t character) {
        ++measured[character];
        return character == odd ? 3 : 7;
    });
    QCOMPARE(widths.width(QByteArray("A")), 7);
    QCOMPARE(widths.asciiWidth(), shared);
    QCOMPARE(widths.asciiWidth(), shared);
    for (char byte = 0x20; byte < 0x7f; ++byte) {
        QCOMPARE(widths.singleWidth(uint8_t(byte)), char32_t(byte) == odd ? 3 : 7);
        QCOMPARE(measured.value(char32_t(byte)), 1);
    }
    widths.setEncoding(TextEncoding::Utf8);
    QCOMPARE(widths.asciiWidth(), shared);
}

QTEST_GUILESS_MAIN(TestUnitWidths)
#include "tst_unit_widths.moc"
