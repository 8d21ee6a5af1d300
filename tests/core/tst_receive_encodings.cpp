// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/display_unit.h"
#include "core/receive/line_limits.h"
#include "core/receive/receive_decoder.h"
#include "core/receive/receive_lines.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// One column for a character below U+0080, two for any other.
ReceiveLines makeLines(TextEncoding encoding, int columns = 80) {
    // Widths and line width only have to share one unit of measure, so here both are plain
    // columns.
    ReceiveLines lines(UnitWidths([](char32_t character) { return character < 0x80 ? 1 : 2; }),
                       columns);
    // Set before any bytes arrive, so that the first feed already reads in this encoding.
    lines.setEncoding(encoding);
    return lines;
}

// What the lines show, lines joined by '|', and how many of the units are marks.
struct Shown {
    QString text;
    // Tells a received U+FFFD, which is a character and counts nothing, from the same symbol drawn
    // for a byte that is no character.
    int marks = 0;
};

Shown shownOf(const ReceiveLines& lines) {
    Shown shown;
    for (int i = 0; i < lines.count(); ++i) {
        // The bar also stands between lines that were parted by wrapping, not only at line feeds.
        if (i > 0)
            shown.text += '|';
        lines.forEachUnit(lines.line(i), [&](QByteArrayView unit) {
            const UnitGlyph glyph = unitGlyph(lines.encoding(), unit);
            // A character above U+FFFF needs two QChars, which fromUcs4 supplies.
            shown.text += QStringView(QChar::fromUcs4(glyph.character));
            shown.marks += glyph.mark ? 1 : 0;
        });
    }
    return shown;
}

// Feeds the stream in chunks of the given sizes, the last one repeated, and lets a character
// still waiting at the end stand alone, as the pump does when its rest never comes.
void feedInChunks(ReceiveDecoder& decoder, ReceiveLines& lines, QByteArrayView stream,
                  const QList<int>& sizes) {
    qsizetype at = 0;
    for (qsizetype i = 0; at < stream.size(); ++i) {
        // The sizes must not be empty, and the last must be above zero: once the list is used up
        // the last is repeated, and with a zero the loop would never reach the end of the stream.
        const qsizetype size =
            std::min<qsizetype>(sizes[std::min(i, sizes.size() - 1)], stream.size() - at);
        decoder.feed(lines, stream.sliced(at, size));
        at += size;
    }
    decoder.showLeadAlone(lines);
}

// The saved text of a received text stream: zero bytes dropped, CR LF for a line feed.
QByteArray savedText(QByteArray stream) {
    // Carriage returns are left as they are, so a received CR LF is saved as CR CR LF.
    stream.removeIf([](char byte) { return byte == 0; });
    return stream.replace("\n", "\r\n");
}

// Valid UTF-8 of every length, and every kind of byte that is no character.
QByteArray mixedUtf8(qsizetype size, quint32 seed) {
    // Pieces also combine: the cut-off E4 B8 followed by the lone 80 makes the valid character
    // U+4E00. The stream thus has characters that span pieces as well as broken ones.
    static const QList<QByteArray> pieces = {"text ",
                                             "\n",
                                             "\r\n",
                                             "\xC3\xA9",
                                             "\xE4\xB8\xAD\xE6\x96\x87",
                                             "\xF0\x9F\x98\x80",
                                             "\x80",
                                             "\xBF",
                                             "\xC0\xAF",
                                             "\xE0\x80\xAF",
                                             "\xED\xA0\x80",
                                             "\xF4\x90\x80\x80",
                                             "\xF5",
                                             "\xFF",
                                             "\xE4\xB8",
                                             "\xF0\x9F\x98",
                                             "\xC3",
                                             {"\0", 1},
                                             "\t",
                                             "\xC2\x85"};
    // The same size and seed must give the same stream, because the expected text in the data rows
    // and the stream fed in the test come from separate calls.
    QRandomGenerator random(seed);
    QByteArray stream;
    while (stream.size() < size)
        stream += pieces[random.bounded(int(pieces.size()))];
    return stream;
}

