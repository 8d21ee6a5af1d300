// SPDX-License-Identifier: GPL-3.0-or-later
// Scripts' figures, each beside a baseline or a peer measured in the same run, with the
// shipped program started as CI starts it (--headless, no display):
// 1. how soon port.expect answers once the last byte of its match arrives: the far end of a
//    pseudo-terminal writes a line and times the script's answer (p50 and p99 of 1,000
//    rounds), beside a bare reader on the same kind of pty that answers at once;
// 2. start to port open, with its line settings applied (the pty's far end sees its device
//    opened at 115200 baud and two stop bits), beside picocom and tio; and for a one-line
//    script that sends a byte, start to that byte at the far end and start to the program's
//    end, beside picocom sending the same byte as its init string and ending (-t x -X);
// 3. 1,000 steps of sendline and expect of the echo against an echo device, beside expect(1)
//    driving picocom through the same steps;
// 4. how soon a busy-loop script ends on SIGTERM, beside the same program asleep in a script.
// Usage: bench_script VELMORA_BINARY
#include "support/pty_pair.h"
#include "support/tty_line.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kLatencyRounds = 1000;
constexpr int kStartRuns = 21;
constexpr int kSteps = 1000;
constexpr int kStopRuns = 9;

QByteArray g_binary;

double percentileMs(std::vector<qint64> ns, double fraction) {
    std::sort(ns.begin(), ns.end());
    return double(ns[std::min(ns.size() - 1, size_t(fraction * double(ns.size())))]) / 1e6;
}

// Starts a program with a terminal of its own (peers refuse a stdin that is no tty) and
// DISPLAY unset; its stderr goes to errFd when given.
pid_t spawn(const std::vector<QByteArray>& arguments, int errFd = -1) {
    int terminal = -1;
    int slave = -1;
    ::openpty(&terminal, &slave, nullptr, nullptr, nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        ::dup2(slave, 0);
        ::dup2(slave, 1);
        ::dup2(errFd >= 0 ? errFd : slave, 2);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        std::vector<char*> argv;
        for (const QByteArray& argument : arguments)
            argv.push_back(const_cast<char*>(argument.constData()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(slave);
    // Its terminal is drained, so that nothing it prints holds it back.
    std::thread([terminal] {
        char buffer[4096];
        while (::read(terminal, buffer, sizeof buffer) > 0) {
        }
        ::close(terminal);
    }).detach();
    return pid;
}

// Ends a program as a user would, so that it removes its lock on the device; one that does not
// end within 5 s of SIGTERM (picocom, when the signal comes just before it waits) is killed.
void endProcess(pid_t pid) {
    ::kill(pid, SIGTERM);
    QElapsedTimer clock;
    clock.start();
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (clock.elapsed() > 5'000) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return;
        }
        ::usleep(1000);
    }
}

QString writeScript(const QTemporaryDir& dir, const char* name, const QByteArray& source) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

std::vector<QByteArray> velmora(const QString& script, const QString& device,
                                std::vector<QByteArray> more = {}) {
    std::vector<QByteArray> arguments{
        g_binary, "--headless",        "--quiet", "--script", script.toLocal8Bit(),
        "--port", device.toLocal8Bit()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// Reads at the far end until `until` has arrived; false after 10 s.
bool readUntil(int fd, QByteArray& got, const QByteArray& until) {
    QElapsedTimer clock;
    clock.start();
    char buffer[4096];
    while (!got.contains(until)) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 100) > 0) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                got.append(buffer, n);
        }
        if (clock.elapsed() > 10'000)
            return false;
    }
    return true;
}

// 1. The far end writes a line, then times the answer; the program under test answers each.
std::vector<qint64> answerTimes(int fd) {
    std::vector<qint64> ns;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kLatencyRounds; ++round) {
        const QByteArray line = "T" + QByteArray::number(round) + "!\r\n";
        QByteArray got;
        const qint64 start = clock.nsecsElapsed();
        ::write(fd, line.constData(), size_t(line.size()));
        if (!readUntil(fd, got, "A"))
            qFatal("no answer in round %d", round);
        ns.push_back(clock.nsecsElapsed() - start);
    }
    return ns;
}

