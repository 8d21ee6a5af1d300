// SPDX-License-Identifier: GPL-3.0-or-later
// File transfers beside lrzsz, measured in one run on one path: two pseudo-terminal pairs
// joined at their masters by a relay of this benchmark (bench/pty_relay.h), Velmora's port on
// slave A and the other end on slave B, each side with a tty of its own. In each row lrzsz's
// own program takes Velmora's place on slave A (setsid, standard input and output on the
// slave, under timeout), so both go the same way. 1 MiB of random bytes a transfer; each row
// runs Velmora and lrzsz in turns, several times, and gives the medians; every file received
// is checked byte for byte. A transfer is timed from the first byte the receiving side sends
// (its 'C', NAK or ZRINIT, as the relay delivers it) to the receiving side's end (its exit,
// or Velmora's finished()), so that neither side's start-up waits count.
//  1. YMODEM sent by Velmora to rb, beside sb to rb;
//  2. XMODEM-1K sent to rx beside sx to rx, and XMODEM-1K and YMODEM received from sx and sb
//     beside rx and rb receiving from them;
//  3. ZMODEM sent and received through Velmora's relay to its sz and rz children, beside sz
//     and rz on the slave themselves;
//  4. the YMODEM send paced to 115,200 baud: the relay passes 11,520 bytes a second each way
//     and holds 16 bytes, as a UART's FIFO; as a fraction of the line rate, and beside sb.
// Usage: bench_transfer [RUNS [ROW]]: 3 runs by default; only the rows whose title starts with ROW.
#include "pty_relay.h"
#include "serial/qt_serial_port.h"
#include "session/file_transfer.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr qsizetype kFileBytes = 1024 * 1024;
constexpr int kLineBytesPerSecond = 11520; // 115,200 baud, 8N1
// A stop for a hang, not a measure: a paced megabyte takes about 91 s.
constexpr int kTransferLimitMs = 240000;
constexpr char kName[] = "image.bin";
// Only the rows whose title starts with this, when given.
QByteArray g_only;

// Runs the event loop until done() holds or limitMs has passed; gives done(). With pollMs the
// loop also wakes that often, for a condition that no event announces.
bool runUntil(const std::function<bool()>& done, int limitMs, int pollMs = 0) {
    bool expired = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] { expired = true; });
    limit.start(limitMs);
    QTimer poll;
    if (pollMs > 0)
        poll.start(pollMs);
    while (!done() && !expired)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An lrzsz program on a slave: a session of its own (no controlling terminal), its standard
// input and output on the slave, its messages in a log; run under timeout(1).
class Peer {
  public:
    void start(const QString& device, const QStringList& command, const QString& folder,
               const QString& log) {
        const QByteArray path = device.toLocal8Bit();
        m_process.setWorkingDirectory(folder);
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(log);
        m_process.setChildProcessModifier([path] {
            ::setsid();
            const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY);
            ::dup2(fd, 0);
            ::dup2(fd, 1);
            ::close(fd);
        });
        QObject::connect(&m_process, &QProcess::finished, &m_process,
                         [this] { m_endNs = PtyRelay::nowNs(); });
        m_process.start(QStringLiteral("timeout"),
                        QStringList{QString::number(kTransferLimitMs / 1000)} + command);
    }
    [[nodiscard]] bool ended() const { return m_endNs >= 0; }
    [[nodiscard]] qint64 endNs() const { return m_endNs; }
    [[nodiscard]] bool succeeded() const {
        return ended() && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }
    // A sender may wait for an answer that never comes (sb after the end of the batch).
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(2000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    ~Peer() { stop(); }

  private:
    QProcess m_process;
    qint64 m_endNs = -1;
};

// Whether a program has set its tty up since the relay made it raw: lrzsz's line settings
// differ from cfmakeraw's, and it flushes the line as it sets them.
bool lineTaken(int slave, const termios& before) {
    termios now{};
    ::tcgetattr(slave, &now);
    return now.c_iflag != before.c_iflag || now.c_oflag != before.c_oflag ||
           now.c_lflag != before.c_lflag ||
           std::memcmp(now.c_cc, before.c_cc, sizeof now.c_cc) != 0;
}

// Velmora's session on slave A.
struct VelmoraEnd {
    QtSerialPort port;
    Session session{port};
    FileTransfer transfer{session};
    qint64 endNs = -1;
    bool ok = false;
    QString message;

    explicit VelmoraEnd(const QString& device) {
        qputenv("VELMORA_COM1", device.toLocal8Bit());
        session.open();
        QObject::connect(&transfer, &FileTransfer::finished, &transfer,
                         [this](bool good, const QString& text) {
                             endNs = PtyRelay::nowNs();
                             ok = good;
                             message = text;
                         });
    }
};

