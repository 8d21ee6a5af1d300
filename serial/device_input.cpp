// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/device_input.h"

#include "serial/open_failure.h"
#include "serial/serial_port.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Opens the two descriptors the object owns: the device and an event counter that interrupt()
// writes to. read() waits on both, so a blocked reader wakes for data or for an interrupt. If the
// second open fails, the device is closed here, because the destructor does not run after a
// throwing constructor.
DeviceInput::DeviceInput(const QString& label, const QString& path) : m_label(label) {
    m_device = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_device < 0)
        throw openError(label, path, openFailureOf(errno));
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0) {
        // Kept because close() may overwrite errno.
        const int error = errno;
        ::close(m_device);
        throw SerialError(QStringLiteral("%1: %2")
                              .arg(label, QString::fromLocal8Bit(std::strerror(error)))
                              .toStdString());
    }
}

DeviceInput::~DeviceInput() {
    ::close(m_wake);
    ::close(m_device);
}

QByteArray DeviceInput::read(qint64 maxBytes) {
    // At least one byte is asked for: a read of zero bytes would return 0 and look like a hang-up.
    const auto size = size_t(std::clamp<qint64>(maxBytes, 1, qint64(m_landing.size())));
    for (;;) {
        if (m_interrupted.load())
            return {};
        pollfd waits[2] = {{m_device, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            throw SerialError(
                (m_label + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)))
                    .toStdString());
        }
        // Checked before the device, so an interrupt wins over waiting data. An empty result means
        // interrupted and nothing else.
        if (waits[1].revents != 0)
            return {};
        if (waits[0].revents == 0)
            continue;
        const ssize_t got = ::read(m_device, m_landing.data(), size);
        if (got > 0)
            return QByteArray(m_landing.data(), qsizetype(got));
        // The device can have nothing to give even after poll() reported it, so wait again.
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // End of file or an input/output error: the far end hung up, the adapter was pulled.
        throw SerialError((m_label + QStringLiteral(": the device went away")).toStdString(),
                          SerialErrorCode::DeviceGone);
    }
}

qint64 DeviceInput::pending() {
    int waiting = 0;
    if (::ioctl(m_device, FIONREAD, &waiting) != 0)
        return 0;
    return waiting;
}

void DeviceInput::interrupt() {
    // Neither the flag nor the counter is ever reset, so later reads return empty at once too.
    m_interrupted.store(true);
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
}
