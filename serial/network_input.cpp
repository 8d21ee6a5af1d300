// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/network_input.h"

#include "serial/serial_port.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

NetworkInput::NetworkInput(const QString& label, Events onEvents)
    : m_label(label), m_onEvents(std::move(onEvents)) {
    // Non-blocking, so neither signalling it nor draining it can hold up a thread.
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0)
        throw SerialError(SerialErrorCode::Other, label,
                          QString::fromLocal8Bit(std::strerror(errno)));
}

NetworkInput::~NetworkInput() {
    ::close(m_wake);
    if (const int socket = m_socket.load(); socket >= 0)
        ::close(socket);
}

void NetworkInput::attach(int socket) {
    // Stored before the wake-up is written, so the reader it wakes finds the socket when it loops.
    m_socket.store(::dup(socket));
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
}

QByteArray NetworkInput::read(qint64 maxBytes) {
    // At least 1: a recv() of zero bytes would return 0, which is taken below for a closed
    // connection.
    const auto size = size_t(std::clamp<qint64>(maxBytes, 1, qint64(m_landing.size())));
    for (;;) {
        if (m_interrupted.load())
            return {};
        const int socket = m_socket.load();
        // Until a socket is attached only the wake-up descriptor is polled; the wait has no time
        // limit, so attach() and interrupt() must signal it.
        pollfd waits[2] = {{m_wake, POLLIN, 0}, {socket, POLLIN, 0}};
        if (::poll(waits, socket >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            throw SerialError(SerialErrorCode::Other, m_label,
                              QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (waits[0].revents != 0) {
            if (m_interrupted.load())
                return {};
            uint64_t count = 0; // the socket was attached: wait on it from now on
            // Reading sets the counter back to zero; left as it is, it would make every later
            // poll() return at once.
            [[maybe_unused]] const ssize_t got = ::read(m_wake, &count, sizeof count);
            continue;
        }
        if (socket < 0 || waits[1].revents == 0)
            continue;
        // MSG_DONTWAIT keeps a readiness that has gone by now from blocking the reader where
        // interrupt() could not wake it; it goes back to poll() instead.
        const ssize_t got = ::recv(socket, m_landing.data(), size, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (got <= 0)
            throw SerialError(SerialErrorCode::DeviceGone, m_label,
                              QStringLiteral("the connection was dropped"));
        if (!m_onEvents)
            return QByteArray(m_landing.data(), qsizetype(got));
        TelnetDecoder::Output out;
        m_decoder.feed(QByteArrayView(m_landing.data(), qsizetype(got)), out);
        if (!out.events.isEmpty())
            m_onEvents(out.events);
        // A chunk may hold commands only. The loop then goes on, because an empty array is what an
        // interrupted read returns.
        if (!out.data.isEmpty())
            return out.data;
    }
}

qint64 NetworkInput::pending() {
    // Over telnet the count is of undecoded bytes, so commands and escapes are in it and read()
    // may give fewer.
    const int socket = m_socket.load();
    int waiting = 0;
    if (socket < 0 || ::ioctl(socket, FIONREAD, &waiting) != 0)
        return 0;
    return waiting;
}

void NetworkInput::interrupt() {
    // Set before the wake-up, so the woken reader sees it. It is not cleared again: later reads
    // return empty at once.
    m_interrupted.store(true);
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
}
