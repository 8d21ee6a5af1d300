// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_csv.h"
#include "core/plot/plot_line_parser.h"

#include <QRandomGenerator>
#include <QTest>
#include <bit>
#include <charconv>

namespace {

// The fields as "name=value" or "#position=value", space-separated, values in shortest form.
QString render(const std::vector<PlotField>& fields) {
    QStringList parts;
    for (const PlotField& field : fields) {
        const QString value = QString::fromLatin1(csvNumber(field.value));
        parts << (field.name.isEmpty() ? QStringLiteral("#%1").arg(field.position)
                                       : field.name.toString()) +
                     u'=' + value;
    }
    return parts.join(u' ');
}

QString parsed(const QString& line, PlotChannels channels = PlotChannels::NamesAndPositions) {
    std::vector<PlotField> fields;
    parsePlotLine(line, fields, channels);
    return render(fields);
}

} // namespace

class TestPlotLineParser : public QObject {
    Q_OBJECT
  private slots:
    void line_data();
    void line();
    void namesOnly_data();
    void namesOnly();
    void positionsStopAtTheChannelLimit();
    void fieldsOfTheLastLineAreCleared();
    void decimalsAreTheNearestDouble();
};

void TestPlotLineParser::line_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    // Pairs.
    QTest::newRow("colon pairs, comma") << "a:1,b:2"
                                        << "a=1 b=2";
    QTest::newRow("equals pairs with units") << "Temp=23.5C Hum=41%"
                                             << "Temp=23.5 Hum=41";
    QTest::newRow("marks apart, semicolon, tab") << "x: 1;\ty = -2"
                                                 << "x=1 y=-2";
    QTest::newRow("hex values") << "ADC0=0x3FF ADC1=0x1a2"
                                << "ADC0=1023 ADC1=418";
    QTest::newRow("GB names") << QString::fromUtf8("温度=23.5 湿度:41")
                              << QString::fromUtf8("温度=23.5 湿度=41");
    QTest::newRow("underscore name") << "_t=3"
                                     << "_t=3";
    QTest::newRow("pairs win over bare numbers") << "a=1 5 7"
                                                 << "a=1";
    QTest::newRow("pair without a number is skipped") << "a=x b=2"
                                                      << "b=2";
    QTest::newRow("unit runs up to the next separator") << "a:1b:2"
                                                        << "a=1";
    QTest::newRow("name starting with a digit is no pair") << "12:30:05"
                                                           << "#1=12";
    QTest::newRow("formula-like name is no pair") << "@a=1 +b=2"
                                                  << "";
    QTest::newRow("no name before the mark") << "=5 :3"
                                             << "";

    // Values by position.
    QTest::newRow("commas") << "1,2,3"
                            << "#1=1 #2=2 #3=3";
    QTest::newRow("mixed separators") << "1 2\t3;4"
                                      << "#1=1 #2=2 #3=3 #4=4";
    QTest::newRow("runs of spaces") << "  1   2  "
                                    << "#1=1 #2=2";
    QTest::newRow("comma and space are one separator") << "1, 2"
                                                       << "#1=1 #2=2";
    QTest::newRow("empty field is a gap") << "1,,3"
                                          << "#1=1 #3=3";
    QTest::newRow("empty field between spaces") << "1 , ,3"
                                                << "#1=1 #3=3";
    QTest::newRow("empty first field") << ",5"
                                       << "#2=5";
    QTest::newRow("text field is a gap") << "1,ok,3"
                                         << "#1=1 #3=3";
    QTest::newRow("units") << "23.5C 41%"
                           << "#1=23.5 #2=41";
    QTest::newRow("words around numbers") << "tick 5: all idle"
                                          << "#2=5";

    // Numbers.
    QTest::newRow("hexadecimal and signs") << "0x3FF -0x10 0Xff +0x1"
                                           << "#1=1023 #2=-16 #3=255 #4=1";
    QTest::newRow("decimals and exponents") << "1e3 -2.5E-2 +7 .5 5. 1e+2"
                                            << "#1=1000 #2=-0.025 #3=7 #4=0.5 #5=5 #6=100";
    QTest::newRow("exponent without digits is a unit") << "5e 6E+"
                                                       << "#1=5 #2=6";
    QTest::newRow("0x without digits is zero with a unit") << "0x 0xg"
                                                           << "#1=0 #2=0";
    QTest::newRow("negative zero") << "-0"
                                   << "#1=-0";
    QTest::newRow("nearest double") << "0.1 0.30000000000000004 123456789012345678"
                                    << "#1=0.1 #2=0.30000000000000004 #3=123456789012345680";
    QTest::newRow("largest hex") << "0xFFFFFFFFFFFFFFFF"
                                 << "#1=18446744073709551616";
    QTest::newRow("hex beyond 64 bits gives no value") << "0x10000000000000000 1"
                                                       << "#2=1";

    // Garbage.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only separators") << " ,; \t"
                                     << "";
    QTest::newRow("no number") << "hello world"
                               << "";
    QTest::newRow("nan and infinity are no numbers") << "nan inf -inf NaN Infinity"
                                                     << "";
    QTest::newRow("overflow gives no value") << "1e999 2"
                                             << "#2=2";
    QTest::newRow("underflow gives no value") << "1e-999 2"
                                              << "#2=2";
    QTest::newRow("sign alone") << "- + -. .e5"
                                << "";
    QTest::newRow("control bytes separate, DEL is a unit")
        << QString::fromLatin1("\x01\x02 7\x7f\x1b"
                               "8")
        << "#1=7 #2=8";
    QTest::newRow("number longer than the limit gives no value")
        << QString(kMaxNumberChars + 1, u'1') + " 2"
        << "#2=2";
    QTest::newRow("number at the limit") << "0." + QString(kMaxNumberChars - 2, u'0') << "#1=0";
}

