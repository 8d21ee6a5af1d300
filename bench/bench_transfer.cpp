// SPDX-License-Identifier: GPL-3.0-or-later
// File transfers on unpaced pseudo-terminal pairs, Velmora beside lrzsz in the same run: each
// row times one transfer of the same file with Velmora at one end, then the same transfer
// with lrzsz at both ends (sb to rb, sx to rx, sz to rz), each on a fresh pair, best of three.
// A ratio of 1 or more means Velmora was at least as fast.
#include "core/transfer/transfer_options.h"
#include "serial/qt_serial_port.h"
#include "session/file_transfer.h"
#include "session/session.h"
#include "support/peer_process.h"
#include "support/pty_pair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kLimitMs = 300000;

struct Row {
    const char* name;
    TransferProtocol protocol;
    bool velmoraSends;
    QString sender;
    QStringList senderArguments; // FILE: the file
    QString receiver;
    QStringList receiverArguments;
};

QStringList withFile(QStringList arguments, const QString& file) {
    for (QString& argument : arguments)
        if (argument == "FILE")
            argument = file;
    return arguments;
}

// Velmora at one end, the lrzsz program at the other; milliseconds, or -1 when it failed.
qint64 timeVelmora(const Row& row, const QString& file) {
    QTemporaryDir ours;
    QTemporaryDir theirs;
    PtyPair pty;
    qputenv("VELMORA_COM1", pty.slavePath().toLocal8Bit());
    QtSerialPort port;
    Session session(port);
    session.open();
    FileTransfer transfer(session);
    QSignalSpy finished(&transfer, &FileTransfer::finished);
    TransferOptions options;
    options.protocol = row.protocol;
    PeerProcess peer;
    QElapsedTimer clock;
    clock.start();
    if (row.velmoraSends) {
        peer.start(pty.masterFd(), row.receiver, withFile(row.receiverArguments, "out.bin"),
                   theirs.path());
        transfer.send({file}, options);
    } else {
        transfer.receive(ours.path(), options);
        peer.start(pty.masterFd(), row.sender, withFile(row.senderArguments, file), theirs.path());
    }
    if (finished.isEmpty() && !finished.wait(kLimitMs))
        return -1;
    const bool ok = finished.first().at(0).toBool() && peer.succeeded(kLimitMs);
    return ok ? clock.elapsed() : -1;
}

// lrzsz at both ends of a fresh pair.
qint64 timeLrzsz(const Row& row, const QString& file) {
    QTemporaryDir theirs;
    PtyPair pty;
    const int slave = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    PeerProcess receiver;
    PeerProcess sender;
    QElapsedTimer clock;
    clock.start();
    receiver.start(slave, row.receiver, withFile(row.receiverArguments, "out.bin"), theirs.path());
    sender.start(pty.masterFd(), row.sender, withFile(row.senderArguments, file), theirs.path());
    const bool ok = sender.succeeded(kLimitMs) && receiver.succeeded(kLimitMs);
    const qint64 elapsed = clock.elapsed();
    ::close(slave);
    return ok ? elapsed : -1;
}

qint64 best(const std::function<qint64()>& run) {
    qint64 result = -1;
    for (int i = 0; i < 3; ++i) {
        const qint64 ms = run();
        if (ms >= 0 && (result < 0 || ms < result))
            result = ms;
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString file = folder.filePath("image.bin");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        QByteArray data(1024 * 1024, Qt::Uninitialized);
        QRandomGenerator random(1);
        for (char& c : data)
            c = char(random.bounded(256));
        out.write(data);
    }
    const QStringList rb{"-b"};
    const QStringList rx{"-b", "-c", "FILE"};
    const Row rows[] = {
        {"YMODEM send, 1 MB (sb)", TransferProtocol::Ymodem, true, "sb", {"-b", "FILE"}, "rb", rb},
        {"YMODEM receive, 1 MB (rb)",
         TransferProtocol::Ymodem,
         false,
         "sb",
         {"-b", "FILE"},
         "rb",
         rb},
        {"XMODEM-1K send, 1 MB (sx -k)",
         TransferProtocol::Xmodem1k,
         true,
         "sx",
         {"-b", "-k", "FILE"},
         "rx",
         rx},
        {"XMODEM-1K receive, 1 MB (rx)",
         TransferProtocol::Xmodem1k,
         false,
         "sx",
         {"-b", "-k", "FILE"},
         "rx",
         rx},
        {"ZMODEM send through the relay, 1 MB (sz)",
         TransferProtocol::Zmodem,
         true,
         "sz",
         {"-b", "FILE"},
         "rz",
         rb},
        {"ZMODEM receive through the relay, 1 MB (rz)",
         TransferProtocol::Zmodem,
         false,
         "sz",
         {"-b", "FILE"},
         "rz",
         rb},
    };
    std::printf("%-46s %12s %12s %8s\n", "transfer (lrzsz's own program)", "Velmora ms", "lrzsz ms",
                "ratio");
    for (const Row& row : rows) {
        const qint64 ours = best([&] { return timeVelmora(row, file); });
        const qint64 theirs = best([&] { return timeLrzsz(row, file); });
        const double ratio = ours > 0 && theirs > 0 ? double(theirs) / double(ours) : 0.0;
        std::printf("%-46s %12lld %12lld %8.2f\n", row.name, static_cast<long long>(ours),
                    static_cast<long long>(theirs), ratio);
        std::fflush(stdout);
    }
    return 0;
}