// The characters of a text that are neither marks nor control characters.
QString printable(const QString& text) {
    // Leaves only what the lines and Qt's decoder can be compared by. Control characters are drawn
    // as symbols here but stay controls in Qt's text, and the bars have no counterpart there. How
    // many replacement characters a broken sequence gives does not matter either.
    QString result;
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (code != u'\uFFFD' && code != u'\u25A1' && code != u'\u2190' && code != u'\u2192' &&
            code >= 0x20 && !(code >= 0x7F && code < 0xA0) && code != '|')
            result += character;
    }
    return result;
}

} // namespace

// Received bytes read as UTF-8 and Latin-1 in the text display, and the area read again in
// another encoding.
class TestReceiveEncodings : public QObject {
    Q_OBJECT
  private slots:
    void unitsOfEachEncoding_data();
    void unitsOfEachEncoding();
    void chunksShowAsTheWholeStream_data();
    void chunksShowAsTheWholeStream();
    void characterIsNeverSplitByWrapping();
    void characterWaitsAcrossChunks();
    void encodingChangeReadsTheLinesAgain();
    void loneLeadStaysAloneInEveryEncoding();
    void hardLimitMessageIsInTheLinesEncoding();
};

void TestReceiveEncodings::unitsOfEachEncoding_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("marks");

    const auto utf8 = TextEncoding::Utf8;
    // One of these is expected for each byte that belongs to no character, not one for a whole
    // broken sequence.
    const QString none(QChar(0xFFFD));
    QTest::newRow("UTF-8: two bytes") << utf8 << QByteArray("\xC3\xA9") << "é" << 0;
    QTest::newRow("UTF-8: three bytes") << utf8 << QByteArray("\xE4\xB8\xAD") << "中" << 0;
    QTest::newRow("UTF-8: four bytes")
        << utf8 << QByteArray("\xF0\x9F\x98\x80") << QStringLiteral("\U0001F600") << 0;
    QTest::newRow("UTF-8: the replacement character received")
        << utf8 << QByteArray("\xEF\xBF\xBD") << none << 0;
    QTest::newRow("UTF-8: lone continuation byte") << utf8
                                                   << QByteArray("\x80"
                                                                 "A")
                                                   << none + "A" << 1;
    // The A shows that the sequence is broken and must itself still appear as a character.
    QTest::newRow("UTF-8: truncated sequence then ASCII") << utf8
                                                          << QByteArray("\xE4\xB8"
                                                                        "A")
                                                          << none + none + "A" << 2;
    // The byte that breaks a sequence may be a lead byte itself: C3 ends the wait of the first
    // three bytes and then forms é with A9.
    QTest::newRow("UTF-8: truncated four-byte sequence then a character")
        << utf8 << QByteArray("\xF0\x9F\x98\xC3\xA9") << none.repeated(3) + "é" << 3;
    // Nothing follows to break the sequence off, so the two marks appear only when the waiting
    // bytes are told to stand alone.
    QTest::newRow("UTF-8: truncated at the end")
        << utf8 << QByteArray("A\xE4\xB8") << "A" + none + none << 2;
    // Decoded by its bits alone this would be 2F, the slash. UTF-8 allows only the shortest form,
    // so both bytes are marks.
    QTest::newRow("UTF-8: overlong two-byte slash")
        << utf8 << QByteArray("\xC0\xAF") << none + none << 2;
    QTest::newRow("UTF-8: overlong three-byte")
        << utf8 << QByteArray("\xE0\x80\xAF") << none.repeated(3) << 3;
    QTest::newRow("UTF-8: overlong four-byte")
        << utf8 << QByteArray("\xF0\x80\x80\xAF") << none.repeated(4) << 4;
    // ED A0 80 would be U+D800, the first surrogate. After ED a second byte may go up to 9F only.
    QTest::newRow("UTF-8: surrogate")
        << utf8 << QByteArray("\xED\xA0\x80") << none.repeated(3) << 3;
    // These bits would give U+110000, one past the last code point, which is the next case.
    QTest::newRow("UTF-8: past U+10FFFF")
        << utf8 << QByteArray("\xF4\x90\x80\x80") << none.repeated(4) << 4;
    QTest::newRow("UTF-8: last code point")
        << utf8 << QByteArray("\xF4\x8F\xBF\xBF") << QStringLiteral("\U0010FFFF") << 0;
    QTest::newRow("UTF-8: no lead byte at all")
        << utf8 << QByteArray("\xF5\xFF") << none + none << 2;
    // The zero byte adds nothing of its own but still breaks the character: E4, B8 and AD are
    // three marks and do not join across it. The length is given because the literal holds a zero.
    QTest::newRow("UTF-8: zero byte inside a character")
        << utf8 << QByteArray("\xE4\0\xB8\xAD", 4) << none.repeated(3) << 3;
    // Unlike the partner of a GB lead, a line feed here is not taken into the character. It ends
    // the wait and starts a line, and the two bytes after it stand alone.
    QTest::newRow("UTF-8: line feed inside a character")
        << utf8 << QByteArray("\xE4\n\xB8\xAD") << none + "|" + none + none << 3;
    // Valid UTF-8 for U+0085, so the two bytes are one unit with one mark, drawn as a box since a
    // control character has no shape.
    QTest::newRow("UTF-8: C1 control") << utf8 << QByteArray("\xC2\x85") << "\u25A1" << 1;
    QTest::newRow("UTF-8: control bytes")
        << utf8 << QByteArray("\t\r\x01") << "\u2192\u2190\u25A1" << 3;

    const auto latin1 = TextEncoding::Latin1;
    QTest::newRow("Latin-1: every byte a character")
        << latin1 << QByteArray("\xE9\xB7\xA2\xFF") << "\u00E9\u00B7\u00A2\u00FF" << 0;
    QTest::newRow("Latin-1: C1 controls are marks")
        << latin1 << QByteArray("\x80\x9F") << "\u25A1\u25A1" << 2;
    QTest::newRow("Latin-1: UTF-8 bytes are two characters")
        << latin1 << QByteArray("\xC3\xA9") << "\u00C3\u00A9" << 0;

    // In GB the byte 80 is a character by itself and not a lead, so it does not wait at the end of
    // the stream.
    QTest::newRow("GB as ever: a pair and the single byte 128")
        << TextEncoding::Gb << QByteArray("\xB7\xA2\x80") << "发€" << 0;
}

