// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/period_field.h"

#include <QTest>

Q_DECLARE_METATYPE(PeriodVerdict)

class TestPeriodField : public QObject {
    Q_OBJECT
  private slots:
    void check_data();
    void check();
    void conversion_data();
    void conversion();
    void notAnIntegerMessageQuotesTheText_data();
    void notAnIntegerMessageQuotesTheText();
};

void TestPeriodField::check_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<PeriodVerdict>("verdict");
    QTest::addColumn<int>("period");

    using V = PeriodVerdict;
    QTest::newRow("leading zero") << "0500" << V::Accepted << 500;
    QTest::newRow("smallest") << "1" << V::Accepted << 1;
    QTest::newRow("largest") << "65535" << V::Accepted << 65535;
    QTest::newRow("default") << "1000" << V::Accepted << 1000;
    QTest::newRow("one above the largest") << "65536" << V::OutOfRange << 0;
    QTest::newRow("zero") << "0" << V::OutOfRange << 0;
    QTest::newRow("int32 max") << "2147483647" << V::OutOfRange << 0;
    QTest::newRow("int32 max after zeros") << "0002147483647" << V::OutOfRange << 0;
    QTest::newRow("minus sign") << "-5" << V::NotADigit << 0;
    QTest::newRow("space before") << " 500" << V::NotADigit << 0;
    QTest::newRow("space after") << "500 " << V::NotADigit << 0;
    QTest::newRow("decimal point") << "5.0" << V::NotADigit << 0;
    QTest::newRow("double-byte character") << QString::fromUtf8("发") << V::NotADigit << 0;
    QTest::newRow("full-width digit") << QString::fromUtf8("１") << V::NotADigit << 0;
    QTest::newRow("digits then a letter") << "65536a" << V::NotADigit << 0;
    QTest::newRow("huge digits then a letter") << "99999999999x" << V::NotADigit << 0;
    QTest::newRow("one above int32 max") << "2147483648" << V::NotAnInteger << 0;
    QTest::newRow("many digits") << "99999999999999999999" << V::NotAnInteger << 0;
    QTest::newRow("empty") << "" << V::NotAnInteger << 0;
}

void TestPeriodField::check() {
    QFETCH(QString, text);
    QFETCH(PeriodVerdict, verdict);
    QFETCH(int, period);

    const PeriodCheck result = checkPeriodText(text);
    QCOMPARE(result.verdict, verdict);
    if (verdict == PeriodVerdict::Accepted)
        QCOMPARE(result.period, period);
}

void TestPeriodField::conversion_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << "1000" << true << 1000;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("leading zeros") << "000042" << true << 42;
    QTest::newRow("int32 max") << "2147483647" << true << 2147483647;
    QTest::newRow("one above int32 max") << "2147483648" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("letter") << "12a" << false << 0;
}

void TestPeriodField::conversion() {
    QFETCH(QString, text);
    QFETCH(bool, converts);
    QFETCH(int, value);

    const std::optional<int32_t> result = toInt32(text);
    QCOMPARE(result.has_value(), converts);
    if (converts)
        QCOMPARE(*result, value);
}

void TestPeriodField::notAnIntegerMessageQuotesTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << ""
                           << "'' is not a valid integer value";
    QTest::newRow("too large") << "2147483648"
                               << "'2147483648' is not a valid integer value";
}

void TestPeriodField::notAnIntegerMessageQuotesTheText() {
    QFETCH(QString, text);
    QFETCH(QString, message);

    QCOMPARE(notAnIntegerMessage(text), message);
}

QTEST_APPLESS_MAIN(TestPeriodField)
#include "tst_period_field.moc"
