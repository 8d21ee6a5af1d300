// SPDX-License-Identifier: GPL-3.0-or-later
// Receive throughput, responsiveness during a flood, and idle cost, measured
// through a real pseudo-terminal and the real port. Run from a Release build. Each flood runs
// three times through the window and three times through a bare QSerialPort reader on a pty of
// its own, taking turns; the figures are the medians, and Velmora's rate is given as a ratio
// to the bare reader's. The hex and decimal displays are held to the same ratio. With
// --timestamps-and-capture the same runs go with timestamps shown and every byte captured to a
// file. Coloured log lines, read with ANSI colours on, are held to half the plain text's ratio,
// and the memory they leave to within 10 MB of the plain text's; the plain text lines with 20
// highlight rules (one of them showing only the lines it matches) are held to half its ratio
// too. One more hex row sends frames
// of 2,048 bytes and their CRC-16/MODBUS, each followed by 5 ms of silence, divides them into
// frames by 2 ms of silence and checks each frame. The last rows
// hold the window's thread busy for a second every two seconds during a flood and give the
// sender's longest blocked write, for the window and for a reader on the window's thread.
// Three rows turn on together, through the window's own menus, what a user turns on at once:
// coloured text lines of four numbers with timestamps, the capture, a search marking a word on
// every line and the plot open; hex Modbus RTU frames read and checked, with timestamps and
// the capture; decimal with timestamps and the capture. Each capture is checked to hold every
// byte of its runs in order. The text and the decimal ones take 20 MB a run and give the rate
// they kept up over it. Before them, a text row writes the automatic log meanwhile, as text
// with a timestamp on each line, held to half the bare reader's rate; its files are checked to
// hold every line of the runs.
#include "answer_probe.h"
#include "core/checksum/checksum.h"
#include "core/receive/display_format.h"
#include "core/receive/highlight_rules.h"
#include "process_usage.h"
#include "pty_pair.h"
#include "serial/qt_serial_port.h"
#include "session/session.h"
#include "test_platform.h"
#include "ui/console/console_screen.h"
#include "ui/console/console_window.h"
#include "ui/controls/check_box.h"
#include "ui/controls/panel.h"
#include "ui/plot/plot_window.h"
#include "ui/receive/frame_check.h"
#include "ui/receive/receive_auto_log.h"
#include "ui/receive/receive_panel.h"
#include "ui/receive/receive_recording.h"
#include "ui/receive/receive_view.h"
#include "ui/receive/search_bar.h"
#include "ui/window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <optional>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kLineRate = 115200.0 / 10.0; // bytes a second at 115200 baud, 8N1
constexpr double kOneBytePerMs = 1000.0;
constexpr double kTargetTextRatio = 0.5;
// Coloured logs against the plain text's ratio, and the memory they may add.
constexpr double kTargetColouredShare = 0.5;
constexpr double kTargetColouredMemoryMB = 10.0;
constexpr double kTargetHexRatio = 0.35;  // hex and decimal
constexpr double kTargetAllOnRatio = 0.5; // every row with everything on
// The text lines with highlight rules against the plain text's ratio, and how many rules.
constexpr double kTargetHighlightShare = 0.5;
constexpr int kHighlightRules = 20;
constexpr double kTargetAutoLogRatio = 0.5; // text with the automatic log written meanwhile
constexpr double kTargetConsoleRatio = 0.5; // coloured lines with the console open beside
constexpr double kTargetResponseMs = 20.0;
constexpr double kTargetUpdateGapMs = 100.0; // at least ten updates a second
constexpr double kTargetIdleCpuPercent = 0.05;
constexpr double kTargetIdleWakeups = 5.0;
constexpr double kTargetMemoryMB = 40.0;
constexpr double kTargetAllOnMemoryMB = 60.0; // after the rows with everything on
// A sender held back this long would, on a real line without flow control, have lost bytes.
constexpr double kTargetBlockedWriteMs = 10.0;
constexpr qsizetype kBusyFloodBytes = 4 * 1024 * 1024;
constexpr int kBusyMs = 1000;      // the window's thread is held this long
constexpr int kBusyEveryMs = 2000; // every this often
constexpr qsizetype kTextBytes = 10'000'000;
constexpr qsizetype kHexBytes = 5'000'000; // random bytes for the hex and the decimal display
// The text and the decimal rows with everything on: each run this long, sustained at least so
// fast on this machine's pty.
constexpr qsizetype kAllOnBytes = 20'000'000;
constexpr double kTargetAllOnMBps = 40.0;
constexpr int kRuns = 3;
// Checked frames: their size, the silence that ends one, and the device's silence after each,
// long enough that a reader late by a few milliseconds on a busy machine still sees it.
constexpr qsizetype kFrameBytes = 2048;
constexpr int kFrameGapMs = 2;
constexpr std::chrono::microseconds kFrameSilence{5000};
// Modbus RTU answers of 248 data bytes (the most a frame holds), and how many bytes of them.
constexpr qsizetype kModbusDataBytes = 248;
constexpr qsizetype kModbusBytes = 256 * 1024;
// The word the search marks, on every line of the text with everything on.
constexpr char kSearchWord[] = "sensor";

