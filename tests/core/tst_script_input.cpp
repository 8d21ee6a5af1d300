// SPDX-License-Identifier: GPL-3.0-or-later
// What a script has received, as bytes and as text in step: characters split between chunks,
// bytes that start no character, lines, and reads that take bytes from under the text.
#include "core/script/script_input.h"

#include <QTest>

// Checks that ScriptInput keeps its bytes and the text decoded from them in step, whichever of the
// two is consumed. Each test appends chunks and then takes from one side: dropText removes
// characters, takeLine removes lines and takeBytes removes raw bytes. Afterwards the tests compare
// what is left or what was taken. Bytes of an unfinished character stay in the input but out of
// the text until a later chunk settles them. The declaration below lets the encoding be stored in
// a test table column.
Q_DECLARE_METATYPE(TextEncoding)

class TestScriptInput : public QObject {
    Q_OBJECT
  private slots:
    void textOfChunks_data();
    void textOfChunks();
    void droppedTextTakesItsBytes_data();
    void droppedTextTakesItsBytes();
    void lines_data();
    void lines();
    void bytesTakenUnderTheText();
};

// Chunks as they arrive, their encoding, and the text of them all.
void TestScriptInput::textOfChunks_data() {
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("expected");

    QTest::newRow("GB pair whole")
        << QList<QByteArray>{"\xd6\xd0\xce\xc4"} << TextEncoding::Gb << QStringLiteral("中文");
    QTest::newRow("GB pair split between chunks")
        << QList<QByteArray>{"a\xd6", "\xd0", "b"} << TextEncoding::Gb << QStringLiteral("a中b");
    QTest::newRow("GB lead byte waiting for its partner")
        << QList<QByteArray>{"a\xd6"} << TextEncoding::Gb << QStringLiteral("a");
    // 0x0a can't complete the pair, so the lead byte alone becomes U+FFFD and the line feed
    // survives as a character of its own.
    QTest::newRow("GB lead byte before a byte that is no partner")
        << QList<QByteArray>{"\xd6\x0a"} << TextEncoding::Gb << QStringLiteral("\uFFFD\n");
    QTest::newRow("GB euro sign and 0xFF")
        << QList<QByteArray>{"\x80\xff"} << TextEncoding::Gb << QStringLiteral("€\uFFFD");
    QTest::newRow("UTF-8 split three ways") << QList<QByteArray>{"\xe4", "\xb8", "\xad!"}
                                            << TextEncoding::Utf8 << QStringLiteral("中!");
    // The literal is in two pieces because a is a hex digit and would otherwise be read as part of
    // the \x80 escape.
    QTest::newRow("UTF-8 stray continuation and a broken lead")
        << QList<QByteArray>{"\x80"
                             "a\xe4z"}
        << TextEncoding::Utf8 << QStringLiteral("\uFFFDa\uFFFDz");
    // This character is four bytes in the input and two UTF-16 units in a QString.
    QTest::newRow("UTF-8 outside the basic plane")
        << QList<QByteArray>{"\xf0\x9f\x98\x80"} << TextEncoding::Utf8
        << QString::fromUtf8("\xf0\x9f\x98\x80");
    QTest::newRow("Latin-1 every byte a character")
        << QList<QByteArray>{"\xe9\xff\x00"} << TextEncoding::Latin1 << QStringLiteral("é\u00FF");
}

void TestScriptInput::textOfChunks() {
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, expected);
    ScriptInput input(encoding);
    QByteArray all;
    for (const QByteArray& chunk : chunks) {
        input.append(chunk);
        all += chunk;
        (void)input.text(); // read between chunks, as a waiting expect does
    }
    QCOMPARE(input.text(), expected);
    // Reading the text takes nothing away, and a lead byte that is still waiting is counted among
    // the bytes.
    QCOMPARE(input.bytes(), all);
}