void expectLatency(const QTemporaryDir& dir) {
    PtyPair pty;
    const QString script = writeScript(dir, "answer.lua",
                                       "port.send('R')\n"
                                       "for i = 0, " +
                                           QByteArray::number(kLatencyRounds - 1) +
                                           " do\n"
                                           "  port.expect('^T' .. i .. '!$', 10000)\n"
                                           "  port.send('A')\n"
                                           "end\n");
    const pid_t pid = spawn(velmora(script, pty.slavePath()));
    QByteArray ready;
    if (!readUntil(pty.masterFd(), ready, "R"))
        qFatal("the script did not start");
    const std::vector<qint64> ours = answerTimes(pty.masterFd());
    ::waitpid(pid, nullptr, 0);

    // A bare reader: poll and read the device, answer at the line's end.
    PtyPair bare;
    std::atomic<bool> done{false};
    std::atomic<bool> rawReady{false};
    std::thread reader([&] {
        const int device = ::open(bare.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        termios raw{};
        ::tcgetattr(device, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(device, TCSANOW, &raw);
        rawReady.store(true);
        QByteArray got;
        char buffer[4096];
        while (!done.load()) {
            pollfd wait{device, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            const ssize_t n = ::read(device, buffer, sizeof buffer);
            if (n <= 0)
                continue;
            got.append(buffer, n);
            while (got.contains('\n')) {
                got.remove(0, got.indexOf('\n') + 1);
                ::write(device, "A", 1);
            }
        }
        ::close(device);
    });
    // The reader's line is raw before the first question goes out.
    while (!rawReady.load())
        std::this_thread::yield();
    const std::vector<qint64> floor = answerTimes(bare.masterFd());
    done.store(true);
    reader.join();
    std::printf("expect answered after its match arrived (pty round trip included), %d rounds:\n"
                "  velmora     p50 %.3f ms  p99 %.3f ms  (target p99 <= 5 ms)\n"
                "  bare reader p50 %.3f ms  p99 %.3f ms\n"
                "  ratio p99 velmora / bare reader: %.2f\n",
                kLatencyRounds, percentileMs(ours, 0.5), percentileMs(ours, 0.99),
                percentileMs(floor, 0.5), percentileMs(floor, 0.99),
                percentileMs(ours, 0.99) / percentileMs(floor, 0.99));
}

// 2. The line settings every program is started with: not the pty's own (38400 baud, one stop
// bit), so that the far end sees them applied.
constexpr unsigned kStartBaud = 115200;

// Whether the far end's device is open with the start settings applied: no hang-up reported
// (someone holds the slave open) and the line at 115200 baud with two stop bits.
bool openWithSettings(int masterFd) {
    pollfd wait{masterFd, 0, 0};
    ::poll(&wait, 1, 0);
    if (wait.revents & POLLHUP)
        return false;
    const std::optional<TtyLine> line = readTtyLine(masterFd);
    return line && line->outputSpeed == kStartBaud && line->twoStopBits;
}

using Command = std::function<std::vector<QByteArray>(const QString&)>;

// From the start of the process until its device is open with its settings.
qint64 startToOpenNs(const Command& command) {
    PtyPair pty;
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = spawn(command(pty.slavePath()));
    while (!openWithSettings(pty.masterFd())) {
        if (clock.elapsed() > 10'000)
            qFatal("the port was not opened within 10 s");
        ::usleep(50);
    }
    const qint64 ns = clock.nsecsElapsed();
    endProcess(pid);
    return ns;
}

// For a program that sends one byte and ends: from its start until the byte is at the far end
// (first), and until the program has ended (second).
std::pair<qint64, qint64> oneByteNs(const Command& command) {
    PtyPair pty;
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = spawn(command(pty.slavePath()));
    // Looked for as the open is, every 50 us: a poll that waits would spin on the hang-up the
    // far end reports until the program opens the device.
    for (;;) {
        pollfd wait{pty.masterFd(), POLLIN, 0};
        char byte = 0;
        if (::poll(&wait, 1, 0) > 0 && (wait.revents & POLLIN) &&
            ::read(pty.masterFd(), &byte, 1) == 1 && byte == 'x')
            break;
        if (clock.elapsed() > 10'000)
            qFatal("%s sent nothing", command(pty.slavePath()).front().constData());
        ::usleep(50);
    }
    const qint64 firstByte = clock.nsecsElapsed();
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("%s failed: status %d", command(pty.slavePath()).front().constData(), status);
    return {firstByte, clock.nsecsElapsed()};
}

// Each round starts every program once, one after the other, so that a change in the machine's
// load falls on all of them alike.
void startToOpen(const QTemporaryDir& dir) {
    const QByteArray settings = "115200,N,8,2";
    const QString wait = writeScript(dir, "wait.lua", "sleep(60000)\n");
    const QString send = writeScript(dir, "send.lua", "port.send('x')\n");
    const Command ours = [&](const QString& device) {
        return velmora(wait, device, {"--settings", settings});
    };
    const Command picocom = [](const QString& device) {
        return std::vector<QByteArray>{"picocom",           "-q", "-b", "115200", "-p", "2",
                                       device.toLocal8Bit()};
    };
    const Command tio = [](const QString& device) {
        return std::vector<QByteArray>{"tio", "-b", "115200", "-s", "2", device.toLocal8Bit()};
    };
    const Command oursSending = [&](const QString& device) {
        return velmora(send, device, {"--settings", settings});
    };
    const Command picocomSending = [](const QString& device) {
        return std::vector<QByteArray>{"picocom", "-q", "-b", "115200", "-p",
                                       "2",       "-t", "x",  "-X",     device.toLocal8Bit()};
    };
    std::vector<qint64> oursOpen, picocomOpen, tioOpen, oursByte, oursEnd, picocomByte, picocomEnd;
    for (int round = 0; round < kStartRuns; ++round) {
        oursOpen.push_back(startToOpenNs(ours));
        picocomOpen.push_back(startToOpenNs(picocom));
        tioOpen.push_back(startToOpenNs(tio));
        const auto [byte, end] = oneByteNs(oursSending);
        oursByte.push_back(byte);
        oursEnd.push_back(end);
        const auto [peerByte, peerEnd] = oneByteNs(picocomSending);
        picocomByte.push_back(peerByte);
        picocomEnd.push_back(peerEnd);
    }
    const double open = percentileMs(oursOpen, 0.5);
    const double picocomMs = percentileMs(picocomOpen, 0.5);
    const double tioMs = percentileMs(tioOpen, 0.5);
    const double byte = percentileMs(oursByte, 0.5);
    const double peerByte = percentileMs(picocomByte, 0.5);
    const double end = percentileMs(oursEnd, 0.5);
    const double peerEnd = percentileMs(picocomEnd, 0.5);
    std::printf("start to port open at 115200,N,8,2, median of %d rounds:\n"
                "  velmora --headless %.2f ms (target <= 20 ms)\n"
                "  picocom            %.2f ms  ratio velmora / picocom %.2f\n"
                "  tio                %.2f ms  ratio velmora / tio %.2f\n"
                "a one-line script sending one byte (picocom: -t x -X), same rounds:\n"
                "  start to the byte at the far end: velmora %.2f ms, picocom %.2f ms, "
                "ratio %.2f\n"
                "  start to the program's end:       velmora %.2f ms, picocom %.2f ms, "
                "ratio %.2f\n"
                "  (tio has no like figure: it sends nothing by itself and runs until told)\n",
                kStartRuns, open, picocomMs, open / picocomMs, tioMs, open / tioMs, byte, peerByte,
                byte / peerByte, end, peerEnd, end / peerEnd);
}

// An echo device at the far end, on a thread of its own.
struct Echo {
    PtyPair pty;
    std::atomic<bool> stop{false};
    std::thread thread{[this] {
        char buffer[4096];
        while (!stop.load()) {
            pollfd wait{pty.masterFd(), POLLIN, 0};
            if (::poll(&wait, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(pty.masterFd(), buffer, sizeof buffer);
            for (ssize_t done = 0; n > 0 && done < n;) {
                const ssize_t more = ::write(pty.masterFd(), buffer + done, size_t(n - done));
                if (more > 0)
                    done += more;
            }
        }
    }};
    ~Echo() {
        stop.store(true);
        thread.join();
    }
};

double runToEndMs(const std::vector<QByteArray>& command) {
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = spawn(command);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("%s did not pass: status %d", command.front().constData(), status);
    return double(clock.nsecsElapsed()) / 1e6;
}

void steps(const QTemporaryDir& dir) {
    const QString script =
        writeScript(dir, "steps.lua",
                    "for i = 1, " + QByteArray::number(kSteps) +
                        " do\n"
                        "  port.sendline('step' .. i)\n"
                        "  check(port.expect('step' .. i .. '\\r', 5000), 'echo ' .. i)\n"
                        "end\n");
    double ours = 0;
    {
        Echo echo;
        ours = runToEndMs(velmora(script, echo.pty.slavePath()));
    }
    double peer = 0;
    {
        Echo echo;
        const QString expectScript = writeScript(dir, "steps.exp",
                                                 "set timeout 5\n"
                                                 "spawn -noecho picocom -q " +
                                                     echo.pty.slavePath().toLocal8Bit() +
                                                     "\n"
                                                     "for {set i 1} {$i <= " +
                                                     QByteArray::number(kSteps) +
                                                     "} {incr i} {\n"
                                                     "  send \"step$i\\r\"\n"
                                                     "  expect {\n"
                                                     "    \"step$i\\r\" {}\n"
                                                     "    timeout { exit 1 }\n"
                                                     "  }\n"
                                                     "}\n"
                                                     "send \"\\001\\030\"\n"
                                                     "expect eof\n");
        peer = runToEndMs({"expect", "-f", expectScript.toLocal8Bit()});
    }
    std::printf("%d steps of sendline + expect of the echo, start to end:\n"
                "  velmora --headless     %.0f ms\n"
                "  expect driving picocom %.0f ms\n"
                "  ratio expect+picocom / velmora: %.2f (target >= 1, aim 2)\n",
                kSteps, ours, peer, peer / ours);
}

// The time from SIGTERM until the program has ended, once its script has begun.
double stopMs(const QString& script) {
    std::vector<qint64> ns;
    for (int run = 0; run < kStopRuns; ++run) {
        PtyPair pty;
        int errPipe[2];
        if (::pipe(errPipe) != 0)
            qFatal("no pipe");
        const pid_t pid = spawn(velmora(script, pty.slavePath()), errPipe[1]);
        ::close(errPipe[1]);
        QByteArray err;
        if (!readUntil(errPipe[0], err, "going"))
            qFatal("the script did not start");
        QElapsedTimer clock;
        clock.start();
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        ns.push_back(clock.nsecsElapsed());
        ::close(errPipe[0]);
    }
    return percentileMs(ns, 0.5);
}

void busyLoopStop(const QTemporaryDir& dir) {
    const double busy = stopMs(writeScript(dir, "busy.lua", "log('going') while true do end\n"));
    const double asleep = stopMs(writeScript(dir, "asleep.lua", "log('going') sleep(600000)\n"));
    const double caught = stopMs(
        writeScript(dir, "caught.lua",
                    "log('going') while true do pcall(function() while true do end end) end\n"));
    // An XMODEM receive that asks for a sender until the stop cancels it.
    const double transfer = stopMs(
        writeScript(dir, "transfer.lua",
                    "log('going') port.receive_file('" + dir.path().toUtf8() + "', 'xmodem')\n"));
    std::printf("SIGTERM to the end of the program, median of %d:\n"
                "  a busy loop             %.2f ms (target <= 100 ms)\n"
                "  a busy loop under pcall %.2f ms\n"
                "  a file transfer         %.2f ms (target <= 100 ms)\n"
                "  asleep in sleep()       %.2f ms\n"
                "  ratio busy / asleep: %.2f, transfer / asleep: %.2f\n",
                kStopRuns, busy, caught, transfer, asleep, busy / asleep, transfer / asleep);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_script VELMORA_BINARY\n");
        return 2;
    }
    g_binary = argv[1];
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::signal(SIGPIPE, SIG_IGN);
    QTemporaryDir dir;
    expectLatency(dir);
    startToOpen(dir);
    steps(dir);
    busyLoopStop(dir);
    return 0;
}
