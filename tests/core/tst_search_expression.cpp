// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/search_expression.h"

#include <QTest>

// What the receive area's search finds in a shown line.
class TestSearchExpression : public QObject {
    Q_OBJECT
  private slots:
    void findsInALine_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("found"); // the first match; empty for none
        QTest::newRow("plain text") << "temp" << false << "a temp=23"
                                    << "temp";
        QTest::newRow("either case") << "TEMP" << false << "a Temp=23"
                                     << "Temp";
        QTest::newRow("case as typed") << "TEMP" << true << "a Temp TEMP"
                                       << "TEMP";
        QTest::newRow("case as typed, none") << "TEMP" << true << "a Temp"
                                             << "";
        QTest::newRow("Chinese") << "温度" << false << "当前温度:23"
                                 << "温度";
        QTest::newRow("a space matches the items' two") << "0D 0A" << false << "41  0D  0A  "
                                                        << "0D  0A";
        QTest::newRow("spaces around kept") << " 0A " << false << "0D  0A  42"
                                            << "  0A  ";
        QTest::newRow("symbols are not patterns") << "a.b(1)*" << false << "axb(1) a.b(1)*"
                                                  << "a.b(1)*";
        QTest::newRow("empty finds nothing") << "" << false << "abc"
                                             << "";
        QTest::newRow("spaces alone find nothing") << "  " << false << "a  b"
                                                   << "";
    }
    void findsInALine() {
        QFETCH(QString, typed);
        QFETCH(bool, matchCase);
        QFETCH(QString, line);
        QFETCH(QString, found);
        const QRegularExpression expression = searchExpression(typed, matchCase);
        QVERIFY(expression.isValid());
        QCOMPARE(expression.match(line).captured(), found);
    }
};

QTEST_APPLESS_MAIN(TestSearchExpression)
#include "tst_search_expression.moc"