// What a reader took of a flood: how much, a hash of it in order, and when the last byte came.
struct Tally {
    void expect(qint64 bytes) {
        taken = 0;
        expected = bytes;
        hash = 14695981039346656037ull;
        doneNs = -1;
        clock.start();
    }
    void add(QByteArrayView bytes) {
        for (const char byte : bytes)
            hash = (hash ^ uint8_t(byte)) * 1099511628211ull;
        taken += bytes.size();
        if (taken >= expected && doneNs < 0)
            doneNs = clock.nsecsElapsed();
    }

    qint64 taken = 0;
    qint64 expected = 0;
    uint64_t hash = 0;
    qint64 doneNs = -1;
    QElapsedTimer clock;
};

uint64_t fnv(const QByteArray& bytes) {
    Tally tally;
    tally.expect(bytes.size());
    tally.add(bytes);
    return tally.hash;
}

// The bare reader: a QSerialPort with the read buffer the program uses, on a pty of its own,
// taking everything in readyRead and discarding it.
class BareReader {
  public:
    BareReader() {
        m_port.setPortName(m_pty.slavePath());
        m_port.setReadBufferSize(2048);
        m_port.open(QIODevice::ReadWrite);
        QObject::connect(&m_port, &QSerialPort::readyRead, [this] { tally.add(m_port.readAll()); });
    }
    [[nodiscard]] bool isOpen() const { return m_port.isOpen(); }
    [[nodiscard]] int masterFd() const { return m_pty.masterFd(); }
    [[nodiscard]] PtyPair& pty() { return m_pty; }

    Tally tally;

  private:
    PtyPair m_pty;
    QSerialPort m_port;
};

// Records when a widget paints while a flood runs, to find the longest time without an update.
class PaintWatch : public QObject {
  public:
    PaintWatch(QWidget& widget, const QElapsedTimer& clock) : m_clock(clock) {
        widget.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            paintsNs.push_back(m_clock.nsecsElapsed());
        return false;
    }
    // The longest time between two paints, or between the ends of the span and the paints
    // nearest them, within [fromNs, toNs].
    [[nodiscard]] double longestGapMs(qint64 fromNs, qint64 toNs) const {
        qint64 last = fromNs;
        qint64 longest = 0;
        for (const qint64 at : paintsNs) {
            if (at < fromNs || at > toNs)
                continue;
            longest = std::max(longest, at - last);
            last = at;
        }
        return double(std::max(longest, toNs - last)) / 1e6;
    }
    std::vector<qint64> paintsNs;

  private:
    const QElapsedTimer& m_clock;
};

// How the device sends a flood: as fast as it is taken, at a rate (in 10 ms slices), or in
// frames of frameBytes, each followed by a silence.
struct Pace {
    double bytesPerSecond = 0;
    qsizetype frameBytes = 0;
    std::chrono::microseconds silence{0};
};

