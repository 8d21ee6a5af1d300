// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/line_ending.h"

#include <QTest>

class TestLineEnding : public QObject {
    Q_OBJECT
  private slots:
    void choicesInMenuOrder();
    void rememberedKey_data();
    void rememberedKey();
    void expansion_data();
    void expansion();
};

void TestLineEnding::choicesInMenuOrder() {
    QStringList names;
    QByteArrayList bytes;
    for (const LineEnding& ending : lineEndings()) {
        names << QString::fromUtf8(ending.name);
        bytes << ending.bytes.toByteArray();
    }
    QCOMPARE(names, QStringList({QString::fromUtf8("不发送"), "CR", "LF", "CR LF"}));
    QCOMPARE(bytes, QByteArrayList({"", "\r", "\n", "\r\n"}));
}

void TestLineEnding::rememberedKey_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("none") << "none" << QByteArray();
    QTest::newRow("cr") << "cr" << QByteArray("\r");
    QTest::newRow("lf") << "lf" << QByteArray("\n");
    QTest::newRow("crlf") << "crlf" << QByteArray("\r\n");
    QTest::newRow("nothing remembered") << "" << QByteArray();
    QTest::newRow("unknown key") << "CRLF" << QByteArray();
}

void TestLineEnding::rememberedKey() {
    QFETCH(QString, key);
    QFETCH(QByteArray, bytes);

    QCOMPARE(lineEndingByKey(key).bytes.toByteArray(), bytes);
}

void TestLineEnding::expansion_data() {
    QTest::addColumn<QByteArray>("text"); // as the send area gives it: CR LF between lines
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("none: line breaks dropped")
        << QByteArray("AB\r\nC") << QByteArray() << QByteArray("ABC");
    QTest::newRow("none: lone CR and LF dropped")
        << QByteArray("A\rB\nC") << QByteArray() << QByteArray("ABC");
    QTest::newRow("none: empty") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("CR LF: one line")
        << QByteArray("AT") << QByteArray("\r\n") << QByteArray("AT\r\n");
    QTest::newRow("CR LF: final line break ends the line")
        << QByteArray("AT\r\n") << QByteArray("\r\n") << QByteArray("AT\r\n");
    QTest::newRow("CR: two lines")
        << QByteArray("AT\r\nATI") << QByteArray("\r") << QByteArray("AT\rATI\r");
    QTest::newRow("LF: empty line kept")
        << QByteArray("a\r\n\r\nb") << QByteArray("\n") << QByteArray("a\n\nb\n");
    QTest::newRow("LF: two final line breaks")
        << QByteArray("a\r\n\r\n") << QByteArray("\n") << QByteArray("a\n\n");
    QTest::newRow("CR LF: a line break alone")
        << QByteArray("\r\n") << QByteArray("\r\n") << QByteArray("\r\n");
    QTest::newRow("CR LF: empty text sends nothing")
        << QByteArray() << QByteArray("\r\n") << QByteArray();
    QTest::newRow("CR: lone LF and lone CR are breaks")
        << QByteArray("a\nb\rc") << QByteArray("\r") << QByteArray("a\rb\rc\r");
    QTest::newRow("CR LF: LF CR is two breaks")
        << QByteArray("a\n\rb") << QByteArray("\r\n") << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("other bytes untouched")
        << QByteArray("\x00\xb7\xa2\t", 4) << QByteArray("\n") << QByteArray("\x00\xb7\xa2\t\n", 5);
}

void TestLineEnding::expansion() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, ending);
    QFETCH(QByteArray, expected);

    QCOMPARE(withLineEnding(text, ending), expected);
}

QTEST_GUILESS_MAIN(TestLineEnding)
#include "tst_line_ending.moc"