void TestPlotLineParser::line() {
    QFETCH(QString, line);
    QFETCH(QString, expected);

    QCOMPARE(parsed(line), expected);
}

// Log lines whose bare numbers (line numbers, times, counts) are no channels of their own.
void TestPlotLineParser::namesOnly_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bare numbers give nothing") << "1,2,3"
                                               << "";
    QTest::newRow("log line with a pair") << "[00123] 12:30:05 tick 7 temp=23.5C"
                                          << "temp=23.5";
    QTest::newRow("pairs of both kinds") << "0.5 a:1 7 b = 2 9"
                                         << "a=1 b=2";
    QTest::newRow("hex pair") << "42 ADC=0x10"
                              << "ADC=16";
    QTest::newRow("GB name") << QString::fromUtf8("3 温度=21") << QString::fromUtf8("温度=21");
    QTest::newRow("pair without a number") << "5 a=x"
                                           << "";
    QTest::newRow("name starting with a digit") << "12:30:05"
                                                << "";
}

void TestPlotLineParser::namesOnly() {
    QFETCH(QString, line);
    QFETCH(QString, expected);

    QCOMPARE(parsed(line, PlotChannels::NamesOnly), expected);
}

void TestPlotLineParser::positionsStopAtTheChannelLimit() {
    QStringList numbers;
    for (int i = 1; i <= kMaxPositions + 10; ++i)
        numbers << QString::number(i);
    std::vector<PlotField> fields;
    const QString line = numbers.join(u',');
    parsePlotLine(line, fields);
    QCOMPARE(int(fields.size()), kMaxPositions);
    QCOMPARE(fields.back().position, kMaxPositions);
    QCOMPARE(fields.back().value, double(kMaxPositions));
}

void TestPlotLineParser::fieldsOfTheLastLineAreCleared() {
    std::vector<PlotField> fields;
    parsePlotLine(u"1 2 3", fields);
    parsePlotLine(u"no numbers", fields);
    QVERIFY(fields.empty());
}

// Decimals of every length around the 15 digits a double holds exactly, with and without a
// fraction, a sign and an exponent: each value is bit for bit the double std::from_chars reads
// from the same text, the nearest to it.
void TestPlotLineParser::decimalsAreTheNearestDouble() {
    QRandomGenerator random(17);
    std::vector<PlotField> fields;
    for (int round = 0; round < 20'000; ++round) {
        QByteArray digits;
        const int count = random.bounded(1, 20);
        for (int i = 0; i < count; ++i)
            digits += char('0' + random.bounded(10));
        if (random.bounded(3) > 0)
            digits.insert(random.bounded(count + 1), '.');
        if (random.bounded(8) == 0)
            digits += 'e' + QByteArray::number(random.bounded(-30, 30));
        const QByteArray text = (random.bounded(2) ? "-" : "") + digits;
        double expected = 0;
        const auto [end, error] =
            std::from_chars(text.constData(), text.constData() + text.size(), expected);
        if (error != std::errc() || end != text.constData() + text.size())
            continue;
        parsePlotLine(QString::fromLatin1(text), fields);
        QVERIFY2(fields.size() == 1, text.constData());
        QVERIFY2(std::bit_cast<quint64>(fields[0].value) == std::bit_cast<quint64>(expected),
                 qPrintable(QStringLiteral("%1 read as %2, std::from_chars gives %3")
                                .arg(QString::fromLatin1(text))
                                .arg(fields[0].value, 0, 'g', 17)
                                .arg(expected, 0, 'g', 17)));
    }
}

QTEST_GUILESS_MAIN(TestPlotLineParser)
#include "tst_plot_line_parser.moc"