struct Row {
    const char* title;
    TransferProtocol protocol;
    bool velmoraSends;
    QStringList lrzszAtA; // lrzsz in Velmora's place; FILE stands for the file sent
    QStringList peerAtB;
    int bytesPerSecond = 0;
};

QStringList withFile(QStringList command, const QString& path) {
    for (QString& argument : command)
        if (argument == QLatin1String("FILE"))
            argument = path;
    return command;
}

// One transfer on a fresh relay; its seconds, or nullopt when it failed or a byte differed.
std::optional<double> transferOnce(const Row& row, bool velmora, const QByteArray& data,
                                   QString& why) {
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("send"));
    QDir(folder.path()).mkpath(QStringLiteral("receive"));
    const QString sendFolder = folder.filePath(QStringLiteral("send"));
    const QString receiveFolder = folder.filePath(QStringLiteral("receive"));
    const QString sent = QDir(sendFolder).filePath(QLatin1String(kName));
    const QString received = QDir(receiveFolder).filePath(QLatin1String(kName));
    {
        QFile file(sent);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            qFatal("cannot write %s", qPrintable(sent));
    }

    // A ZMODEM receiver's last word is its ZFIN (a hex header of type 8): it ends the
    // transfer, and rz on a tty may linger after it for an "OO" that never comes.
    const bool zmodem = row.protocol == TransferProtocol::Zmodem;
    PtyRelay relay(row.bytesPerSecond, zmodem ? QByteArray("**\x18"
                                                           "B08")
                                              : QByteArray());
    termios rawA{};
    termios rawB{};
    ::tcgetattr(relay.slaveA(), &rawA);
    ::tcgetattr(relay.slaveB(), &rawB);
    std::unique_ptr<VelmoraEnd> ours;
    Peer atA;
    Peer atB;
    const QString folderA = row.velmoraSends ? sendFolder : receiveFolder;
    const QString folderB = row.velmoraSends ? receiveFolder : sendFolder;
    const QString logA = folder.filePath(QStringLiteral("a.log"));
    const QString logB = folder.filePath(QStringLiteral("b.log"));
    const auto startA = [&] {
        if (!velmora) {
            atA.start(relay.pathA(), withFile(row.lrzszAtA, kName), folderA, logA);
            return runUntil([&] { return lineTaken(relay.slaveA(), rawA); }, 10000, 1);
        }
        ours = std::make_unique<VelmoraEnd>(relay.pathA());
        TransferOptions options;
        options.protocol = row.protocol;
        return row.velmoraSends
                   ? ours->transfer.send({sent}, options)
                   : ours->transfer.receive(isModemProtocol(row.protocol) &&
                                                    row.protocol != TransferProtocol::Ymodem
                                                ? received
                                                : receiveFolder,
                                            options);
    };
    const auto startB = [&] {
        atB.start(relay.pathB(), withFile(row.peerAtB, kName), folderB, logB);
        return row.velmoraSends ||
               runUntil([&] { return lineTaken(relay.slaveB(), rawB); }, 10000, 1);
    };
    // The sender first, ready for the receiver's first byte; then the receiver.
    const bool started = row.velmoraSends ? startA() && startB() : startB() && startA();
    if (!started) {
        why = QStringLiteral("did not start");
        return std::nullopt;
    }
    const PtyRelay::Direction fromReceiver = row.velmoraSends ? PtyRelay::BToA : PtyRelay::AToB;
    const auto receiverEnded = [&] {
        if (zmodem && relay.markNs(fromReceiver) >= 0)
            return true;
        if (row.velmoraSends)
            return atB.ended();
        return velmora ? ours->endNs >= 0 : atA.ended();
    };
    runUntil(receiverEnded, kTransferLimitMs, zmodem ? 5 : 0);
    const qint64 startNs = relay.firstNs(fromReceiver);
    const qint64 endNs = zmodem             ? relay.markNs(fromReceiver)
                         : row.velmoraSends ? atB.endNs()
                         : velmora          ? ours->endNs
                                            : atA.endNs();
    // Velmora ends on its own once the receiver is done (an unanswered end of batch
    // included); lrzsz's programs are stopped, rz lingering after its ZFIN among them.
    if (velmora)
        runUntil([&] { return ours->endNs >= 0; }, 40000);
    const bool receiverOk = zmodem             ? endNs >= 0
                            : row.velmoraSends ? atB.succeeded()
                            : velmora          ? ours->ok
                                               : atA.succeeded();
    atA.stop();
    atB.stop();
    if (!receiverOk || startNs < 0 || (velmora && !ours->ok)) {
        why = velmora ? ours->message
                      : QString::fromLocal8Bit(
                            contents(row.velmoraSends ? logB : logA).replace('\r', '\n'))
                            .right(300);
        return std::nullopt;
    }
    if (contents(received) != data) {
        why = QStringLiteral("the file received differs");
        return std::nullopt;
    }
    return double(endNs - startNs) / 1e9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Figures {
    double velmora = 0; // seconds, medians
    double lrzsz = 0;
    bool complete = true;
};

