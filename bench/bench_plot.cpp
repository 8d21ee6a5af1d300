// SPDX-License-Identifier: GPL-3.0-or-later
// The plot window's figures, measured on the real window and port with lines written into a
// pseudo-terminal: with 8 and with 32 channels at 1,000 lines a second, every value must come
// out of the CSV export, the plot must redraw at least 30 times a second, the window must
// answer within 50 ms, and the plot's own processor cost (the same load with the plot closed,
// subtracted) must stay within 15 % of one core; 8 channels of 1,000,000 samples must take at
// most 150 MB more than the same flood without the plot; the core's line parser must read at
// least 20 MB/s of such lines. Run under Xvfb from a Release build (bench/plot.sh does both);
// --seconds N shortens the 60-s runs.
#include "answer_probe.h"
#include "core/plot/plot_csv.h"
#include "core/plot/plot_line_parser.h"
#include "core/plot/plot_line_reader.h"
#include "core/plot/plot_samples.h"
#include "device_window.h"
#include "test_files.h"
#include "ui/plot/plot_window.h"
#include "ui/receive/receive_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <optional>
#include <qcustomplot.h>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

constexpr int kLinesPerSecond = 1000;
constexpr double kTargetRedraws = 30;
constexpr double kTargetAnswerMs = 50;
constexpr double kTargetPlotCpuPercent = 15;
constexpr double kTargetMemoryMB = 150;
constexpr double kTargetParserMBps = 20;
constexpr qint64 kMemorySamples = 1'000'000;
constexpr double kTargetExportRatio = 2;

double cpuSeconds() {
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    return double(self.ru_utime.tv_sec + self.ru_stime.tv_sec) +
           double(self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1e6;
}

double residentMB() {
    for (const QByteArray& line : contents("/proc/self/status").split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// Runs the event loop until done() or the deadline, checking every 5 ms. The loop sleeps
// while no event waits, so that the waiting adds no processor time of its own to the figures.
bool waitFor(const std::function<bool()>& done, int deadlineMs) {
    if (done())
        return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= deadlineMs)
            loop.quit();
    });
    check.start();
    loop.exec();
    return done();
}

// Lines of named values, "ch1=12.345 ch2=-0.5 ...", and each line's values as the CSV writes
// them.
struct Lines {
    QByteArray bytes;
    std::vector<qsizetype> ends; // the end of each line in bytes
    QByteArrayList rows;         // "12.345,-0.5,..."
};

Lines makeLines(int channels, qint64 count, quint32 seed) {
    QRandomGenerator random(seed);
    Lines lines;
    lines.ends.reserve(count);
    for (qint64 line = 0; line < count; ++line) {
        QByteArray row;
        for (int channel = 1; channel <= channels; ++channel) {
            const QByteArray value =
                csvNumber(double(random.bounded(-1'000'000, 1'000'000)) / 1000);
            lines.bytes += "ch" + QByteArray::number(channel) + '=' + value +
                           (channel < channels ? " " : "\r\n");
            row += (channel > 1 ? "," : "") + value;
        }
        lines.rows << row;
        lines.ends.push_back(lines.bytes.size());
    }
    return lines;
}

struct Bench {
    DeviceWindow device;
    QElapsedTimer clock;

    Bench() {
        clock.start();
        device.window->show();
    }

