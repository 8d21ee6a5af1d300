// SPDX-License-Identifier: GPL-3.0-or-later
// A board on another host, on loopback: ser2net serves a pseudo-terminal raw and with the
// COM-port option (chardelay off, the device read 64 KB at a time), and the figures are taken
// side by side in one run. Run from a Release build.
//  - 20 MB of text lines written at the pty's far end, received through ser2net's raw TCP by
//    the window (its text view showing them) and by socat on the same path, three runs each
//    in turns; medians, Velmora's rate as a ratio to socat's, every byte checked. The window's
//    longest answer during those floods, beside its answer during the same flood read from the
//    pty itself.
//  - The round trip of one byte through ser2net's RFC 2217, echoed at the pty's far end: for
//    the session on the network port, and for a bare blocking socket on the same path.
#include "answer_probe.h"
#include "port_server.h"
#include "pty_pair.h"
#include "serial/any_serial_port.h"
#include "serial/network_port.h"
#include "session/session.h"
#include "test_platform.h"
#include "ui/window/main_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <csignal>

namespace {

constexpr qsizetype kFloodBytes = 20 * 1000 * 1000;
constexpr int kRuns = 3;
constexpr int kRoundTrips = 300;
constexpr double kTargetRatio = 0.9;
constexpr double kTargetRoundTripMs = 1.0;
constexpr double kTargetAnswerMs = 20.0;
// A flood that brings nothing more for this long has stalled.
constexpr qint64 kStallNs = 10'000'000'000;

quint64 fnv(quint64 hash, QByteArrayView bytes) {
    for (const char byte : bytes)
        hash = (hash ^ quint8(byte)) * 1099511628211ULL;
    return hash;
}
constexpr quint64 kFnvStart = 1469598103934665603ULL;

// 50-character text lines, as a board's log.
QByteArray textLines(qsizetype size) {
    QByteArray data;
    data.reserve(size);
    for (int line = 0; data.size() < size; ++line)
        data +=
            QByteArray::number(line).rightJustified(8, '0') + " temp=23.5 hum=41 volts=3.30 ok\r\n";
    data.truncate(size);
    return data;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Whether another process holds the device open: ser2net opens it when a client connects
// and closes it when the client leaves.
bool heldByServer(const QString& device) {
    const QByteArray wanted = device.toLocal8Bit();
    const QString self = QString::number(::getpid());
    char target[4096];
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid == self || !pid.front().isDigit())
            continue;
        const QString folder = QStringLiteral("/proc/%1/fd/").arg(pid);
        for (const QString& fd : QDir(folder).entryList(QDir::AllEntries | QDir::System)) {
            const ssize_t size =
                ::readlink(QString(folder + fd).toLocal8Bit().constData(), target, sizeof target);
            if (size > 0 && QByteArrayView(target, size) == wanted)
                return true;
        }
    }
    return false;
}

// Runs the event loop until done() holds or limitMs passes; gives done().
bool runUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && !waited.hasExpired(limitMs))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Waits until ser2net has opened the device for its client, and then a moment more: it sets the
// device up after opening it, and what is written before that may be flushed.
bool openedByServer(PtyPair& pty) {
    const bool opened = runUntil([&] { return heldByServer(pty.slavePath()); }, 20000);
    runUntil([] { return false; }, 200);
    return opened;
}

struct Flood {
    double bytesPerSecond = 0;
    bool complete = false; // every byte, in order
    double worstAnswerMs = 0;
};

// The bytes a reader took, from any one thread.
struct Tally {
    std::atomic<qint64> taken{0};
    quint64 hash = kFnvStart;
    std::atomic<qint64> lastNs{0};
    void add(QByteArrayView bytes, const QElapsedTimer& clock) {
        hash = fnv(hash, bytes);
        taken += bytes.size();
        lastNs = clock.nsecsElapsed();
    }
};