// Writes all bytes at the device's end as paced.
void writeAtDevice(int master, const QByteArray& bytes, const Pace& pace) {
    const auto start = std::chrono::steady_clock::now();
    qsizetype done = 0;
    qsizetype frameEnd = pace.frameBytes;
    while (done < bytes.size()) {
        qsizetype allowed = bytes.size();
        if (pace.frameBytes > 0) {
            if (done == frameEnd) {
                std::this_thread::sleep_for(pace.silence);
                frameEnd += pace.frameBytes;
            }
            allowed = std::min(bytes.size(), frameEnd);
        } else if (pace.bytesPerSecond > 0) {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allowed = std::min<qsizetype>(bytes.size(), qsizetype(seconds * pace.bytesPerSecond));
            if (allowed <= done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
        }
        const ssize_t n = ::write(master, bytes.constData() + done, size_t(allowed - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno != EAGAIN) {
            return;
        } else {
            pollfd pfd{master, POLLOUT, 0};
            ::poll(&pfd, 1, 50);
        }
    }
}

QByteArray textLines(qsizetype size) {
    QByteArray text;
    for (int line = 0; text.size() < size; ++line) {
        QByteArray row = "line " + QByteArray::number(line) + ": ";
        row += QByteArray(49 - row.size(), 'x');
        text += row + '\n';
    }
    text.truncate(size);
    return text;
}

// Log lines as an ESP32 prints them: each in its level's colour, reset before the line's end.
QByteArray colouredLines(qsizetype size) {
    static const char* const levels[] = {"\x1b[0;32mI", "\x1b[0;33mW", "\x1b[0;31mE"};
    QByteArray text;
    for (int line = 0; text.size() < size; ++line) {
        QByteArray row =
            QByteArray(levels[line % 3]) + " (" + QByteArray::number(line) + ") boot: ";
        row += QByteArray(56 - row.size(), 'x');
        text += row + "\x1b[0m\r\n";
    }
    text.truncate(size);
    return text;
}

// Coloured lines of four numbers after a word, as a board prints its readings.
QByteArray readingLines(qsizetype size) {
    static const char* const colours[] = {"\x1b[0;32m", "\x1b[0;33m", "\x1b[0;36m"};
    QByteArray text;
    for (int line = 0; text.size() < size; ++line) {
        text += QByteArray(colours[line % 3]) + kSearchWord + ' ' + QByteArray::number(line) + ' ' +
                QByteArray::number(line % 1000 - 500) + ' ' +
                QByteArray::number(double(line % 377) / 8.0) + ' ' +
                QByteArray::number(line % 65536) + "\x1b[0m\r\n";
    }
    text.truncate(size);
    return text;
}

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(115200);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// Frames of random bytes, each of frameBytes with its checksum as the last bytes.
QByteArray checkedFrames(qsizetype size, qsizetype frameBytes, const Checksum& checksum) {
    const QByteArray payload = randomBytes(size);
    const qsizetype checkBytes = checksum.bytesOf({}).size();
    QByteArray frames;
    for (qsizetype at = 0; at + frameBytes <= size; at += frameBytes) {
        const QByteArrayView body = QByteArrayView(payload).sliced(at, frameBytes - checkBytes);
        frames += body;
        frames += checksum.bytesOf(body);
    }
    return frames;
}

// Modbus RTU answers to reading holding registers: address 1, function 3, the byte count, the
// registers' bytes and the CRC-16/MODBUS.
QByteArray modbusFrames(qsizetype size, const Checksum& crc) {
    const QByteArray registers = randomBytes(size);
    QByteArray frames;
    for (qsizetype at = 0; at + kModbusDataBytes <= size; at += kModbusDataBytes) {
        QByteArray frame = QByteArray("\x01\x03", 2) + char(kModbusDataBytes);
        frame += QByteArrayView(registers).sliced(at, kModbusDataBytes);
        frame += crc.bytesOf(frame);
        frames += frame;
    }
    return frames;
}

// Runs the event loop until the writer is done and the reader has taken every byte, or
// nothing more came for two seconds after the writer was done.
void runUntilTaken(const Tally& tally, const std::atomic<bool>& writing) {
    qint64 lastTaken = -1;
    QElapsedTimer quiet;
    quiet.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (tally.taken != lastTaken) {
            lastTaken = tally.taken;
            quiet.restart();
        }
        if (!writing && (tally.doneNs >= 0 || quiet.elapsed() >= 2000))
            loop.quit();
    });
    check.start(20);
    loop.exec();
}

struct FloodResult {
    double bytesPerSecond = 0;
    qint64 lost = 0;
    bool inOrder = false;
    double worstResponseMs = 0;
    double medianResponseMs = 0;
    double areaGapMs = 0;    // longest time without the area painting while bytes flowed
    double counterGapMs = 0; // the same for the receive counter
};

// Pushes the data in at the device's end of a pty while the event loop runs, until the
// reader has taken every byte or nothing more came for two seconds.
FloodResult flood(int master, Tally& tally, const QByteArray& data, const Pace& pace) {
    tally.expect(data.size());
    AnswerProbe probe(tally.clock);
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        writeAtDevice(master, data, pace);
        writing = false;
    });
    std::optional<ProbeAsker> asker(std::in_place, probe, writing);
    runUntilTaken(tally, writing);
    writer.join();
    asker.reset();
    // Right after the flood, the window answers too.
    probe.post();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    FloodResult result;
    const double seconds =
        double(tally.doneNs >= 0 ? tally.doneNs : tally.clock.nsecsElapsed()) / 1e9;
    result.bytesPerSecond = double(tally.taken) / seconds;
    result.lost = data.size() - tally.taken;
    result.inOrder = result.lost == 0 && tally.hash == fnv(data);
    std::sort(probe.delays.begin(), probe.delays.end());
    if (!probe.delays.empty()) {
        result.worstResponseMs = probe.delays.back();
        result.medianResponseMs = probe.delays[probe.delays.size() / 2];
    }
    return result;
}

struct Window {
    PtyPair pty;
    TestPlatform platform;
    QtSerialPort port;
    Session session{port};
    // Counts and hashes the bytes the session hands to the receive area.
    Tally tally;
    std::unique_ptr<MainWindow> window;
    Window() {
        qputenv("VELMORA_COM1", pty.slavePath().toLocal8Bit());
        QObject::connect(&session, &Session::received,
                         [this](const ReceivedChunk& chunk) { tally.add(chunk.bytes); });
        window = std::make_unique<MainWindow>(session, platform);
        window->start();
        window->show();
    }
    template <typename W> [[nodiscard]] W* find(const char* name) const {
        return window->findChild<W*>(QLatin1String(name));
    }
    ~Window() {
        for (const QString& shown : platform.messages + platform.exceptions)
            std::fprintf(stderr, "shown: %s\n", qPrintable(shown));
    }
};

