#include "receive/receive_lines.h"

#include <QTest>

namespace {

// Column widths: one for a single-byte character, two for anything wider.
UnitWidths columns() {
    return UnitWidths([](char16_t character) { return character < 0x80 ? 1 : 2; });
}

QStringList shown(const ReceiveLines& lines) {
    QStringList result;
    for (int i = 0; i < lines.count(); ++i) {
        QString text;
        ReceiveLines::forEachUnit(
            lines.line(i), [&](QByteArrayView unit) { text.append(QChar(unitDisplayChar(unit))); });
        result << text;
    }
    return result;
}

void appendEach(ReceiveLines& lines, const QByteArray& bytes) {
    for (char byte : bytes) {
        lines.append(QByteArrayView(&byte, 1));
    }
}

} // namespace

// The receive area's displayed lines: appending, wrapping, the saved text and edits.
class TestReceiveLines : public QObject {
    Q_OBJECT
  private slots:
    void lineFeedsAndAppends();
    void emptyTextAndZeroBytesChangeNothing();
    void wrapsAtTheWidth_data();
    void wrapsAtTheWidth();
    void doubleByteUnitIsNeverSplit();
    void textJoinsWrappedLinesAndSeparatesOthersWithCrLf_data();
    void textJoinsWrappedLinesAndSeparatesOthersWithCrLf();
    void invalidBytesSurvive();
    void newWidthWrapsAgain();
    void editsRewrapTheirLine_data();
    void editsRewrapTheirLine();
    void editKeepsLoneLeadBytes();
    void deletingEverythingEmptiesTheArea();
    void reportsWhereLinesChanged();
};

void TestReceiveLines::lineFeedsAndAppends() {
    ReceiveLines lines(columns(), 80);
    lines.append("AB");
    lines.addLine();
    lines.append("C");
    QCOMPARE(shown(lines), QStringList({"AB", "C"}));

    ReceiveLines fromEmpty(columns(), 80);
    fromEmpty.addLine();
    QCOMPARE(fromEmpty.count(), 1);
    fromEmpty.append("x");
    QCOMPARE(shown(fromEmpty), QStringList({"x"}));
}

void TestReceiveLines::emptyTextAndZeroBytesChangeNothing() {
    ReceiveLines lines(columns(), 80);
    lines.append(QByteArrayView());
    lines.append(QByteArrayView("\0\0", 2));
    QCOMPARE(lines.count(), 0);
    lines.append(QByteArrayView("A\0B", 3));
    QCOMPARE(lines.line(0).bytes, std::string("AB"));
}

void TestReceiveLines::wrapsAtTheWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QList<int>>("lengths");
    QTest::newRow("exactly one line") << 10 << 10 << QList<int>{10};
    QTest::newRow("one more starts a line") << 10 << 11 << QList<int>{10, 1};
    QTest::newRow("three lines") << 10 << 25 << QList<int>{10, 10, 5};
}

void TestReceiveLines::wrapsAtTheWidth() {
    QFETCH(int, width);
    QFETCH(int, bytes);
    QFETCH(QList<int>, lengths);
    ReceiveLines lines(columns(), width);
    appendEach(lines, QByteArray(bytes, 'x'));
    QCOMPARE(lines.count(), lengths.size());
    for (int i = 0; i < lines.count(); ++i) {
        QCOMPARE(int(lines.line(i).bytes.size()), lengths[i]);
        QCOMPARE(lines.line(i).wrapped, i + 1 < lines.count());
    }
}

void TestReceiveLines::doubleByteUnitIsNeverSplit() {
    ReceiveLines lines(columns(), 5);
    lines.append("AAAA");
    lines.append("\xB7\xA2");
    QCOMPARE(shown(lines), QStringList({"AAAA", "发"}));
    lines.append("\xCB\xCD\xB7\xA2");
    QCOMPARE(shown(lines), QStringList({"AAAA", "发送", "发"}));
}

void TestReceiveLines::textJoinsWrappedLinesAndSeparatesOthersWithCrLf_data() {
    QTest::addColumn<QByteArray>("stream"); // '\n' is a line feed, the rest is appended
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty area") << QByteArray() << QByteArray();
    QTest::newRow("one empty line") << QByteArray("\n") << QByteArray();
    QTest::newRow("two lines") << QByteArray("AB\nC") << QByteArray("AB\r\nC");
    QTest::newRow("carriage return kept") << QByteArray("A\r\nB") << QByteArray("A\r\r\nB");
    QTest::newRow("ends with a line feed") << QByteArray("AB\n") << QByteArray("AB\r\n");
    QTest::newRow("wrapped line written as one")
        << QByteArray("0123456789abcdef\nxy") << QByteArray("0123456789abcdef\r\nxy");
}

void TestReceiveLines::textJoinsWrappedLinesAndSeparatesOthersWithCrLf() {
    QFETCH(QByteArray, stream);
    QFETCH(QByteArray, text);
    ReceiveLines lines(columns(), 6);
    for (char byte : stream) {
        if (byte == '\n') {
            lines.addLine();
        } else {
            lines.append(QByteArrayView(&byte, 1));
        }
    }
    QCOMPARE(lines.text(), text);
}