Figures measure(const Row& row, const QByteArray& data, int runs) {
    if (!g_only.isEmpty() && !QByteArray(row.title).startsWith(g_only))
        return {};
    std::vector<double> ours;
    std::vector<double> theirs;
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        for (const bool velmora : {true, false}) {
            QString why;
            const std::optional<double> seconds = transferOnce(row, velmora, data, why);
            if (!seconds) {
                std::fprintf(stderr, "%s, %s, run %d failed: %s\n", row.title,
                             velmora ? "Velmora" : "lrzsz", run + 1, qPrintable(why));
                figures.complete = false;
                continue;
            }
            (velmora ? ours : theirs).push_back(*seconds);
        }
    }
    figures.velmora = median(ours);
    figures.lrzsz = median(theirs);
    return figures;
}

double megabytesPerSecond(double seconds) {
    return seconds > 0 ? double(kFileBytes) / seconds / 1e6 : 0;
}

void printRow(const Row& row, const Figures& figures, double target) {
    if (!g_only.isEmpty() && !QByteArray(row.title).startsWith(g_only))
        return;
    const double ratio = figures.velmora > 0 ? figures.lrzsz / figures.velmora : 0;
    std::printf("  %-38s Velmora %6.3f MB/s  %-9s %6.3f MB/s  ratio %.2f (target >= %.2f)%s\n",
                row.title, megabytesPerSecond(figures.velmora), qPrintable(row.lrzszAtA.front()),
                megabytesPerSecond(figures.lrzsz), ratio, target,
                figures.complete ? "" : "  INCOMPLETE");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    g_only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    for (const char* program : {"sx", "rx", "sb", "rb", "sz", "rz", "timeout"})
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty()) {
            std::fprintf(stderr, "bench_transfer: %s is not installed (lrzsz, coreutils)\n",
                         program);
            return 1;
        }
    QByteArray data(kFileBytes, Qt::Uninitialized);
    QRandomGenerator random(20270103);
    random.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);

    const Row unpaced[] = {
        {"YMODEM send to rb",
         TransferProtocol::Ymodem,
         true,
         {"sb", "-k", "-b", "FILE"},
         {"rb", "-b"}},
        {"XMODEM-1K send to rx",
         TransferProtocol::Xmodem1k,
         true,
         {"sx", "-k", "-b", "FILE"},
         {"rx", "-b", "-c", "FILE"}},
        {"XMODEM-1K receive from sx",
         TransferProtocol::Xmodem1k,
         false,
         {"rx", "-b", "-c", "FILE"},
         {"sx", "-k", "-b", "FILE"}},
        {"YMODEM receive from sb",
         TransferProtocol::Ymodem,
         false,
         {"rb", "-b"},
         {"sb", "-k", "-b", "FILE"}},
    };
    const Row zmodem[] = {
        {"ZMODEM send to rz, through the relay",
         TransferProtocol::Zmodem,
         true,
         {"sz", "-b", "FILE"},
         {"rz", "-b"}},
        {"ZMODEM receive from sz, through it",
         TransferProtocol::Zmodem,
         false,
         {"rz", "-b"},
         {"sz", "-b", "FILE"}},
    };
    const Row paced{"115,200 baud: YMODEM send to rb",
                    TransferProtocol::Ymodem,
                    true,
                    {"sb", "-k", "-b", "FILE"},
                    {"rb", "-b"},
                    kLineBytesPerSecond};

    std::printf(
        "1 MiB of random bytes a transfer, medians of %d runs, Velmora and lrzsz in turns on "
        "one path\n(two pty pairs joined by a relay; ratio = Velmora's rate / lrzsz's):\n",
        runs);
    for (const Row& row : unpaced)
        printRow(row, measure(row, data, runs), 1.0);
    for (const Row& row : zmodem)
        printRow(row, measure(row, data, runs), 0.9);
    const Figures figures = measure(paced, data, runs);
    printRow(paced, figures, 1.0);
    if (figures.velmora > 0 && figures.lrzsz > 0)
        std::printf("  %-38s Velmora %.3f of the line rate (target >= 0.90), sb %.3f\n", "",
                    double(kFileBytes) / figures.velmora / kLineBytesPerSecond,
                    double(kFileBytes) / figures.lrzsz / kLineBytesPerSecond);
    return 0;
}
