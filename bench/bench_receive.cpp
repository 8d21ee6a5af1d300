// Receive throughput, responsiveness during a flood, and idle cost, measured
// through a real pseudo-terminal and the real port. Run from a
// Release build; prints figures and their ratios to the line rate, to one byte
// per millisecond and to the performance targets.
#include "pty_pair.h"
#include "serial/qt_serial_port.h"
#include "test_platform.h"
#include "ui/controls/check_box.h"
#include "ui/main_window.h"

#include <QPushButton>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kLineRate = 115200.0 / 10.0; // bytes a second at 115200 baud, 8N1
constexpr double kOneBytePerMs = 1000.0;
constexpr double kTargetTextMBps = 44.0;
constexpr double kTargetHexMBps = 16.0;
constexpr double kTargetResponseMs = 50.0;
constexpr double kTargetIdleCpuPercent = 0.05;
constexpr double kTargetIdleWakeups = 5.0;

// The real port, counting and hashing the bytes the receive area takes.
class CountingSerialPort : public SerialPort {
  public:
    explicit CountingSerialPort(SerialPort& inner) : inner_(inner) {
        connect(&inner_, &SerialPort::readyRead, this, &SerialPort::readyRead);
        connect(&inner_, &SerialPort::failed, this, &SerialPort::failed);
    }
    void checkSettings(int port, const LineSettings& s) override { inner_.checkSettings(port, s); }
    void open(int port, const LineSettings& s) override { inner_.open(port, s); }
    void close() override { inner_.close(); }
    void reopen() override { inner_.reopen(); }
    [[nodiscard]] bool isOpen() const override { return inner_.isOpen(); }
    void write(QByteArrayView bytes) override { inner_.write(bytes); }
    [[nodiscard]] qint64 bytesWaiting() override { return inner_.bytesWaiting(); }
    bool waitForBytes(int ms) override { return inner_.waitForBytes(ms); }
    QByteArray read(qint64 maxBytes) override {
        const QByteArray bytes = inner_.read(maxBytes);
        for (const char byte : bytes)
            hash = (hash ^ uint8_t(byte)) * 1099511628211ull;
        taken += bytes.size();
        if (taken >= expected && doneNs < 0)
            doneNs = clock.nsecsElapsed();
        return bytes;
    }

    void expect(qint64 bytes) {
        taken = 0;
        expected = bytes;
        hash = 14695981039346656037ull;
        doneNs = -1;
        clock.start();
    }

    qint64 taken = 0;
    qint64 expected = 0;
    uint64_t hash = 0;
    qint64 doneNs = -1;
    QElapsedTimer clock;

  private:
    SerialPort& inner_;
};

uint64_t fnv(const QByteArray& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (char byte : bytes) {
        hash = (hash ^ uint8_t(byte)) * 1099511628211ull;
    }
    return hash;
}

// Records how long posted events wait before the GUI thread handles them.
class Probe : public QObject {
  public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 1);
    struct Stamp : QEvent {
        explicit Stamp(qint64 at) : QEvent(kType), postedNs(at) {}
        qint64 postedNs;
    };
    explicit Probe(const QElapsedTimer& clock) : clock_(clock) {}
    bool event(QEvent* event) override {
        if (event->type() != kType) {
            return QObject::event(event);
        }
        delays.push_back(double(clock_.nsecsElapsed() - static_cast<Stamp*>(event)->postedNs) /
                         1e6);
        return true;
    }
    std::vector<double> delays;

  private:
    const QElapsedTimer& clock_;
};