FloodResult floodWindow(Window& window, const QByteArray& data, DisplayFormat format,
                        const Pace& pace = {}) {
    window.find<CheckBox>("T_TypeSet")->setChecked(format != DisplayFormat::Text);
    if (format != DisplayFormat::Text) {
        window.find<RadioButton>(format == DisplayFormat::Hex ? "T_Type_Hex" : "T_Type_Dec")
            ->setChecked(true);
    }
    window.find<QPushButton>("T_Clear")->click();
    Tally& tally = window.tally;
    PaintWatch area(*window.find<QPlainTextEdit>("DISPLAY")->viewport(), tally.clock);
    PaintWatch counter(*window.find<Panel>("RXCount"), tally.clock);
    FloodResult result = flood(window.pty.masterFd(), tally, data, pace);
    const qint64 endNs = tally.doneNs >= 0 ? tally.doneNs : tally.clock.nsecsElapsed();
    result.areaGapMs = area.longestGapMs(0, endNs);
    result.counterGapMs = counter.longestGapMs(0, endNs);
    return result;
}

void report(const char* name, const FloodResult& r) {
    std::printf("%-30s %10.3f MB/s  lost %lld  %s\n", name, r.bytesPerSecond / 1e6,
                static_cast<long long>(r.lost), r.inOrder ? "in order" : "NOT IN ORDER");
    std::printf("%-30s x%.1f line rate, x%.1f one byte/ms\n", "", r.bytesPerSecond / kLineRate,
                r.bytesPerSecond / kOneBytePerMs);
    std::printf("%-30s response median %.1f ms, worst %.1f ms (x%.2f target %.0f ms)\n", "",
                r.medianResponseMs, r.worstResponseMs, r.worstResponseMs / kTargetResponseMs,
                kTargetResponseMs);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Field>
double medianOf(const std::vector<FloodResult>& runs, Field FloodResult::*field) {
    std::vector<double> values;
    for (const FloodResult& run : runs)
        values.push_back(double(run.*field));
    return median(values);
}

// Runs the flood through the window and through the bare reader in turns, and prints each run
// and the medians side by side.
// Prints the figures of the floods and gives Velmora's ratio to the bare reader.
double compare(const char* name, Window& window, BareReader& bare, const QByteArray& data,
               DisplayFormat format, double targetRatio, const Pace& pace = {},
               double* velmoraRate = nullptr) {
    std::vector<FloodResult> ours;
    std::vector<FloodResult> bares;
    for (int run = 0; run < kRuns; ++run) {
        ours.push_back(floodWindow(window, data, format, pace));
        bares.push_back(flood(bare.masterFd(), bare.tally, data, pace));
        std::printf("  %s run %d: Velmora %.2f MB/s (worst response %.1f ms, area gap %.0f ms, "
                    "counter gap %.0f ms), bare reader %.2f MB/s\n",
                    name, run + 1, ours.back().bytesPerSecond / 1e6, ours.back().worstResponseMs,
                    ours.back().areaGapMs, ours.back().counterGapMs,
                    bares.back().bytesPerSecond / 1e6);
    }
    qint64 lost = 0;
    qint64 bareLost = 0;
    bool inOrder = true;
    for (int run = 0; run < kRuns; ++run) {
        lost = std::max(lost, ours[size_t(run)].lost);
        bareLost = std::max(bareLost, bares[size_t(run)].lost);
        inOrder = inOrder && ours[size_t(run)].inOrder && bares[size_t(run)].inOrder;
    }
    const double velmora = medianOf(ours, &FloodResult::bytesPerSecond);
    const double bareRate = medianOf(bares, &FloodResult::bytesPerSecond);
    if (velmoraRate)
        *velmoraRate = velmora;
    const double worst = medianOf(ours, &FloodResult::worstResponseMs);
    const double areaGap = medianOf(ours, &FloodResult::areaGapMs);
    const double counterGap = medianOf(ours, &FloodResult::counterGapMs);
    std::printf("%-30s Velmora %.2f MB/s, bare reader %.2f MB/s, ratio %.2f (target %.2f)\n", name,
                velmora / 1e6, bareRate / 1e6, velmora / bareRate, targetRatio);
    std::printf("%-30s lost %lld (bare reader %lld), %s\n", "", static_cast<long long>(lost),
                static_cast<long long>(bareLost), inOrder ? "in order" : "NOT IN ORDER");
    std::printf("%-30s worst response %.1f ms (target %.0f ms), bare reader %.1f ms\n", "", worst,
                kTargetResponseMs, medianOf(bares, &FloodResult::worstResponseMs));
    std::printf("%-30s longest without an update: area %.0f ms, counter %.0f ms (target %.0f ms)\n",
                "", areaGap, counterGap, kTargetUpdateGapMs);
    return velmora / bareRate;
}

struct BusyResult {
    double longestBlockedMs = 0;
    qint64 lost = 0;
    bool inOrder = false;
};

// Writes the data at the device's end of a pty, a 4096-byte piece at a time, while the
// window's thread is held busy for a second every two seconds (from the first byte on, as the
// whole flood may come within a second), until the reader has taken every byte or nothing more
// came for two seconds. Gives how long the sender waited at most for a piece to be taken.
BusyResult busyFlood(PtyPair& pty, Tally& tally, const QByteArray& data) {
    tally.expect(data.size());
    qint64 longestBlockedNs = 0;
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        pty.writeAllAtMaster(data, &longestBlockedNs);
        writing = false;
    });
    const auto holdBusy = [] { QThread::msleep(kBusyMs); };
    QTimer busy;
    busy.setInterval(kBusyEveryMs);
    QObject::connect(&busy, &QTimer::timeout, holdBusy);
    busy.start();
    holdBusy();
    runUntilTaken(tally, writing);
    busy.stop();
    writer.join();
    BusyResult result;
    result.longestBlockedMs = double(longestBlockedNs) / 1e6;
    result.lost = data.size() - tally.taken;
    result.inOrder = result.lost == 0 && tally.hash == fnv(data);
    return result;
}

