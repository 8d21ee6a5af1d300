// SPDX-License-Identifier: GPL-3.0-or-later
// The console window through a real pseudo-terminal and the real port: 20 MB of coloured log
// lines of 80 columns drawn, against the same session on a pty of its own with a listener that
// only counts what it hears (the session's limit), in turns, three runs each, the medians
// compared; the window's worst answer during the console's floods; a board's full-screen
// redraw (200 x 60 cells, ten times a second) as a share of one core; and the idle console's
// processor time and wake-ups. Run from a Release build.
#include "answer_probe.h"
#include "process_usage.h"
#include "pty_pair.h"
#include "serial/qt_serial_port.h"
#include "session/session.h"
#include "test_platform.h"
#include "ui/console/console_view.h"
#include "ui/console/console_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr qsizetype kFloodBytes = 20 * 1024 * 1024;
const int kRuns = qEnvironmentVariableIntValue("BENCH_CONSOLE_RUNS") > 0
                      ? qEnvironmentVariableIntValue("BENCH_CONSOLE_RUNS")
                      : 3;
constexpr double kTargetAnswerMs = 20;
constexpr double kTargetStormShare = 0.15;
constexpr int kStormSeconds = 5;
constexpr int kIdleSeconds = 5;

// A port of its own on a fresh pty, opened as COM1 through a session.
struct Line {
    PtyPair pty;
    QtSerialPort port;
    Session session{port};
    Line() {
        qputenv("VELMORA_COM1", pty.slavePath().toLocal8Bit());
        session.setPortNumber(1);
        session.setLineSettings(LineSettings{115200});
        session.open();
    }
};

// Coloured log lines of 80 columns, as a board's logger prints them.
QByteArray colouredLines(qsizetype bytes) {
    static const char* const colours[] = {"32", "33", "31", "36", "1;35"};
    QByteArray data;
    data.reserve(bytes + 128);
    for (int n = 0; data.size() < bytes; ++n) {
        QByteArray text = "I (" + QByteArray::number(n) + ") app: reading sensor " +
                          QByteArray::number(n % 977) + ", value " + QByteArray::number(n % 4093);
        text = text.leftJustified(80, '.');
        data += "\x1b[" + QByteArray(colours[n % 5]) + "m" + text + "\x1b[0m\r\n";
    }
    return data;
}

void runUntil(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

struct Flood {
    double seconds = 0;
    double worstAnswerMs = 0;
    int paints = 0;
};

// Counts the view's paints.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

Flood floodConsole(Line& line, ConsoleWindow& console, const QByteArray& data) {
    qsizetype heard = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&line.session, &Session::received,
                         [&](const ReceivedChunk& chunk) { heard += chunk.bytes.size(); });
    PaintCounter counter;
    console.view().installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();
    AnswerProbe probe(clock);
    std::atomic<bool> running{true};
    Flood result;
    {
        ProbeAsker asker(probe, running);
        std::thread writer([&] { line.pty.writeAllAtMaster(data); });
        runUntil([&] { return heard >= data.size(); });
        // The engine's thread done with the last bytes (the window answering meanwhile), and
        // the last lines drawn.
        runUntil([&] { return console.screen().backlogBytes() == 0; });
        QCoreApplication::processEvents();
        console.view().repaint();
        result.seconds = double(clock.nsecsElapsed()) / 1e9;
        running = false;
        writer.join();
    }
    QObject::disconnect(counting);
    console.view().removeEventFilter(&counter);
    result.worstAnswerMs = probe.worstMs();
    result.paints = counter.paints;
    return result;
}

