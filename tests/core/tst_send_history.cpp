// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/send_history.h"

#include <QTest>

namespace {

QStringList numbered(int from, int to) {
    QStringList texts;
    for (int i = from; i <= to; ++i)
        texts << QStringLiteral("cmd %1").arg(i);
    return texts;
}

QStringList reversed(QStringList texts) {
    std::reverse(texts.begin(), texts.end());
    return texts;
}

} // namespace

class TestSendHistory : public QObject {
    Q_OBJECT
  private slots:
    void adding_data();
    void adding();
    void rememberedTextsCleaned_data();
    void rememberedTextsCleaned();
};

void TestSendHistory::adding_data() {
    QTest::addColumn<QStringList>("sent");  // in the order sent
    QTest::addColumn<QStringList>("texts"); // newest first

    QTest::newRow("newest first") << QStringList{"a", "b", "c"} << QStringList{"c", "b", "a"};
    QTest::newRow("sent again moves up")
        << QStringList{"a", "b", "c", "a"} << QStringList{"a", "c", "b"};
    QTest::newRow("same twice kept once") << QStringList{"a", "a"} << QStringList{"a"};
    QTest::newRow("empty not kept") << QStringList{"a", ""} << QStringList{"a"};
    QTest::newRow("longest kept") << QStringList{QString(4096, u'x')}
                                  << QStringList{QString(4096, u'x')};
    QTest::newRow("longer not kept") << QStringList{"a", QString(4097, u'x')} << QStringList{"a"};
    QTest::newRow("case and spaces count")
        << QStringList{"AT", "at", "AT "} << QStringList{"AT ", "at", "AT"};
    QTest::newRow("twenty kept") << numbered(1, 20) << reversed(numbered(1, 20));
    QTest::newRow("oldest goes past twenty") << numbered(1, 25) << reversed(numbered(6, 25));
    QTest::newRow("an old one sent again when full")
        << numbered(1, 20) + QStringList{"cmd 1"}
        << QStringList{"cmd 1"} + reversed(numbered(2, 20));
}

void TestSendHistory::adding() {
    QFETCH(QStringList, sent);
    QFETCH(QStringList, texts);

    SendHistory history;
    for (const QString& text : sent)
        history.add(text);
    QCOMPARE(history.texts(), texts);
}

void TestSendHistory::rememberedTextsCleaned_data() {
    QTest::addColumn<QStringList>("remembered");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("as remembered") << QStringList{"b", "a"} << QStringList{"b", "a"};
    QTest::newRow("repeats and empties dropped")
        << QStringList{"b", "", "a", "b"} << QStringList{"b", "a"};
    QTest::newRow("no more than twenty") << numbered(1, 30) << numbered(1, 20);
    QTest::newRow("too long dropped") << QStringList{QString(5000, u'x'), "a"} << QStringList{"a"};
}

void TestSendHistory::rememberedTextsCleaned() {
    QFETCH(QStringList, remembered);
    QFETCH(QStringList, texts);

    QCOMPARE(SendHistory(remembered).texts(), texts);
}

QTEST_GUILESS_MAIN(TestSendHistory)
#include "tst_send_history.moc"