// The sender's longest blocked write with the window's thread held busy, through the window
// (its session reads on a thread of its own) and through the bare reader on the window's
// thread, in turns; medians side by side.
void compareBusy(const char* name, Window& window, BareReader& bare, const QByteArray& data) {
    window.find<CheckBox>("T_TypeSet")->setChecked(false);
    std::vector<double> ours;
    std::vector<double> bares;
    bool whole = true;
    for (int run = 0; run < kRuns; ++run) {
        window.find<QPushButton>("T_Clear")->click();
        const BusyResult session = busyFlood(window.pty, window.tally, data);
        const BusyResult reader = busyFlood(bare.pty(), bare.tally, data);
        ours.push_back(session.longestBlockedMs);
        bares.push_back(reader.longestBlockedMs);
        whole = whole && session.inOrder && reader.inOrder;
        std::printf("  %s run %d: longest blocked write: Velmora %.2f ms (lost %lld), reader on "
                    "the window's thread %.2f ms (lost %lld)\n",
                    name, run + 1, session.longestBlockedMs, static_cast<long long>(session.lost),
                    reader.longestBlockedMs, static_cast<long long>(reader.lost));
    }
    const double velmora = median(ours);
    const double onWindowThread = median(bares);
    std::printf("%-30s longest blocked write: Velmora %.2f ms, reader on the window's thread "
                "%.2f ms (x%.0f); target under %.0f ms; %s\n",
                name, velmora, onWindowThread, onWindowThread / std::max(velmora, 0.001),
                kTargetBlockedWriteMs, whole ? "all in order" : "LOST OR NOT IN ORDER");
}

void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void idleReport(const char* name) {
    const ProcessUsage before = processUsage();
    QElapsedTimer idle;
    idle.start();
    runEventLoop(5000);
    const ProcessUsage after = processUsage();
    const double seconds = double(idle.elapsed()) / 1000.0;
    const double cpu = (after.cpuSeconds - before.cpuSeconds) / seconds * 100.0;
    const double wakeups = double(after.switches - before.switches) / seconds;
    std::printf("%-30s CPU %.3f %% (x%.2f target %.2f %%), %.1f wake-ups/s "
                "(x%.2f target %.0f)\n",
                name, cpu, cpu / kTargetIdleCpuPercent, kTargetIdleCpuPercent, wakeups,
                wakeups / kTargetIdleWakeups, kTargetIdleWakeups);
}

// Resident memory of this process in MB.
double residentMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// The process's memory once the window settled after a flood: resident, and held, that is
// resident once the allocator gave back what was freed. The difference is mostly the bench's
// own flood data and the bare reader's reads, freed but kept by the allocator for reuse.
struct Memory {
    double residentMB = 0;
    double heldMB = 0;
};

Memory memoryAfterFlood() {
    runEventLoop(200);
    Memory memory;
    memory.residentMB = residentMB();
    malloc_trim(0);
    memory.heldMB = residentMB();
    return memory;
}

// An action of the window, as its menu entry reaches it.
QAction* action(const Window& window, const char* name) {
    auto* found = window.find<QAction>(name);
    if (!found)
        qFatal("no action %s", name);
    return found;
}

