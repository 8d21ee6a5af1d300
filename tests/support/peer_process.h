// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <unistd.h>

// The other end of a transfer: a program (sx, rb, gkermit...) whose standard input and output
// are pipes that this side relays to and from one end of a pseudo-terminal (a master's
// descriptor, or a slave's opened here). Pipes, not the terminal itself: lrzsz flushes its
// terminal as it exits, which throws away its last answer (the ACK of an EOT) whenever the
// program under test has not read it yet, as happens on a loaded machine.
struct PeerProcess {
    QProcess process;
    std::unique_ptr<QSocketNotifier> fromTerminal;
    int terminal = -1;

    void start(int fd, const QString& program, const QStringList& arguments,
               const QString& folder) {
        terminal = fd;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        process.setWorkingDirectory(folder);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                         [this] { toTerminal(process.readAllStandardOutput()); });
        fromTerminal = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(fromTerminal.get(), &QSocketNotifier::activated, fromTerminal.get(),
                         [this] { toPeer(); });
        process.start(program, arguments);
    }
    // Waits for its end, the event loop running; whether it ended well.
    bool succeeded(int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(5);
        toTerminal(process.readAllStandardOutput());
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    QString log() { return QString::fromLocal8Bit(process.readAllStandardError()); }

  private:
    void toPeer() {
        char buffer[65536];
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got > 0 && process.state() == QProcess::Running)
            process.write(buffer, got);
    }
    // Every byte, waiting while the terminal's queue is full (the other side drains it on a
    // thread of its own).
    void toTerminal(const QByteArray& bytes) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t put = ::write(terminal, bytes.constData() + done, bytes.size() - done);
            if (put > 0) {
                done += put;
            } else if (put < 0 && errno == EAGAIN) {
                pollfd writable{terminal, POLLOUT, 0};
                ::poll(&writable, 1, 100);
            } else {
                return;
            }
        }
    }
};
