// SPDX-License-Identifier: GPL-3.0-or-later
// The rows a note beside the receive area's lines is wrapped into, without a widget.
#include "ui/receive/note_rows.h"

#include <QFontMetrics>
#include <QTest>

namespace {

// The face the receive area draws in: ASCII 6 px, Chinese characters 12 px wide.
QFont areaFont() {
    QFont font(QStringLiteral("WenQuanYi Zen Hei Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(12);
    return font;
}

// The rows joined again where they were broken: a space went at a break between words.
QString joined(const QStringList& rows, const QString& note) {
    QString text;
    for (const QString& row : rows) {
        if (!text.isEmpty() && note.at(text.size()) == u' ')
            text += u' ';
        text += row;
    }
    return text;
}

} // namespace

class TestReceiveNoteRows : public QObject {
    Q_OBJECT
  private slots:
    void wrappedWithinTheWidth_data();
    void wrappedWithinTheWidth();
    void cutWhenTheRowsAreTooFew();
};

void TestReceiveNoteRows::wrappedWithinTheWidth_data() {
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("columns"); // of 6 px
    QTest::addColumn<int>("rows");
    const QString reading = QString::fromUtf8("✓ 从站 1 读保持寄存器 应答 20 字节: 1, 2, 300, "
                                              "4000, 50000, 6, 7, 8, 9, 10");
    const QString english = QString::fromUtf8("✓ server 1 read holding registers response 20 "
                                              "bytes: 1, 2, 300, 4000, 50000, 6, 7, 8, 9, 10");
    QTest::newRow("a mark") << QString::fromUtf8("✗") << 2 << 1;
    QTest::newRow("fits in one row") << reading << 80 << 1;
    QTest::newRow("Chinese in two rows") << reading << 40 << 2;
    QTest::newRow("English in two rows") << english << 50 << 2;
    QTest::newRow("English in five rows") << english << 24 << 5;
    QTest::newRow("a word longer than a row") << QStringLiteral("0123456789abcdef") << 6 << 4;
}

// Each row fits its width, the rows after the first two columns narrower, and together they
// hold the whole note, in order.
void TestReceiveNoteRows::wrappedWithinTheWidth() {
    QFETCH(QString, note);
    QFETCH(int, columns);
    QFETCH(int, rows);
    const QFontMetrics metrics(areaFont());
    const int width = columns * 6;
    const int indent = 12;
    const QStringList wrapped = noteRows(note, areaFont(), width, indent, 16);
    QCOMPARE(wrapped.size(), rows);
    for (int i = 0; i < wrapped.size(); ++i) {
        QVERIFY2(metrics.horizontalAdvance(wrapped[i]) <= (i == 0 ? width : width - indent),
                 qPrintable(wrapped[i]));
        QVERIFY(!wrapped[i].endsWith(u' '));
    }
    QCOMPARE(joined(wrapped, note), note);
}

// Too few rows: the last one shows as much as fits and "…", within its width.
void TestReceiveNoteRows::cutWhenTheRowsAreTooFew() {
    const QString note = QString::fromUtf8("✓ server 1 read holding registers response 20 "
                                           "bytes: 1, 2, 300, 4000, 50000, 6, 7, 8, 9, 10");
    const QFontMetrics metrics(areaFont());
    const QStringList whole = noteRows(note, areaFont(), 120, 12, 16);
    QVERIFY(whole.size() > 2);
    const QStringList cut = noteRows(note, areaFont(), 120, 12, 2);
    QCOMPARE(cut.size(), 2);
    QCOMPARE(cut[0], whole[0]);
    QVERIFY2(cut[1].endsWith(QChar(0x2026)), qPrintable(cut[1]));
    QVERIFY(note.contains(cut[1].chopped(1)));
    QVERIFY(metrics.horizontalAdvance(cut[1]) <= 108);
    QCOMPARE(noteRows(note, areaFont(), 120, 12, 0), QStringList());
    QCOMPARE(noteRows(QString(), areaFont(), 120, 12, 4), QStringList());
}

QTEST_MAIN(TestReceiveNoteRows)
#include "tst_receive_note_rows.moc"