// Opens the receive area's right-click menu and triggers one of its entries.
void triggerAreaMenuEntry(const Window& window, const char* name) {
    auto* view = window.find<ReceiveView>("DISPLAY");
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                            view->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(view->viewport(), &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* entry = menu ? menu->findChild<QAction*>(QLatin1String(name)) : nullptr;
    if (!entry)
        qFatal("no entry %s in the receive area's menu", name);
    entry->trigger();
    menu->close();
}

// Opens the search with the area's find action and types the word into it, key by key.
SearchBar& searchFor(const Window& window, const QString& word) {
    auto* view = window.find<ReceiveView>("DISPLAY");
    for (QAction* entry : view->actions())
        if (entry->shortcut() == QKeySequence(QKeySequence::Find))
            entry->trigger();
    SearchBar* bar = view->searchBar();
    if (!bar)
        qFatal("the search did not open");
    auto* pattern = bar->findChild<QLineEdit*>("searchText");
    for (const QChar letter : word) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(pattern, &press);
    }
    return *bar;
}

// Timestamps and the capture to a file, turned on and off as from the area's menu.
class StampsAndCapture {
  public:
    StampsAndCapture(Window& window, const QString& path) : m_window(window), m_path(path) {
        action(m_window, "timestamps")->trigger();
        m_window.platform.saveAnswers = {path};
        action(m_window, "captureToFile")->trigger();
    }
    // Stops both and tells whether the file holds every byte of the runs, in order.
    bool endWith(const QByteArray& data) {
        action(m_window, "captureToFile")->trigger();
        action(m_window, "timestamps")->trigger();
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) && file.readAll() == data.repeated(kRuns);
    }

  private:
    Window& m_window;
    QString m_path;
};

// Rules of every kind on the text lines: plain texts and expressions, most matching some lines,
// the last showing only the lines of even numbers.
QList<HighlightRule> highlightRules() {
    QList<HighlightRule> rules;
    for (int i = 0; i + 1 < kHighlightRules; ++i) {
        TextStyle style;
        style.foreground = TextStyle::kRgbColour | (0x101010u * uint32_t(i));
        style.attributes = i % 3 == 0 ? TextStyle::Bold : 0;
        const QString pattern = i % 2 == 0 ? QStringLiteral("line %1").arg(i * 7)
                                           : QStringLiteral("\\b%1\\d*: x{%2}").arg(i).arg(i + 3);
        rules.push_back({pattern, i % 2 == 1, style, false});
    }
    rules.push_back({QStringLiteral("^line \\d*[02468]:"), true, {}, true});
    return rules;
}

// The rate a row with everything on kept up over all of its bytes, beside its ratio.
void reportSustained(double rate, double ratio) {
    std::printf("%-30s sustained %.1f MB/s over %lld MB (target at least %.0f MB/s), ratio %.2f "
                "of the bare reader (target %.2f)\n",
                "", rate / 1e6, static_cast<long long>(kAllOnBytes / 1'000'000), kTargetAllOnMBps,
                ratio, kTargetAllOnRatio);
}

void reportCapture(const char* name, bool whole) {
    std::printf("%-30s capture file: %s\n", name,
                whole ? "every byte, in order" : "BYTES MISSING OR OUT OF ORDER");
}

// Everything a text user turns on at once, each flood beside the bare reader.
void textAllOn(Window& window, BareReader& bare, const QTemporaryDir& dir) {
    const char* name = "text, all on, 20 MB";
    const QByteArray data = readingLines(kAllOnBytes);
    StampsAndCapture extras(window, dir.filePath("text-all-on.bin"));
    triggerAreaMenuEntry(window, "ansiColours");
    triggerAreaMenuEntry(window, "plot");
    SearchBar& search = searchFor(window, QString::fromLatin1(kSearchWord));
    double rate = 0;
    const double ratio =
        compare(name, window, bare, data, DisplayFormat::Text, kTargetAllOnRatio, {}, &rate);
    reportSustained(rate, ratio);
    std::printf(
        "%-30s search: %lld marks on the lines in sight; plot window %s\n", "",
        static_cast<long long>(window.find<ReceiveView>("DISPLAY")->extraSelections().size()),
        window.window->plotWindow() && window.window->plotWindow()->isVisible() ? "open"
                                                                                : "NOT OPEN");
    search.findChild<QPushButton*>("searchClose")->click();
    window.window->plotWindow()->close();
    triggerAreaMenuEntry(window, "ansiColours");
    reportCapture("", extras.endWith(data));
}