// Writes the data at the pty's far end while the event loop runs, until the tally holds all
// of it or it stalls.
Flood flood(PtyPair& pty, const QByteArray& data, Tally& tally, AnswerProbe* probe,
            const QElapsedTimer& clock) {
    std::atomic<bool> writing{true};
    const qint64 startNs = clock.nsecsElapsed();
    tally.lastNs = startNs;
    std::thread writer([&] {
        pty.writeAllAtMaster(data);
        writing = false;
    });
    std::optional<ProbeAsker> asker;
    if (probe)
        asker.emplace(*probe, writing);
    while (tally.taken < data.size() && clock.nsecsElapsed() - tally.lastNs < kStallNs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    writer.join();
    asker.reset();
    Flood result;
    result.bytesPerSecond = double(tally.taken) / (double(tally.lastNs - startNs) / 1e9);
    result.complete = tally.taken == data.size() && tally.hash == fnv(kFnvStart, data);
    if (probe)
        result.worstAnswerMs = probe->worstMs();
    return result;
}

// The window on COM1, pointed at the device or the address, showing what arrives as text.
Flood floodWindow(PtyPair& pty, const QString& com1, const QByteArray& data, bool remote) {
    qputenv("VELMORA_COM1", com1.toLocal8Bit());
    QElapsedTimer clock;
    clock.start();
    TestPlatform platform;
    AnySerialPort port;
    Session session(port);
    Tally tally;
    QObject::connect(&session, &Session::received,
                     [&](const ReceivedChunk& chunk) { tally.add(chunk.bytes, clock); });
    MainWindow window(session, platform);
    window.start();
    window.show();
    if (remote && !openedByServer(pty))
        std::fprintf(stderr, "ser2net did not open the device\n");
    AnswerProbe probe(clock);
    const Flood result = flood(pty, data, tally, &probe, clock);
    for (const QString& shown : platform.messages + platform.exceptions)
        std::fprintf(stderr, "shown: %s\n", qPrintable(shown));
    session.close();
    if (remote)
        runUntil([&] { return !heldByServer(pty.slavePath()); }, 20000);
    return result;
}

// socat reading the same address into a pipe that a thread of this program drains.
Flood floodSocat(PtyPair& pty, quint16 port, const QByteArray& data) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    QProcess socat;
    socat.setProcessChannelMode(QProcess::ForwardedChannels);
    socat.setChildProcessModifier([write = pipeEnds[1]] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(write, STDOUT_FILENO);
    });
    socat.start(QStringLiteral("socat"),
                {QStringLiteral("-u"), QStringLiteral("TCP:127.0.0.1:%1").arg(port),
                 QStringLiteral("STDOUT")});
    ::close(pipeEnds[1]);
    QElapsedTimer clock;
    clock.start();
    Tally tally;
    std::thread reader([&] {
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const ssize_t got = ::read(pipeEnds[0], buffer.data(), buffer.size());
            if (got <= 0)
                return;
            tally.add(QByteArrayView(buffer.data(), got), clock);
        }
    });
    if (!openedByServer(pty))
        std::fprintf(stderr, "ser2net did not open the device for socat\n");
    const Flood result = flood(pty, data, tally, nullptr, clock);
    socat.kill();
    socat.waitForFinished(5000);
    reader.join();
    ::close(pipeEnds[0]);
    runUntil([&] { return !heldByServer(pty.slavePath()); }, 20000);
    return result;
}

// Echoes every byte back at the pty's far end until stopped.
class Echo {
  public:
    explicit Echo(int master)
        : m_thread([this, master] {
              char buffer[4096];
              while (m_running) {
                  pollfd wait{master, POLLIN, 0};
                  if (::poll(&wait, 1, 50) <= 0)
                      continue;
                  const ssize_t got = ::read(master, buffer, sizeof buffer);
                  if (got > 0) [[maybe_unused]]
                      const ssize_t put = ::write(master, buffer, size_t(got));
              }
          }) {}
    ~Echo() {
        m_running = false;
        m_thread.join();
    }
    Echo(const Echo&) = delete;
    Echo& operator=(const Echo&) = delete;

  private:
    std::atomic<bool> m_running{true};
    std::thread m_thread;
};

// The session on the network port: one byte written, the time until it is handed back.
std::vector<double> roundTripsOfSession(PtyPair& pty, quint16 port) {
    qputenv("VELMORA_COM2", QStringLiteral("rfc2217://127.0.0.1:%1").arg(port).toLocal8Bit());
    NetworkPort network;
    Session session(network);
    QObject listener;
    session.setDemand(&listener, true);
    session.setPortNumber(2);
    session.open();
    if (!runUntil([&] { return network.serverSettings().baudRate.has_value(); }, 20000))
        std::fprintf(stderr, "ser2net did not answer the settings\n");
    QByteArray heard;
    QObject::connect(&session, &Session::rawReceived,
                     [&](const ReceivedChunk& chunk) { heard += chunk.bytes; });
    std::vector<double> trips;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kRoundTrips; ++i) {
        heard.clear();
        const qint64 sent = clock.nsecsElapsed();
        session.write("A");
        if (!runUntil([&] { return !heard.isEmpty(); }, 5000))
            break;
        trips.push_back(double(clock.nsecsElapsed() - sent) / 1e6);
    }
    session.close();
    runUntil([&] { return !heldByServer(pty.slavePath()); }, 20000);
    return trips;
}