double floodBare(Line& line, const QByteArray& data) {
    qsizetype heard = 0;
    QObject listener;
    line.session.setDemand(&listener, true);
    QObject::connect(&line.session, &Session::received, &listener,
                     [&](const ReceivedChunk& chunk) { heard += chunk.bytes.size(); });
    QElapsedTimer clock;
    clock.start();
    std::thread writer([&] { line.pty.writeAllAtMaster(data); });
    runUntil([&] { return heard >= data.size(); });
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    writer.join();
    return seconds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A board's top at 10 Hz: every frame homes the cursor and redraws all 60 rows of 200 columns
// in colours, the numbers changing.
QByteArray stormFrame(int frame) {
    QByteArray data = "\x1b[H";
    for (int row = 0; row < 60; ++row) {
        QByteArray text = QByteArray::number(1000 + row) + "  root  20  0  " +
                          QByteArray::number((frame * 7 + row * 13) % 100000) + "  S  " +
                          QByteArray::number((frame + row) % 100) + ".0  process-" +
                          QByteArray::number(row);
        data += (row == 0  ? "\x1b[7m"
                 : row % 3 ? "\x1b[32m"
                           : "\x1b[1m") +
                text.leftJustified(200, ' ') + "\x1b[0m";
        if (row < 59)
            data += "\r\n";
    }
    return data;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestPlatform platform;
    auto consoleLine = std::make_unique<Line>();
    auto bareLine = std::make_unique<Line>();
    auto* console = new ConsoleWindow(consoleLine->session, platform);
    console->show();
    // 80 x 24, whatever size an earlier run left remembered.
    console->resize(console->view().sizeFor(24, 80) + QSize(2, 2));
    runUntil([&] { return console->screen().columns() == 80 && console->screen().rows() == 24; });

    const QByteArray data = colouredLines(kFloodBytes);
    std::vector<double> consoleSeconds;
    std::vector<double> bareSeconds;
    std::vector<double> answers;
    int paints = 0;
    for (int run = 0; run < kRuns; ++run) {
        const Flood flood = floodConsole(*consoleLine, *console, data);
        consoleSeconds.push_back(flood.seconds);
        answers.push_back(flood.worstAnswerMs);
        paints = std::max(paints, flood.paints);
        bareSeconds.push_back(floodBare(*bareLine, data));
        std::printf("run %d: console %.2f MB/s (%d paints, worst answer %.1f ms), bare session "
                    "%.2f MB/s\n",
                    run + 1, double(data.size()) / consoleSeconds.back() / 1e6, flood.paints,
                    flood.worstAnswerMs, double(data.size()) / bareSeconds.back() / 1e6);
    }
    const double consoleRate = double(data.size()) / median(consoleSeconds);
    const double bareRate = double(data.size()) / median(bareSeconds);
    std::printf("%-34s console %.2f MB/s, bare session %.2f MB/s, ratio %.2f\n",
                "20 MB coloured lines, drawn", consoleRate / 1e6, bareRate / 1e6,
                consoleRate / bareRate);
    // The emulator alone, fed the same lines in the reads' sizes: what the engine costs of it.
    {
        ConsoleScreen engine(24, 80);
        QElapsedTimer clock;
        clock.start();
        for (qsizetype at = 0; at < data.size(); at += 16384)
            engine.feedUtf8(
                QByteArrayView(data).sliced(at, std::min<qsizetype>(16384, data.size() - at)));
        std::printf("%-34s %.2f MB/s\n", "the engine alone, 80 x 24",
                    double(data.size()) / (double(clock.nsecsElapsed()) / 1e9) / 1e6);
    }
    std::printf("%-34s %.1f ms (target %.0f ms)\n", "window's worst answer in the flood",
                *std::max_element(answers.begin(), answers.end()), kTargetAnswerMs);
    std::printf("%-34s %s\n", "scrollback after the floods",
                qPrintable(QString::number(console->screen().scrollbackLines())));

    // The redraw storm, with the window holding 200 x 60 cells.
    console->resize(console->view().sizeFor(60, 200) + QSize(2, 2));
    runUntil([&] { return console->screen().columns() == 200 && console->screen().rows() == 60; });
    std::atomic<bool> storming{true};
    const ProcessUsage before = processUsage();
    QElapsedTimer wall;
    wall.start();
    std::thread board([&] {
        auto next = std::chrono::steady_clock::now();
        for (int frame = 0; storming; ++frame) {
            consoleLine->pty.writeAllAtMaster(stormFrame(frame));
            next += std::chrono::milliseconds(100);
            std::this_thread::sleep_until(next);
        }
    });
    runFor(kStormSeconds * 1000);
    storming = false;
    board.join();
    const ProcessUsage after = processUsage();
    const double share =
        (after.cpuSeconds - before.cpuSeconds) / (double(wall.nsecsElapsed()) / 1e9);
    std::printf("%-34s %.1f %% of one core (target %.0f %%), the board's writer included\n",
                "redraw storm, 200 x 60 at 10 Hz", share * 100, kTargetStormShare * 100);

    // Idle: the console open on an open port, nothing arriving.
    runFor(500);
    const ProcessUsage idleBefore = processUsage();
    wall.restart();
    runFor(kIdleSeconds * 1000);
    const ProcessUsage idleAfter = processUsage();
    const double idleSeconds = double(wall.nsecsElapsed()) / 1e9;
    std::printf("%-34s %.3f %% of one core, %.1f wake-ups a second (the bench's own end timer "
                "included)\n",
                "idle, console open",
                (idleAfter.cpuSeconds - idleBefore.cpuSeconds) / idleSeconds * 100,
                double(idleAfter.switches - idleBefore.switches) / idleSeconds);
    delete console;
    return 0;
}