// Modbus RTU answers read and checked in hex, with timestamps and the capture.
void modbusAllOn(Window& window, BareReader& bare, const QTemporaryDir& dir) {
    auto* panel = window.window->findChild<ReceivePanel*>();
    const Checksum crc = *parseChecksum(u"CRC-16/MODBUS").checksum;
    const QByteArray data = modbusFrames(kModbusBytes, crc);
    StampsAndCapture extras(window, dir.filePath("modbus-all-on.bin"));
    action(window, "modbusRtu")->trigger();
    // The device stays silent after each frame for twice the silence that ends one.
    const int gapMs = panel->recording().frameGapMs();
    const Pace framed{0, kModbusDataBytes + 5, std::chrono::milliseconds(2 * gapMs)};
    compare("hex, Modbus RTU, all on, 256 KiB", window, bare, data, DisplayFormat::Hex,
            kTargetAllOnRatio, framed);
    const FrameChecker& checker = panel->frameCheck().checker();
    std::printf("%-30s frames end after %d ms of silence; last run: %d frames checked (%d good) "
                "of %lld sent\n",
                "", gapMs, checker.good() + checker.bad(), checker.good(),
                static_cast<long long>(kModbusBytes / kModbusDataBytes));
    std::printf("%-30s paced by the device's silences, not by the reader: no sustained rate\n", "");
    action(window, "modbusRtu")->trigger();
    panel->frameCheck().setChecksum({});
    panel->recording().setFrameGapMs(0);
    reportCapture("", extras.endWith(data));
}

void decimalAllOn(Window& window, BareReader& bare, const QTemporaryDir& dir) {
    const QByteArray data = randomBytes(kAllOnBytes);
    StampsAndCapture extras(window, dir.filePath("decimal-all-on.bin"));
    double rate = 0;
    const double ratio = compare("decimal, all on, 20 MB random", window, bare, data,
                                 DisplayFormat::Decimal, kTargetAllOnRatio, {}, &rate);
    reportSustained(rate, ratio);
    reportCapture("", extras.endWith(data));
}

// Text lines with the automatic log on, as text with a timestamp on each line: every line of
// the runs must reach its files, each with its stamp.
void textWithAutoLog(Window& window, BareReader& bare, const QTemporaryDir& dir) {
    const char* name = "text, automatic log, 10 MB";
    const QByteArray data = textLines(kTextBytes);
    AutoLog& log = window.window->findChild<ReceivePanel*>()->autoLog().log();
    AutoLogWriter::Settings settings = log.settings();
    settings.folder = dir.filePath("auto-log");
    settings.form = AutoLogWriter::Form::StampedText;
    settings.rotation.kind = LogRotation::Kind::None;
    log.setSettings(settings);
    log.setOn(true);
    compare(name, window, bare, data, DisplayFormat::Text, kTargetAutoLogRatio);
    log.setOn(false);
    const QDir folder(settings.folder);
    qsizetype lines = 0;
    qsizetype bytes = 0;
    for (const QString& file : folder.entryList(QDir::Files)) {
        QFile written(folder.filePath(file));
        if (!written.open(QIODevice::ReadOnly))
            continue;
        const QByteArray held = written.readAll();
        lines += held.count('\n');
        bytes += held.size();
    }
    const qsizetype linesSent = data.count('\n') * kRuns;
    const bool whole = lines == linesSent && bytes == kRuns * data.size() + linesSent * 15;
    std::printf("%-30s log files: %lld lines, %s\n", "", static_cast<long long>(lines),
                whole ? "every line, stamped" : "LINES MISSING");
}