// Text dropped from the front (a match taken) and the bytes left after it.
void TestScriptInput::droppedTextTakesItsBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<QByteArray>("bytesLeft");
    QTest::addColumn<QString>("textLeft");

    // One character dropped takes two bytes with it, so the count is in text and not in bytes.
    QTest::newRow("after a GB pair")
        << QByteArray("\xd6\xd0xy") << 1 << QByteArray("xy") << QStringLiteral("xy");
    // The lead byte has no text yet, so dropping both characters must leave it in place for its
    // partner.
    QTest::newRow("up to a lead byte still waiting")
        << QByteArray("ab\xd6") << 2 << QByteArray("\xd6") << QString();
    QTest::newRow("everything") << QByteArray("\xd6\xd0\xce\xc4") << 2 << QByteArray() << QString();
    QTest::newRow("none") << QByteArray("ab") << 0 << QByteArray("ab") << QStringLiteral("ab");
}

void TestScriptInput::droppedTextTakesItsBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, dropped);
    QFETCH(QByteArray, bytesLeft);
    QFETCH(QString, textLeft);
    ScriptInput input(TextEncoding::Gb);
    input.append(bytes);
    (void)input.text();
    input.dropText(dropped);
    QCOMPARE(input.bytes(), bytesLeft);
    QCOMPARE(input.text(), textLeft);
    // What arrives next reads on from there.
    input.append("\xd0!");
    // A lead byte left over pairs with the new 0xd0 and gives 中. In the other rows 0xd0 is itself
    // a lead byte, and since ! can't be its partner it becomes U+FFFD.
    QCOMPARE(input.text(), textLeft + (bytesLeft.endsWith('\xd6') ? QStringLiteral("中!")
                                                                  : QStringLiteral("\uFFFD!")));
}

// Chunks, and the lines taken after each of them.
void TestScriptInput::lines_data() {
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("LF, CR LF and CR")
        << QList<QByteArray>{"a\nb\r\nc\rd"} << QStringList{"a", "b", "c"};
    // A CR at the end of the input already ends a line, so an LF that comes first in the next
    // chunk belongs to it and must not yield an empty line.
    QTest::newRow("CR LF split: the LF is taken with its CR")
        << QList<QByteArray>{"a\r", "\nb\n"} << QStringList{"a", "b"};
    QTest::newRow("CR then a line that starts at once")
        << QList<QByteArray>{"a\r", "b\n"} << QStringList{"a", "b"};
    // The three ends are LF, CR LF and a last CR that counts without waiting for what follows.
    QTest::newRow("empty lines") << QList<QByteArray>{"\n\r\n\r"} << QStringList{"", "", ""};
    QTest::newRow("no line end yet") << QList<QByteArray>{"abc"} << QStringList{};
}

void TestScriptInput::lines() {
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QStringList, expected);
    ScriptInput input(TextEncoding::Gb);
    QStringList taken;
    for (const QByteArray& chunk : chunks) {
        input.append(chunk);
        // The loop tests whether the optional holds a value, so an empty line is taken like the
        // others and only the lack of a full line stops it.
        while (const std::optional<QString> line = input.takeLine())
            taken << *line;
    }
    QCOMPARE(taken, expected);
}

// A read that ends inside a character leaves the rest as bytes that start none.
void TestScriptInput::bytesTakenUnderTheText() {
    ScriptInput input(TextEncoding::Gb);
    input.append("a\xd6\xd0!");
    QCOMPARE(input.text(), QStringLiteral("a中!"));
    // The count is in bytes and cuts the pair in two. The 0xd0 left behind is then decoded afresh
    // as a lead byte without a partner.
    QCOMPARE(input.takeBytes(2), QByteArray("a\xd6"));
    QCOMPARE(input.text(), QStringLiteral("\uFFFD!"));
    // Asking for more than there is gives the two bytes left, and the next read gives an empty
    // array.
    QCOMPARE(input.takeBytes(10), QByteArray("\xd0!"));
    QCOMPARE(input.text(), QString());
    QCOMPARE(input.takeBytes(1), QByteArray());
}

QTEST_GUILESS_MAIN(TestScriptInput)
#include "tst_script_input.moc"
