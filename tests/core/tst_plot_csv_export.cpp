// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_csv.h"
#include "core/plot/plot_csv_export.h"
#include "core/plot/plot_samples.h"
#include "tests/support/test_files.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

// Runs PlotCsvExport to each of its ends, written, cancelled and failed, and holds the written
// file against what writePlotCsv gives for the same samples. Each test fills a PlotSamples, starts
// a job on a path and waits in the event loop for finished, which carries the outcome and a
// failure text. Where an old file was in place, the test reads it back to see that it is
// unchanged. Outcome is made a metatype so that it can be taken out of the spy's QVariant.
Q_DECLARE_METATYPE(PlotCsvExport::Outcome)

namespace {

// Lines of eight channels, one of them on every third line only: several blocks of CSV.
void fill(PlotSamples& samples, qint64 lines) {
    std::vector<PlotField> fields;
    static const QString names[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (qint64 line = 0; line < lines; ++line) {
        fields.clear();
        for (int channel = 0; channel < 8; ++channel)
            if (channel != 7 || line % 3 == 0)
                fields.push_back({names[channel], 0, double(line) / (channel + 1) - 0.1});
        samples.addLine(line, fields);
    }
}

QByteArray synchronousCsv(const PlotSamples& samples) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // An empty text from the writer means success. QVERIFY returns without a value and so cannot
    // be used in a helper that returns one; qFatal ends the run instead.
    if (!writePlotCsv(samples, buffer).isEmpty())
        qFatal("CSV not written");
    return buffer.data();
}

// Waits for the export's end: its outcome and failure.
std::pair<PlotCsvExport::Outcome, QString> finish(PlotCsvExport& job) {
    // wait() sees only a signal that arrives while it runs, so finished has to come through the
    // event loop after start() has returned.
    QSignalSpy finished(&job, &PlotCsvExport::finished);
    job.start();
    if (!finished.wait(120'000))
        qFatal("the export did not finish");
    return {finished.at(0).at(0).value<PlotCsvExport::Outcome>(), finished.at(0).at(1).toString()};
}

} // namespace

class TestPlotCsvExport : public QObject {
    Q_OBJECT
  private slots:
    void fileIsWhatTheSynchronousWriterWrites();
    void cancelledExportLeavesTheOldFile();
    void writeFailureIsReportedAndLeavesTheOldFile();
    void unopenableFileIsReported();
};

// The file is byte for byte what the writer gives, and the progress climbs to every sample.
void TestPlotCsvExport::fileIsWhatTheSynchronousWriterWrites() {
    PlotSamples samples;
    fill(samples, 200'000);
    const QByteArray expected = synchronousCsv(samples);
    QVERIFY(expected.size() > 8 << 20);
    const QTemporaryDir dir;
    PlotCsvExport job(samples, dir.filePath("out.csv"));
    QCOMPARE(job.sampleCount(), 7 * 200'000 + 200'000 / 3 + 1);
    QSignalSpy progressed(&job, &PlotCsvExport::progressed);
    job.start();
    QSignalSpy finished(&job, &PlotCsvExport::finished);
    QVERIFY(finished.wait(120'000));
    QCOMPARE(finished.at(0).at(0).value<PlotCsvExport::Outcome>(), PlotCsvExport::Outcome::Written);
    QCOMPARE(finished.at(0).at(1).toString(), QString());
    QVERIFY(contents(dir.filePath("out.csv")) == expected);

    QVERIFY(progressed.size() >= 8);
    qint64 last = 0;
    for (const QList<QVariant>& step : progressed) {
        // Each step must be greater than the one before, and the first greater than 0.
        QVERIFY(step.at(0).toLongLong() > last);
        last = step.at(0).toLongLong();
    }
    QVERIFY(last <= job.sampleCount());
}

void TestPlotCsvExport::cancelledExportLeavesTheOldFile() {
    PlotSamples samples;
    fill(samples, 100'000);
    const QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    writeFile(path, "old");
    PlotCsvExport job(samples, path);
    // Cancelled before it starts, so the outcome does not depend on how far the export would have
    // got; start() must not forget the request.
    job.cancel();
    const auto [outcome, failure] = finish(job);
    QCOMPARE(outcome, PlotCsvExport::Outcome::Cancelled);
    QCOMPARE(contents(path), QByteArray("old"));
    // No half-written temporary file may stay beside the old one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"out.csv"}));
}

// A file size limit makes the writes fail half-way, as a full disk does.
void TestPlotCsvExport::writeFailureIsReportedAndLeavesTheOldFile() {
    PlotSamples samples;
    fill(samples, 100'000);
    const QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    writeFile(path, "old");
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited = before;
    // Only the soft limit is lowered, to 1 MiB; the hard one stays, so that the old limit can be
    // set again without privileges.
    limited.rlim_cur = 1 << 20;
    // SIGXFSZ ends the process by default. Ignored, it lets the write past the limit return an
    // error that the export can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    PlotCsvExport job(samples, path);
    const auto [outcome, failure] = finish(job);
    // Put back before the checks, because a failing QCOMPARE returns at once and would leave the
    // limit in place for the tests after it.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(outcome, PlotCsvExport::Outcome::Failed);
    QVERIFY(!failure.isEmpty());
    QCOMPARE(contents(path), QByteArray("old"));
}

void TestPlotCsvExport::unopenableFileIsReported() {
    PlotSamples samples;
    fill(samples, 10);
    PlotCsvExport job(samples, "/nonexistent-folder/out.csv");
    const auto [outcome, failure] = finish(job);
    QCOMPARE(outcome, PlotCsvExport::Outcome::Failed);
    QVERIFY(!failure.isEmpty());
}

QTEST_GUILESS_MAIN(TestPlotCsvExport)
#include "tst_plot_csv_export.moc"