// Coloured log lines with the console open beside the text view, both listening: the console
// must end on the flood's last line, drawn as the text view shows it.
void colouredWithConsole(Window& window, BareReader& bare) {
    const char* name = "coloured lines, console open, 10 MB";
    const QByteArray data = colouredLines(kTextBytes);
    auto* view = window.window->findChild<ReceiveView*>();
    view->setAnsiColours(true);
    action(window, "console")->trigger();
    ConsoleWindow* console = window.window->consoleWindow();
    if (!console)
        qFatal("the console did not open");
    compare(name, window, bare, data, DisplayFormat::Text, kTargetConsoleRatio);
    runEventLoop(200);
    const QString lastLine = QString::fromLatin1(data.mid(data.lastIndexOf("\r\n") + 2))
                                 .remove(QRegularExpression(QStringLiteral("\x1b\\[[0-9;]*m")));
    const bool ended = console->screen().rowText(console->screen().cursor().y()) == lastLine;
    std::printf("%-30s console: %s\n", "",
                ended ? "ends on the flood's last line" : "DID NOT END ON THE LAST LINE");
    console->close();
    view->setAnsiColours(false);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Remembered choices of a run of its own: a choice an earlier run left on (one that was
    // interrupted, say) would otherwise be turned off where this run turns it on.
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Window window;
    BareReader bare;
    if (!window.port.isOpen() || !bare.isOpen()) {
        std::fprintf(stderr, "a pseudo-terminal did not open\n");
        return 1;
    }
    QTemporaryDir captureDir;
    const bool extras = QCoreApplication::arguments().contains("--timestamps-and-capture");
    if (extras) {
        ReceiveRecording& recording = window.window->findChild<ReceivePanel*>()->recording();
        recording.setTimestampsShown(true);
        window.platform.saveAnswers = {captureDir.filePath("capture.bin")};
        recording.startCapture();
    }
    std::printf("Receive benchmark (MB = 10^6 bytes; line rate 115200 baud = "
                "%.0f bytes/s; medians of %d runs)%s\n",
                kLineRate, kRuns, extras ? ", timestamps shown and capture on" : "");
    const double textRatio = compare("text, 10 MB of lines", window, bare, textLines(kTextBytes),
                                     DisplayFormat::Text, kTargetTextRatio);
    const Memory textMemory = memoryAfterFlood();
    ReceiveView* view = window.window->findChild<ReceiveView*>();
    view->setAnsiColours(true);
    const double colouredRatio =
        compare("coloured log lines, 10 MB", window, bare, colouredLines(kTextBytes),
                DisplayFormat::Text, kTargetColouredShare * textRatio);
    view->setAnsiColours(false);
    const Memory colouredMemory = memoryAfterFlood();
    std::printf("%-30s ratio %.2f of the plain text's (target %.2f); %.1f MB held (%.1f MB "
                "resident), plain text %.1f MB held (%.1f MB resident); target within %.0f MB\n",
                "coloured against plain", colouredRatio / textRatio, kTargetColouredShare,
                colouredMemory.heldMB, colouredMemory.residentMB, textMemory.heldMB,
                textMemory.residentMB, kTargetColouredMemoryMB);
    view->setHighlightRules(highlightRules());
    const double highlightRatio =
        compare("text, 20 highlight rules, 10 MB", window, bare, textLines(kTextBytes),
                DisplayFormat::Text, kTargetHighlightShare * textRatio);
    view->showChanges();
    int linesShown = 0;
    for (QTextBlock line = view->document()->begin(); line.isValid(); line = line.next())
        linesShown += line.isVisible() ? 1 : 0;
    std::printf("%-30s last run: %d of the %d lines in the area shown\n", "", linesShown,
                view->document()->blockCount());
    view->setHighlightRules({});
    std::printf("%-30s ratio %.2f of the plain text's (target %.2f)\n", "highlighted against plain",
                highlightRatio / textRatio, kTargetHighlightShare);
    compare("hex, 5 MB random", window, bare, randomBytes(kHexBytes), DisplayFormat::Hex,
            kTargetHexRatio);
    compare("decimal, 5 MB random", window, bare, randomBytes(kHexBytes), DisplayFormat::Decimal,
            kTargetHexRatio);
    {
        auto* panel = window.window->findChild<ReceivePanel*>();
        const Checksum crc = *parseChecksum(u"CRC-16/MODBUS").checksum;
        panel->recording().setFrameGapMs(kFrameGapMs);
        panel->frameCheck().setChecksum({crc, false});
        const Pace framed{0, kFrameBytes, kFrameSilence};
        compare("hex, frames checked", window, bare, checkedFrames(kHexBytes, kFrameBytes, crc),
                DisplayFormat::Hex, kTargetHexRatio, framed);
        // The checker counts since the last clear: the last run's frames.
        const FrameChecker& checker = panel->frameCheck().checker();
        std::printf("%-30s last run: %d frames checked (%d good) of %lld sent\n", "",
                    checker.good() + checker.bad(), checker.good(),
                    static_cast<long long>(kHexBytes / kFrameBytes));
        panel->frameCheck().setChecksum({});
        panel->recording().setFrameGapMs(0);
    }
    const Memory memory = memoryAfterFlood();
    std::printf("%-30s %.1f MB held after the floods (target under %.0f MB), %.1f MB resident\n",
                "memory", memory.heldMB, kTargetMemoryMB, memory.residentMB);
    if (!extras) {
        textWithAutoLog(window, bare, captureDir);
        textAllOn(window, bare, captureDir);
        modbusAllOn(window, bare, captureDir);
        decimalAllOn(window, bare, captureDir);
        const Memory allOn = memoryAfterFlood();
        std::printf("%-30s %.1f MB held after the floods with everything on, the plot closed "
                    "again (target under %.0f MB), %.1f MB resident\n",
                    "memory", allOn.heldMB, kTargetAllOnMemoryMB, allOn.residentMB);
        colouredWithConsole(window, bare);
    }
    compareBusy("text, 4 MB, window busy", window, bare, textLines(kBusyFloodBytes));
    report("text at 115200 baud, 3 s", floodWindow(window, textLines(qsizetype(kLineRate * 3)),
                                                   DisplayFormat::Text, {kLineRate}));
    report("hex at 115200 baud, 3 s", floodWindow(window, randomBytes(qsizetype(kLineRate * 3)),
                                                  DisplayFormat::Hex, {kLineRate}));

    // Idle with the port open: let the window settle, then measure, once with the
    // caret blinking in the focused editable combo box and once with the steady caret
    // the program uses.
    runEventLoop(1000);
    idleReport("idle, port open, blinking caret, 5 s");
    QApplication::setCursorFlashTime(0);
    runEventLoop(1000);
    idleReport("idle, port open, steady caret as the program runs, 5 s");
    return 0;
}
