// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/pty_pair.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

PtyPair::PtyPair() {
    int master = -1;
    int slave = -1;
    char name[256] = {};
    // On failure m_master stays -1 and the slave path stays empty, which isOpen() tells the test.
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return;
    // Only the program under test holds the slave open, as with a real device.
    ::close(slave);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    // The master is non-blocking by now; both the write and the read loops rely on that to come
    // back when the pty is full or empty.
    m_master = master;
    m_slavePath = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair() {
    closeMaster();
}

QString PtyPair::symlinkPath() {
    // Made on the first call and kept, so later calls give the same path. The folder goes away
    // with the pair.
    if (!m_linkDir) {
        m_linkDir = std::make_unique<QTemporaryDir>();
        QFile::link(m_slavePath, m_linkDir->filePath(QStringLiteral("device")));
    }
    return m_linkDir->filePath(QStringLiteral("device"));
}

qsizetype PtyPair::writeAtMaster(const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + written,
                                  static_cast<size_t>(bytes.size() - written));
        // A full pty is no error: the count so far is returned, which may be 0. Any other error
        // gives -1, even if some bytes went in before.
        if (n < 0)
            return errno == EAGAIN ? written : -1;
        written += n;
    }
    return written;
}

void PtyPair::writeAllAtMaster(const QByteArray& bytes, qint64* longestBlockedNs) {
    constexpr qsizetype kPiece = 4096;
    qsizetype written = 0;
    while (written < bytes.size()) {
        // A piece at a time, as a writer with a piece to send sees it: how long until the
        // device took it all.
        QElapsedTimer blocked;
        // Started afresh for each piece, so the time covers all its partial writes and the waits
        // between them.
        blocked.start();
        const qsizetype end = std::min(bytes.size(), written + kPiece);
        while (written < end) {
            // If the pty takes 1000 bytes of a 4096-byte piece, the next round offers the
            // remaining 3096.
            const qsizetype n = writeAtMaster(bytes.mid(written, end - written));
            if (n < 0)
                return;
            written += n;
            if (n == 0) {
                // Sleeps until there is room, but 100 ms at most, then tries the write again.
                pollfd pfd{m_master, POLLOUT, 0};
                ::poll(&pfd, 1, 100);
            }
        }
        if (longestBlockedNs)
            *longestBlockedNs = std::max(*longestBlockedNs, blocked.nsecsElapsed());
    }
}

QByteArray PtyPair::readAtMaster() {
    QByteArray bytes;
    char chunk[4096];
    ssize_t n = 0;
    // EAGAIN: nothing waits; EIO: the slave is not open at the moment.
    while ((n = ::read(m_master, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, n);
    return bytes;
}

QByteArray PtyPair::readAtMaster(qsizetype count, int timeoutMs) {
    QByteArray bytes;
    const QDeadlineTimer deadline(timeoutMs);
    while (bytes.size() < count && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        // The wait is kept to 5 ms so that the event loop gets its turn again soon.
        pollfd pfd{m_master, POLLIN, 0};
        ::poll(&pfd, 1, 5);
        // Takes everything that waits, so the result can be longer than count; after a timeout it
        // can be shorter.
        bytes += readAtMaster();
    }
    return bytes;
}

void PtyPair::closeMaster() {
    if (m_master >= 0)
        ::close(m_master);
    // Marks the end as closed, so the destructor does not close the same descriptor number a
    // second time.
    m_master = -1;
}