// Each case fed whole and byte by byte: the same units, and the bytes saved as received.
void TestReceiveEncodings::unitsOfEachEncoding() {
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, stream);
    QFETCH(QString, shown);
    QFETCH(int, marks);
    // Feeding byte by byte makes each character of several bytes wait across feeds, and must give
    // the same result as one feed.
    for (const int chunk : {int(stream.size()), 1}) {
        ReceiveLines lines = makeLines(encoding);
        ReceiveDecoder decoder;
        feedInChunks(decoder, lines, stream, {chunk});
        QVERIFY(!decoder.waitsForPartner());
        const Shown result = shownOf(lines);
        QCOMPARE(result.text, shown);
        QCOMPARE(result.marks, marks);
        // Marks concern the display only: the saved text still has the bytes that were no
        // characters.
        QCOMPARE(lines.text(), savedText(stream));
    }
}

void TestReceiveEncodings::chunksShowAsTheWholeStream_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<bool>("autoClear");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("reference"); // the stream as Qt's own decoder reads it

    QTest::newRow("UTF-8, wide lines")
        << TextEncoding::Utf8 << false << 80 << QString::fromUtf8(mixedUtf8(20'000, 8));
    // The reference is empty because auto-clear drops lines along the way, so the area no longer
    // holds the whole stream.
    QTest::newRow("UTF-8, narrow lines, auto-clear")
        << TextEncoding::Utf8 << true << 7 << QString();
    QTest::newRow("Latin-1, wide lines")
        << TextEncoding::Latin1 << false << 80 << QString::fromLatin1(mixedUtf8(20'000, 8));
}

// However a stream is cut into chunks, the lines are those of the whole stream fed at once;
// without the limits emptying the area, its characters are those Qt's decoder reads.
void TestReceiveEncodings::chunksShowAsTheWholeStream() {
    QFETCH(TextEncoding, encoding);
    QFETCH(bool, autoClear);
    QFETCH(int, columns);
    QFETCH(QString, reference);
    // Must have the size and seed used for the references in the data rows.
    const QByteArray stream = mixedUtf8(20'000, 8);

    ReceiveLines whole = makeLines(encoding, columns);
    ReceiveDecoder wholeDecoder;
    wholeDecoder.setAutoClear(autoClear);
    feedInChunks(wholeDecoder, whole, stream, {int(stream.size())});
    if (!reference.isEmpty()) {
        QCOMPARE(printable(shownOf(whole).text), printable(reference));
        QCOMPARE(whole.text(), savedText(stream));
    }

    QRandomGenerator random(65001);
    for (int run = 0; run < 8; ++run) {
        QList<int> sizes;
        // Even runs take chunks of 1 to 5 bytes, odd ones 1 to 300. The 4000 small sizes average 3
        // bytes and reach about 12,000 of the 20,000, so the rest goes in chunks of the last size.
        for (int i = 0; i < 4000; ++i)
            sizes << 1 + random.bounded(run % 2 == 0 ? 5 : 300);
        ReceiveLines lines = makeLines(encoding, columns);
        ReceiveDecoder decoder;
        decoder.setAutoClear(autoClear);
        feedInChunks(decoder, lines, stream, sizes);
        QCOMPARE(lines.count(), whole.count());
        for (int i = 0; i < whole.count(); ++i) {
            QVERIFY2(lines.line(i) == whole.line(i),
                     qPrintable(QStringLiteral("run %1, line %2").arg(run).arg(i)));
        }
    }
}

void TestReceiveEncodings::characterIsNeverSplitByWrapping() {
    ReceiveLines lines = makeLines(TextEncoding::Utf8, 5);
    ReceiveDecoder decoder;
    // After four columns of A only one is left, too few for a character of two. The next two
    // characters take four of the five columns, so the last one wraps as well.
    decoder.feed(lines, "AAAA\xE4\xB8\xAD\xE6\x96\x87\xF0\x9F\x98\x80");
    QCOMPARE(shownOf(lines).text, QStringLiteral("AAAA|中文|\U0001F600"));
    // Records that the line ended because it was full and not at a line feed.
    QCOMPARE(lines.line(0).wrapped, true);
}

void TestReceiveEncodings::characterWaitsAcrossChunks() {
    ReceiveLines lines = makeLines(TextEncoding::Utf8);
    ReceiveDecoder decoder;
    decoder.feed(lines, "A\xF0");
    QVERIFY(decoder.waitsForPartner());
    decoder.feed(lines, "\x9F");
    // An empty feed in the middle must not end the wait.
    decoder.feed(lines, "");
    decoder.feed(lines, "\x98");
    QVERIFY(decoder.waitsForPartner());
    QCOMPARE(shownOf(lines).text, "A");
    decoder.feed(lines, "\x80"
                        "B");
    QVERIFY(!decoder.waitsForPartner());
    QCOMPARE(shownOf(lines).text, QStringLiteral("A\U0001F600B"));

    // A waiting character whose rest could not be read is lost, nothing else.
    decoder.feed(lines, "\xE4\xB8");
    // Both bytes held are dropped, not only the first, so C follows directly on B.
    decoder.dropLead();
    decoder.feed(lines, "C");
    QCOMPARE(shownOf(lines).text, QStringLiteral("A\U0001F600BC"));
}

void TestReceiveEncodings::encodingChangeReadsTheLinesAgain() {
    const QByteArray stream = "\xE4\xB8\xAD\xE6\x96\x87 abc\n\xB7\xA2\xC3\xA9";
    ReceiveLines lines = makeLines(TextEncoding::Gb);
    ReceiveDecoder decoder;
    decoder.feed(lines, stream);
    const QByteArray text = lines.text();
    // As GB, pairs: the UTF-8 text is garbled.
    QCOMPARE(shownOf(lines).text.left(1), "涓");
    // The second line happens to be two whole GB pairs, so it reads as two characters, neither of
    // them meant by the UTF-8 bytes.
    QCOMPARE(shownOf(lines).text.section('|', 1), "发茅");

    lines.setEncoding(TextEncoding::Utf8);
    // The lines keep their bytes, so reading them again restores the text. B7 and A2, a pair
    // before, are now lone continuation bytes with a mark each, while C3 A9 becomes é.
    QCOMPARE(shownOf(lines).text, "中文 abc|\uFFFD\uFFFDé");
    QCOMPARE(lines.text(), text);
    // Reading again can alter any line, so the change is reported from the first one on.
    QCOMPARE(lines.changedFrom(), 0);
    decoder.feed(lines, "\xE6\x96\x87");
    QCOMPARE(shownOf(lines).text, "中文 abc|\uFFFD\uFFFDé文");

    lines.setEncoding(TextEncoding::Latin1);
    QCOMPARE(lines.text(), text + "\xE6\x96\x87");
    // Every byte a character; 96 and 87 are C1 controls, shown as marks.
    QCOMPARE(shownOf(lines).text, "\u00E4\u00B8\u00AD\u00E6\u25A1\u25A1 abc|"
                                  "\u00B7\u00A2\u00C3\u00A9\u00E6\u25A1\u25A1");
}

// A lead byte shown alone because its rest never came stays alone when the rest of some
// other character follows it, in whatever encoding the lines are read again.
void TestReceiveEncodings::loneLeadStaysAloneInEveryEncoding() {
    ReceiveLines lines = makeLines(TextEncoding::Utf8);
    ReceiveDecoder decoder;
    decoder.feed(lines, "\xE4");
    decoder.showLeadAlone(lines);
    decoder.feed(lines, "\xB8\xAD");
    QCOMPARE(shownOf(lines).marks, 3);
    // UTF-8 comes last, so that the checks after the loop see the lines in the encoding they began
    // in.
    for (const TextEncoding encoding :
         {TextEncoding::Gb, TextEncoding::Latin1, TextEncoding::Utf8}) {
        lines.setEncoding(encoding);
        // The position of the lone lead is kept with the line. Without it E4 would pair with B8 in
        // GB, and the three bytes would become one character in UTF-8.
        QCOMPARE(lines.line(0).loneLeads, std::vector<int>{0});
        // Wrapping to two columns and back splits the line and joins it again, which must carry
        // the record along.
        lines.setWrapWidth(2);
        lines.setWrapWidth(80);
    }
    QCOMPARE(shownOf(lines).text, QString(3, QChar(0xFFFD)));
    QCOMPARE(lines.text(), QByteArray("\xE4\xB8\xAD"));
}

void TestReceiveEncodings::hardLimitMessageIsInTheLinesEncoding() {
    ReceiveLines lines = makeLines(TextEncoding::Utf8);
    ReceiveDecoder decoder;
    decoder.feed(lines, QByteArray(kMaxLines + 1, '\n'));
    QCOMPARE(shownOf(lines).text, QStringLiteral("Velmora提醒您,数据太长,自动清空!"));
    // No marks means the message was written in UTF-8. GB bytes read as UTF-8 would show some.
    QCOMPARE(shownOf(lines).marks, 0);
}

QTEST_APPLESS_MAIN(TestReceiveEncodings)
#include "tst_receive_encodings.moc"