// Writes all bytes at the device's end; paced writes go out in 10 ms slices at bytesPerSecond.
void writeAtDevice(int master, const QByteArray& bytes, double bytesPerSecond) {
    const auto start = std::chrono::steady_clock::now();
    qsizetype done = 0;
    while (done < bytes.size()) {
        qsizetype allowed = bytes.size();
        if (bytesPerSecond > 0) {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allowed = std::min<qsizetype>(bytes.size(), qsizetype(seconds * bytesPerSecond));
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

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(115200);
    for (char& byte : bytes) {
        byte = char(random.bounded(256));
    }
    return bytes;
}

struct FloodResult {
    double bytesPerSecond = 0;
    qint64 lost = 0;
    bool inOrder = false;
    double worstResponseMs = 0;
    double medianResponseMs = 0;
};

struct Window {
    PtyPair pty;
    TestPlatform platform;
    QtSerialPort port;
    CountingSerialPort counting{port};
    std::unique_ptr<MainWindow> window;
    Window() {
        qputenv("VELMORA_COM1", pty.slavePath().toLocal8Bit());
        window = std::make_unique<MainWindow>(counting, platform);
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

FloodResult flood(Window& window, const QByteArray& data, bool hex, double bytesPerSecond) {
    window.find<CheckBox>("T_TypeSet")->setChecked(hex);
    window.find<QPushButton>("T_Clear")->click();
    window.counting.expect(data.size());
    Probe probe(window.counting.clock);
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        writeAtDevice(window.pty.masterFd(), data, bytesPerSecond);
        writing = false;
    });
    std::thread poster([&] {
        while (writing) {
            QCoreApplication::postEvent(&probe,
                                        new Probe::Stamp(window.counting.clock.nsecsElapsed()));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    // Run until every byte is taken, or nothing more comes for two seconds.
    qint64 lastTaken = -1;
    QElapsedTimer quiet;
    quiet.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (window.counting.taken != lastTaken) {
            lastTaken = window.counting.taken;
            quiet.restart();
        }
        if (window.counting.doneNs >= 0 || (!writing && quiet.elapsed() >= 2000)) {
            loop.quit();
        }
    });
    check.start(20);
    loop.exec();
    writer.join();
    poster.join();
    // Right after the flood, the window answers too.
    QCoreApplication::postEvent(&probe, new Probe::Stamp(window.counting.clock.nsecsElapsed()));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    FloodResult result;
    const double seconds =
        double(window.counting.doneNs >= 0 ? window.counting.doneNs
                                           : window.counting.clock.nsecsElapsed()) /
        1e9;
    result.bytesPerSecond = double(window.counting.taken) / seconds;
    result.lost = data.size() - window.counting.taken;
    result.inOrder = result.lost == 0 && window.counting.hash == fnv(data);
    std::sort(probe.delays.begin(), probe.delays.end());
    if (!probe.delays.empty()) {
        result.worstResponseMs = probe.delays.back();
        result.medianResponseMs = probe.delays[probe.delays.size() / 2];
    }
    return result;
}

void report(const char* name, const FloodResult& r, double targetMBps) {
    std::printf("%-30s %10.3f MB/s  lost %lld  %s\n", name, r.bytesPerSecond / 1e6,
                static_cast<long long>(r.lost), r.inOrder ? "in order" : "NOT IN ORDER");
    std::printf("%-30s x%.1f line rate, x%.1f one byte/ms", "", r.bytesPerSecond / kLineRate,
                r.bytesPerSecond / kOneBytePerMs);
    if (targetMBps > 0) {
        std::printf(", x%.2f target %.0f MB/s", r.bytesPerSecond / 1e6 / targetMBps, targetMBps);
    }
    std::printf("\n%-30s response median %.1f ms, worst %.1f ms (x%.2f target %.0f ms)\n", "",
                r.medianResponseMs, r.worstResponseMs, r.worstResponseMs / kTargetResponseMs,
                kTargetResponseMs);
}

struct Usage {
    double cpuSeconds = 0;
    long wakeups = 0;
};

Usage usage() {
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    return {double(self.ru_utime.tv_sec + self.ru_stime.tv_sec) +
                double(self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1e6,
            self.ru_nvcsw + self.ru_nivcsw};
}

void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void idleReport(const char* name) {
    const Usage before = usage();
    QElapsedTimer idle;
    idle.start();
    runEventLoop(5000);
    const Usage after = usage();
    const double seconds = double(idle.elapsed()) / 1000.0;
    const double cpu = (after.cpuSeconds - before.cpuSeconds) / seconds * 100.0;
    const double wakeups = double(after.wakeups - before.wakeups) / seconds;
    std::printf("%-30s CPU %.3f %% (x%.2f target %.2f %%), %.1f wake-ups/s "
                "(x%.2f target %.0f)\n",
                name, cpu, cpu / kTargetIdleCpuPercent, kTargetIdleCpuPercent, wakeups,
                wakeups / kTargetIdleWakeups, kTargetIdleWakeups);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Window window;
    if (!window.port.isOpen()) {
        std::fprintf(stderr, "the pseudo-terminal did not open\n");
        return 1;
    }
    std::printf("Receive benchmark (MB = 10^6 bytes; line rate 115200 baud = "
                "%.0f bytes/s)\n",
                kLineRate);
    report("text, 2 MB, full speed", flood(window, textLines(2'000'000), false, 0),
           kTargetTextMBps);
    report("hex, 1 MB random, full speed", flood(window, randomBytes(1'000'000), true, 0),
           kTargetHexMBps);
    report("text at 115200 baud, 3 s",
           flood(window, textLines(qsizetype(kLineRate * 3)), false, kLineRate), 0);
    report("hex at 115200 baud, 3 s",
           flood(window, randomBytes(qsizetype(kLineRate * 3)), true, kLineRate), 0);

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