// A blocking socket on the same address, skipping what the server negotiates first.
std::vector<double> roundTripsOfSocket(PtyPair& pty, quint16 port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::vector<double> trips;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return trips;
    runUntil([&] { return heldByServer(pty.slavePath()); }, 20000);
    char buffer[4096];
    // The server's negotiation, read and dropped.
    for (pollfd wait{socket, POLLIN, 0}; ::poll(&wait, 1, 300) > 0;)
        if (::recv(socket, buffer, sizeof buffer, 0) <= 0)
            break;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kRoundTrips; ++i) {
        const qint64 sent = clock.nsecsElapsed();
        if (::send(socket, "A", 1, 0) != 1 || ::recv(socket, buffer, sizeof buffer, 0) <= 0)
            break;
        trips.push_back(double(clock.nsecsElapsed() - sent) / 1e6);
    }
    ::close(socket);
    runUntil([&] { return !heldByServer(pty.slavePath()); }, 20000);
    return trips;
}

const char* verdict(bool met) {
    return met ? "" : "  ** MISSED **";
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (PortServer::ser2netProgram().isEmpty()) {
        std::fprintf(stderr, "bench_remote: ser2net is not installed\n");
        return 1;
    }
    PtyPair pty;
    PortServer server;
    const PortServer::Ser2netPorts ports = PortServer::freeSer2netPorts();
    // As the README advises for a board host: each byte handed on as it comes, and the device
    // read in large pieces.
    if (!server.startSer2net(
            pty.slavePath(), ports,
            {QStringLiteral("chardelay: false"), QStringLiteral("dev-to-net-bufsize: 65536")})) {
        std::fprintf(stderr, "bench_remote: ser2net did not start: %s\n",
                     qPrintable(server.errors()));
        return 1;
    }
    const QByteArray data = textLines(kFloodBytes);
    const QString raw = QStringLiteral("tcp://127.0.0.1:%1").arg(ports.raw);

    std::vector<double> ours, socats, local, answers, localAnswers;
    bool complete = true;
    for (int run = 0; run < kRuns; ++run) {
        const Flood remote = floodWindow(pty, raw, data, true);
        const Flood socat = floodSocat(pty, ports.raw, data);
        const Flood direct = floodWindow(pty, pty.slavePath(), data, false);
        complete = complete && remote.complete && socat.complete && direct.complete;
        if (!remote.complete || !socat.complete || !direct.complete)
            std::fprintf(stderr, "run %d incomplete: window %d, socat %d, window on the pty %d\n",
                         run + 1, remote.complete, socat.complete, direct.complete);
        ours.push_back(remote.bytesPerSecond);
        socats.push_back(socat.bytesPerSecond);
        local.push_back(direct.bytesPerSecond);
        answers.push_back(remote.worstAnswerMs);
        localAnswers.push_back(direct.worstAnswerMs);
    }
    const double ratio = median(ours) / median(socats);
    std::printf("20 MB of text lines through ser2net raw TCP (medians of %d runs):\n", kRuns);
    std::printf("  window %.1f MB/s, socat %.1f MB/s: ratio %.2f (target >= %.1f), every byte "
                "in order: %s%s\n",
                median(ours) / 1e6, median(socats) / 1e6, ratio, kTargetRatio,
                complete ? "yes" : "NO", verdict(ratio >= kTargetRatio && complete));
    std::printf("  the same window on the pty itself: %.1f MB/s\n", median(local) / 1e6);
    std::printf("  window's worst answer during the remote flood %.1f ms (target <= %.0f ms), "
                "during the local flood %.1f ms%s\n",
                median(answers), kTargetAnswerMs, median(localAnswers),
                verdict(median(answers) <= kTargetAnswerMs));

    Echo echo(pty.masterFd());
    const double session = median(roundTripsOfSession(pty, ports.control));
    const double socket = median(roundTripsOfSocket(pty, ports.control));
    std::printf("One byte echoed through ser2net RFC 2217 (medians of %d round trips):\n",
                kRoundTrips);
    std::printf("  session %.3f ms (target <= %.1f ms), bare socket %.3f ms: ratio %.2f%s\n",
                session, kTargetRoundTripMs, socket, session / socket,
                verdict(session <= kTargetRoundTripMs));
    return 0;
}