void TestReceiveLines::invalidBytesSurvive() {
    ReceiveLines lines(columns(), 80);
    lines.append("\xB7"); // its partner never came
    lines.append("A");
    lines.append("\xFF\x01"); // no character, but a pair
    lines.append("\x80");
    QCOMPARE(lines.text(), QByteArray("\xB7"
                                      "A\xFF\x01\x80"));
    QCOMPARE(shown(lines), QStringList({"\uFFFDA\uFFFD€"}));
}

void TestReceiveLines::newWidthWrapsAgain() {
    ReceiveLines lines(columns(), 10);
    lines.append("\xB7"); // lone lead byte: must not pair with the byte after it
    appendEach(lines, QByteArray(24, 'x'));
    lines.addLine();
    lines.append("yy");
    const QByteArray text = lines.text();
    QCOMPARE(lines.count(), 4);

    lines.setWrapWidth(20);
    QCOMPARE(lines.count(), 3);
    QCOMPARE(lines.text(), text);
    QCOMPARE(shown(lines).front(), "\uFFFD" + QString(18, 'x'));

    lines.setWrapWidth(100);
    QCOMPARE(lines.count(), 2);
    QCOMPARE(lines.text(), text);
}

void TestReceiveLines::editsRewrapTheirLine_data() {
    QTest::addColumn<UnitPosition>("from");
    QTest::addColumn<UnitPosition>("to");
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<UnitPosition>("end");

    // Before each edit: "0123456789" wrapped at 6 over "012345" and "6789", then "ab".
    QTest::newRow("type into a wrapped line")
        << UnitPosition{0, 2} << UnitPosition{0, 2} << QList<QByteArray>{"X"}
        << QStringList{"01X234", "56789", "ab"} << UnitPosition{0, 3};
    QTest::newRow("type at the end of a full line moves on")
        << UnitPosition{0, 6} << UnitPosition{0, 6} << QList<QByteArray>{"XY"}
        << QStringList{"012345", "XY6789", "ab"} << UnitPosition{1, 2};
    QTest::newRow("delete joins what follows")
        << UnitPosition{0, 1} << UnitPosition{0, 4} << QList<QByteArray>{""}
        << QStringList{"045678", "9", "ab"} << UnitPosition{0, 1};
    QTest::newRow("delete a line break joins two lines")
        << UnitPosition{1, 4} << UnitPosition{2, 0} << QList<QByteArray>{""}
        << QStringList{"012345", "6789ab"} << UnitPosition{1, 4};
    QTest::newRow("Enter splits a line")
        << UnitPosition{1, 1} << UnitPosition{1, 1} << QList<QByteArray>{"", ""}
        << QStringList{"012345", "6", "789", "ab"} << UnitPosition{2, 0};
    QTest::newRow("paste two lines over a selection")
        << UnitPosition{0, 3} << UnitPosition{2, 1} << QList<QByteArray>{"P", "\xB7\xA2Q"}
        << QStringList{"012P", "发Qb"} << UnitPosition{1, 2};
}

void TestReceiveLines::editsRewrapTheirLine() {
    QFETCH(UnitPosition, from);
    QFETCH(UnitPosition, to);
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QStringList, result);
    QFETCH(UnitPosition, end);
    ReceiveLines lines(columns(), 6);
    appendEach(lines, "0123456789");
    lines.addLine();
    lines.append("ab");
    QCOMPARE(lines.replace(from, to, pieces), end);
    QCOMPARE(shown(lines), result);
}

void TestReceiveLines::editKeepsLoneLeadBytes() {
    ReceiveLines lines(columns(), 80);
    lines.append("\xB7");
    lines.append("A\xFF");
    lines.replace({0, 0}, {0, 0}, {"Z"});
    QCOMPARE(lines.text(), QByteArray("Z\xB7"
                                      "A\xFF"));
    QCOMPARE(shown(lines), QStringList({"Z\uFFFDA\uFFFD"}));
}

void TestReceiveLines::deletingEverythingEmptiesTheArea() {
    ReceiveLines lines(columns(), 80);
    lines.append("AB");
    QCOMPARE(lines.replace({0, 0}, {0, 2}, {""}), UnitPosition{});
    QCOMPARE(lines.count(), 0);
}

void TestReceiveLines::reportsWhereLinesChanged() {
    ReceiveLines lines(columns(), 4);
    int notices = 0;
    lines.setChangeListener([&notices] { ++notices; });
    appendEach(lines, "abcdefgh");
    QCOMPARE(notices, 1);
    QCOMPARE(lines.takeChanges(), 0);
    QCOMPARE(lines.changedFrom(), INT_MAX);

    lines.append("i");
    lines.append("j");
    QCOMPARE(notices, 2);
    QCOMPARE(lines.takeChanges(), 2);
    lines.addLine();
    QCOMPARE(lines.takeChanges(), 3);
    lines.clear();
    QCOMPARE(lines.takeChanges(), 0);
}

QTEST_APPLESS_MAIN(TestReceiveLines)
#include "tst_receive_lines.moc"
