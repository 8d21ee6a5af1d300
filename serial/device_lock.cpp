// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/device_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

OpenFailure DeviceLock::acquire(const QString& path) {
    release();
    // Non-blocking, so that a modem line without carrier does not hold up the open.
    const int fd =
        ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return openFailureOf(errno);
    if (!::isatty(fd)) {
        ::close(fd);
        return {SerialErrorCode::Other, QStringLiteral("not a serial device")};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return openFailureOf(error == EWOULDBLOCK ? EBUSY : error);
    }
    // A program that holds the line in exclusive mode (TIOCEXCL) keeps others out, but not
    // root, whose open succeeds all the same: ask the line itself.
    int exclusive = 0;
    if (::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
        ::close(fd);
        return openFailureOf(EBUSY);
    }
    m_fd = fd;
    return {};
}

void DeviceLock::release() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