    PlotWindow* openPlot() {
        auto* view = device.find<ReceiveView>("DISPLAY");
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                                view->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(view->viewport(), &click);
        QMenu* menu = nullptr;
        waitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
                10'000);
        if (!menu)
            qFatal("the receive area's menu did not open");
        menu->findChild<QAction*>("plot")->trigger();
        menu->close();
        PlotWindow* plot = device.window->plotWindow();
        waitFor([&] { return plot->isVisible(); }, 10'000);
        return plot;
    }

    void closePlot() {
        QPointer<PlotWindow> plot = device.window->plotWindow();
        plot->close();
        // Closing deletes it later, which no event loop of this program's own start does:
        // the bench runs without QApplication::exec().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (plot)
            qFatal("the plot window was not deleted when closed");
    }

    struct Run {
        double seconds = 0;
        double cpuSeconds = 0;
        double worstAnswerMs = 0;
        int redraws = 0;
    };

    // Writes the lines at kLinesPerSecond from a thread of its own while a second thread asks
    // the window to answer every 10 ms; returns once every line has been read.
    Run paced(const Lines& lines, PlotWindow* plot) {
        AnswerProbe probe(clock);
        Run run;
        QMetaObject::Connection counting;
        if (plot)
            counting = QObject::connect(plot->findChild<QCustomPlot*>("plot"),
                                        &QCustomPlot::afterReplot, [&run] { ++run.redraws; });
        std::atomic<bool> writing{true};
        const double cpuBefore = cpuSeconds();
        const qint64 startNs = clock.nsecsElapsed();
        std::thread writer([&] {
            const auto start = std::chrono::steady_clock::now();
            size_t sent = 0;
            while (sent < lines.ends.size()) {
                const auto elapsed = std::chrono::steady_clock::now() - start;
                const size_t due = std::min(
                    lines.ends.size(),
                    size_t(std::chrono::duration<double>(elapsed).count() * kLinesPerSecond) + 1);
                if (due > sent) {
                    const qsizetype from = sent ? lines.ends[sent - 1] : 0;
                    device.pty.writeAllAtMaster(lines.bytes.mid(from, lines.ends[due - 1] - from));
                    sent = due;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            writing = false;
        });
        std::optional<ProbeAsker> asker(std::in_place, probe, writing);
        const qint64 expected = qint64(lines.ends.size());
        const qint64 before = plot ? plot->samples().lineCount() : 0;
        const QByteArray lastLine = lines.rows.back();
        waitFor([&] { return !writing; }, 24 * 3600 * 1000);
        if (plot)
            waitFor([&] { return plot->samples().lineCount() - before == expected; }, 30'000);
        else
            waitFor([&] { return device.session->bytesWaiting() == 0; }, 30'000);
        writer.join();
        asker.reset();
        QCoreApplication::sendPostedEvents(&probe);
        run.seconds = double(clock.nsecsElapsed() - startNs) / 1e9;
        run.cpuSeconds = cpuSeconds() - cpuBefore;
        run.worstAnswerMs = probe.worstMs();
        QObject::disconnect(counting);
        return run;
    }

    // Exports the CSV and counts the rows whose values are the ones sent.
    qint64 csvMatches(PlotWindow* plot, const Lines& lines) {
        QTemporaryDir dir;
        const QString path = dir.filePath("plot.csv");
        device.platform.saveAnswers.push_back(path);
        plot->findChild<QPushButton*>("plotExportCsv")->click();
        waitFor([&] { return !plot->exportingCsv(); }, 600'000);
        QByteArrayList rows = contents(path).split('\n');
        if (rows.size() < 2)
            return 0;
        const QByteArray header = rows.takeFirst();
        rows.removeLast();
        qint64 matches = 0;
        for (qsizetype i = 0; i < std::min(rows.size(), lines.rows.size()); ++i) {
            const QByteArray row = rows[i].chopped(1);
            const bool same = row.mid(row.indexOf(',') + 1) == lines.rows[i];
            if (!same && matches == i)
                std::printf("  first row that differs, %lld: %s\n  sent: %s\n  columns: %s\n",
                            qlonglong(i), row.left(200).constData(),
                            lines.rows[i].left(200).constData(), header.left(200).constData());
            matches += same;
        }
        return matches;
    }
};

void loadFigures(Bench& bench, int channels, int seconds, bool withCost) {
    const Lines lines = makeLines(channels, qint64(seconds) * kLinesPerSecond, 21 + channels);
    std::printf("%d channels, %d lines/s, %d s:\n", channels, kLinesPerSecond, seconds);
    Bench::Run closed;
    if (withCost)
        closed = bench.paced(lines, nullptr);
    PlotWindow* plot = bench.openPlot();
    const Bench::Run open = bench.paced(lines, plot);
    const qint64 matches = bench.csvMatches(plot, lines);
    bench.closePlot();
    std::printf("  %-34s %lld of %lld lines (%s)\n", "values in the CSV", qlonglong(matches),
                qlonglong(lines.rows.size()), matches == lines.rows.size() ? "all" : "NOT ALL");
    std::printf("  %-34s %.1f ms (x%.2f of the %.0f ms allowed)\n", "window's longest answer",
                open.worstAnswerMs, open.worstAnswerMs / kTargetAnswerMs, kTargetAnswerMs);
    if (!withCost)
        return;
    const double redraws = open.redraws / open.seconds;
    std::printf("  %-34s %.1f /s (x%.2f of the %.0f asked)\n", "redraws", redraws,
                redraws / kTargetRedraws, kTargetRedraws);
    const double openCpu = open.cpuSeconds / open.seconds * 100;
    const double closedCpu = closed.cpuSeconds / closed.seconds * 100;
    std::printf("  %-34s %.1f %% of a core (open %.1f %%, closed %.1f %%; x%.2f of the %.0f %% "
                "allowed)\n",
                "the plot's own cost", openCpu - closedCpu, openCpu, closedCpu,
                (openCpu - closedCpu) / kTargetPlotCpuPercent, kTargetPlotCpuPercent);
}

// Resident memory once the window settled after a flood and the allocator gave back what was
// freed: what the program holds, not the flood's passing buffers.
double heldMB() {
    waitFor([] { return false; }, 200);
    malloc_trim(0);
    return residentMB();
}

void memoryFigure(Bench& bench) {
    const Lines lines = makeLines(8, kMemorySamples, 99);
    auto flood = [&](PlotWindow* plot) {
        std::atomic<bool> written{false};
        std::thread writer([&] {
            bench.device.pty.writeAllAtMaster(lines.bytes);
            written = true;
        });
        if (plot)
            waitFor([&] { return plot->samples().lineCount() == kMemorySamples; }, 600'000);
        else
            waitFor([&] { return written && bench.device.session->bytesWaiting() == 0; }, 600'000);
        writer.join();
    };
    flood(nullptr);
    const double without = heldMB();
    PlotWindow* plot = bench.openPlot();
    flood(plot);
    const double with = heldMB();
    std::printf("8 channels x %lld samples kept: %lld kept, %.1f MB more than the same flood "
                "without the plot (x%.2f of the %.0f MB allowed)\n",
                qlonglong(kMemorySamples), qlonglong(plot->samples().sampleCount(7)),
                with - without, (with - without) / kTargetMemoryMB, kTargetMemoryMB);
    bench.closePlot();
}

// 64 channels of kMemorySamples lines each, kept by the samples alone: what they hold once the
// channels' shares of the memory limit are full.
void wideMemoryFigure() {
    malloc_trim(0);
    const double before = residentMB();
    {
        PlotSamples samples;
        std::vector<QString> names;
        for (int channel = 0; channel < PlotSamples::kMaxChannels; ++channel)
            names.push_back("ch" + QString::number(channel));
        std::vector<PlotField> fields;
        for (const QString& name : names)
            fields.push_back({name, 0, 0});
        for (qint64 line = 0; line < kMemorySamples; ++line) {
            for (PlotField& field : fields)
                field.value = double(line);
            samples.addLine(line, fields);
        }
        malloc_trim(0);
        const double held = residentMB() - before;
        std::printf("64 channels x %lld samples: %lld kept each, %.1f MB held (x%.2f of the %d MB "
                    "limit)\n",
                    qlonglong(kMemorySamples), qlonglong(samples.sampleCount(0)), held,
                    held / PlotSamples::kDefaultMemoryMB, PlotSamples::kDefaultMemoryMB);
    }
}

// The plot filled to its memory limit with 64 channels, then exported: how long the window
// takes to answer while the file is written, against the time the same file takes written on
// the window's thread (which it stood still for before).
void exportFigure(Bench& bench) {
    PlotWindow* plot = bench.openPlot();
    const qsizetype lines = (qint64(PlotSamples::kDefaultMemoryMB) << 20) / 16 / 64;
    QByteArray bytes;
    QRandomGenerator random(64);
    for (qsizetype line = 0; line < lines; ++line) {
        for (int channel = 0; channel < 64; ++channel)
            bytes += "c" + QByteArray::number(channel) + '=' +
                     csvNumber(double(random.bounded(-1'000'000, 1'000'000)) / 1000) + ' ';
        bytes += '\n';
        if (bytes.size() > (8 << 20)) {
            plot->receive({bytes, {0, false}});
            bytes.clear();
        }
    }
    plot->receive({bytes, {0, false}});
    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    {
        QFile file(dir.filePath("synchronous.csv"));
        file.open(QIODevice::WriteOnly);
        if (!writePlotCsv(plot->samples(), file).isEmpty())
            qFatal("the CSV was not written");
    }
    const double synchronousS = double(timer.nsecsElapsed()) / 1e9;
    const qint64 size = QFileInfo(dir.filePath("synchronous.csv")).size();

    // The plot draws what it was given first, 13 million samples: that is no part of the export.
    waitFor([] { return false; }, 1000);
    AnswerProbe probe(bench.clock);
    std::atomic<bool> exporting{true};
    const QString path = dir.filePath("plot.csv");
    bench.device.platform.saveAnswers.push_back(path);
    std::optional<ProbeAsker> asker(std::in_place, probe, exporting);
    timer.restart();
    plot->findChild<QPushButton*>("plotExportCsv")->click();
    const double clickMs = double(timer.nsecsElapsed()) / 1e6;
    waitFor([&] { return !plot->exportingCsv(); }, 600'000);
    const double exportS = double(timer.nsecsElapsed()) / 1e9;
    exporting = false;
    asker.reset();
    QCoreApplication::sendPostedEvents(&probe);
    const bool same = contents(path) == contents(dir.filePath("synchronous.csv"));
    std::printf("CSV export of 64 channels x %lld samples (%.0f MB of CSV, %s the synchronous "
                "writer's bytes):\n",
                qlonglong(lines), double(size) / 1e6, same ? "the same as" : "NOT");
    std::printf("  %-34s %.1f ms (x%.2f of the %.0f ms allowed; the click itself %.0f "
                "ms)\n",
                "window's longest answer", probe.worstMs(), probe.worstMs() / kTargetAnswerMs,
                kTargetAnswerMs, clickMs);
    std::printf("  %-34s %.2f s, on the window's thread %.2f s (x%.2f of it; at most x%.0f "
                "allowed)\n",
                "export", exportS, synchronousS, exportS / synchronousS, kTargetExportRatio);
    bench.closePlot();
}

void parserFigure() {
    const Lines lines = makeLines(8, 200'000, 5);
    const QString text = QString::fromLatin1(lines.bytes);
    std::vector<PlotField> fields;
    QElapsedTimer clock;
    clock.start();
    qsizetype start = 0;
    qint64 values = 0;
    for (const qsizetype end : lines.ends) {
        parsePlotLine(QStringView(text).sliced(start, end - 2 - start), fields);
        values += qint64(fields.size());
        start = end;
    }
    const double parserMBps =
        double(lines.bytes.size()) / 1e6 / (double(clock.nsecsElapsed()) / 1e9);
    PlotSamples samples;
    PlotLineReader reader(samples, 0);
    clock.restart();
    reader.feed(lines.bytes, 0);
    const double readerMBps =
        double(lines.bytes.size()) / 1e6 / (double(clock.nsecsElapsed()) / 1e9);
    std::printf("parser alone: %.1f MB/s (x%.2f of the %.0f MB/s asked; %lld values); with line "
                "cutting, decoding and keeping: %.1f MB/s\n",
                parserMBps, parserMBps / kTargetParserMBps, kTargetParserMBps, qlonglong(values),
                readerMBps);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int seconds = 60;
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf("--seconds"); at >= 0 && at + 1 < arguments.size())
        seconds = std::max(1, arguments[at + 1].toInt());
    std::printf("Plot benchmark (platform %s)\n", qPrintable(QGuiApplication::platformName()));
    parserFigure();
    Bench bench;
    if (!bench.device.port->isOpen()) {
        std::fprintf(stderr, "the pseudo-terminal did not open\n");
        return 1;
    }
    loadFigures(bench, 8, seconds, true);
    loadFigures(bench, 32, seconds, false);
    memoryFigure(bench);
    wideMemoryFigure();
    exportFigure(bench);
    return 0;
}
