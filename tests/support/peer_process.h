// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

// The other end of a transfer: a program (sx, rb, gkermit...) whose standard input and
// output are one end of a pseudo-terminal (a master's descriptor, or a slave's opened here).
struct PeerProcess {
    QProcess process;

    void start(int fd, const QString& program, const QStringList& arguments,
               const QString& folder) {
        process.setWorkingDirectory(folder);
        process.setChildProcessModifier([fd] {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            ::dup2(fd, 0);
            ::dup2(fd, 1);
        });
        process.start(program, arguments);
    }
    // Waits for its end, the event loop running; whether it ended well.
    bool succeeded(int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(5);
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    QString log() { return QString::fromLocal8Bit(process.readAllStandardError()); }
};
