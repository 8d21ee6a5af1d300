// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_csv.h"
#include "core/plot/plot_line_parser.h"
#include "core/plot/plot_line_reader.h"
#include "core/plot/plot_samples.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

QByteArray csvOf(const PlotSamples& samples) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QString failure = writePlotCsv(samples, buffer);
    if (!failure.isEmpty())
        qFatal("CSV not written: %s", qPrintable(failure));
    return buffer.data();
}

quint64 bitsOf(double value) {
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

class TestPlotCsv : public QObject {
    Q_OBJECT
  private slots:
    void cells_data();
    void cells();
    void rowsWithGaps();
    void everyValueReadsBackExactly();
    void failedWriteIsReported();
};

void TestPlotCsv::cells_data() {
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("plain name") << csvTextCell("Temp") << QByteArray("Temp");
    QTest::newRow("GB name in UTF-8")
        << csvTextCell(QString::fromUtf8("温度")) << QString::fromUtf8("温度").toUtf8();
    QTest::newRow("quote") << csvTextCell("a\"b") << QByteArray("\"a\"\"b\"");
    QTest::newRow("comma") << csvTextCell("a,b") << QByteArray("\"a,b\"");
    QTest::newRow("zero seconds") << csvSeconds(0) << QByteArray("0.000");
    QTest::newRow("milliseconds") << csvSeconds(7) << QByteArray("0.007");
    QTest::newRow("seconds") << csvSeconds(12345) << QByteArray("12.345");
    QTest::newRow("hours") << csvSeconds(3'600'000) << QByteArray("3600.000");
    QTest::newRow("integer") << csvNumber(1023) << QByteArray("1023");
    QTest::newRow("tenth") << csvNumber(0.1) << QByteArray("0.1");
    QTest::newRow("negative zero") << csvNumber(-0.0) << QByteArray("-0");
    QTest::newRow("seventeen digits")
        << csvNumber(0.30000000000000004) << QByteArray("0.30000000000000004");
    QTest::newRow("large") << csvNumber(1e300) << QByteArray("1e+300");
    QTest::newRow("smallest") << csvNumber(5e-324) << QByteArray("5e-324");
}

void TestPlotCsv::cells() {
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, expected);
    QCOMPARE(cell, expected);
}

void TestPlotCsv::rowsWithGaps() {
    PlotSamples samples;
    PlotLineReader reader(samples, 1000);
    reader.feed("a=1 b=2\nb=-0.5\n", 1250);
    reader.feed("a=0x10\nno numbers\na=3,b=4e-3\n", 2001);

    QCOMPARE(csvOf(samples), QByteArray("time_s,a,b\r\n"
                                        "0.250,1,2\r\n"
                                        "0.250,,-0.5\r\n"
                                        "1.001,16,\r\n"
                                        "1.001,3,0.004\r\n"));
}

// Values of every kind of bit pattern, sent as text in their shortest form, parsed, kept and
// written: the CSV reads back as the very same doubles.
void TestPlotCsv::everyValueReadsBackExactly() {
    QRandomGenerator random(20261214);
    std::vector<double> sent;
    QByteArray lines;
    while (sent.size() < 20'000) {
        double value;
        const quint64 bits = random.generate64();
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        // Subnormal and tiny values read back as themselves too; values whose shortest text is
        // too long for a line field are the only ones left out.
        const QByteArray text = csvNumber(value);
        if (text.size() > kMaxNumberChars)
            continue;
        sent.push_back(value);
        lines += "v=" + text + (sent.size() % 3 ? "\n" : "\r\n");
    }
    PlotSamples samples;
    PlotLineReader reader(samples, 0);
    reader.feed(lines, 0);

    const QList<QByteArray> rows = csvOf(samples).split('\n');
    QCOMPARE(rows.size(), qsizetype(sent.size()) + 2); // header, rows, nothing after the last
    for (size_t i = 0; i < sent.size(); ++i) {
        const QByteArray cell = rows[qsizetype(i) + 1].chopped(1).split(',').at(1);
        double back = 0;
        std::from_chars(cell.constData(), cell.constData() + cell.size(), back);
        if (bitsOf(back) != bitsOf(sent[i]))
            QFAIL(qPrintable(QStringLiteral("row %1: sent %2, read back %3")
                                 .arg(i)
                                 .arg(QString::fromLatin1(csvNumber(sent[i])))
                                 .arg(QString::fromLatin1(cell))));
    }
}

void TestPlotCsv::failedWriteIsReported() {
    PlotSamples samples;
    PlotLineReader reader(samples, 0);
    reader.feed("1 2 3\n", 0);
    QFile full("/dev/full");
    QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QVERIFY(!writePlotCsv(samples, full).isEmpty());
}

QTEST_GUILESS_MAIN(TestPlotCsv)
#include "tst_plot_csv.moc"
