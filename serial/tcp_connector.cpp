// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/tcp_connector.h"

#include <QHostInfo>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The address as the system takes it; gives its length.
socklen_t socketAddress(const QHostAddress& address, quint16 port, sockaddr_storage& out) {
    // Zeroed as a whole, so the fields not set below, such as the IPv6 flow information, reach the
    // system as 0.
    std::memset(&out, 0, sizeof out);
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto& in6 = reinterpret_cast<sockaddr_in6&>(out);
        in6.sin6_family = AF_INET6;
        in6.sin6_port = htons(port);
        // Q_IPV6ADDR already holds its 16 bytes in network order, so they are copied as they are.
        // The IPv4 address below comes as a number in host order and needs htonl().
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&in6.sin6_addr, &bytes, sizeof in6.sin6_addr);
        in6.sin6_scope_id = address.scopeId().toUInt();
        return sizeof in6;
    }
    auto& in4 = reinterpret_cast<sockaddr_in&>(out);
    in4.sin_family = AF_INET;
    in4.sin_port = htons(port);
    in4.sin_addr.s_addr = htonl(address.toIPv4Address());
    return sizeof in4;
}

} // namespace

TcpConnector::TcpConnector(QObject* parent) : QObject(parent) {
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(kTimeoutMs);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        finish(Failure::NoAnswer, QStringLiteral("no answer within %1 s").arg(kTimeoutMs / 1000));
    });
}

TcpConnector::~TcpConnector() {
    abort();
}

// Runs lookup, then tryNext(), then onWritable(). The one deadline covers them all: it is started
// here and not again for each address, so a slow lookup leaves less time for connecting.
void TcpConnector::start(const QString& host, quint16 port) {
    abort();
    m_busy = true;
    m_port = port;
    m_lastError = 0;
    m_deadline.start();
    m_lookup = QHostInfo::lookupHost(host, this, &TcpConnector::onLookedUp);
}

// Brings back the idle state from any stage, and does nothing when already idle. m_lookup is -1
// while no lookup runs, and m_socket is -1 while no descriptor is owned.
void TcpConnector::abort() {
    if (m_lookup >= 0)
        QHostInfo::abortHostLookup(m_lookup);
    m_lookup = -1;
    m_deadline.stop();
    dropSocket();
    m_addresses.clear();
    m_busy = false;
}

void TcpConnector::onLookedUp(const QHostInfo& info) {
    m_lookup = -1;
    if (!m_busy)
        return;
    m_addresses = info.addresses();
    if (info.error() != QHostInfo::NoError || m_addresses.isEmpty()) {
        finish(Failure::HostNotFound, QStringLiteral("host not found"));
        return;
    }
    tryNext();
}

// Takes addresses off the list until one attempt is under way or connected. Attempts that fail at
// once are passed over in the loop; one that fails later comes back here from onWritable() with
// the rest of the list.
void TcpConnector::tryNext() {
    dropSocket();
    while (!m_addresses.isEmpty()) {
        const QHostAddress address = m_addresses.takeFirst();
        sockaddr_storage target{};
        const socklen_t length = socketAddress(address, m_port, target);
        m_socket = ::socket(target.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_socket < 0) {
            m_lastError = errno;
            continue;
        }
        if (::connect(m_socket, reinterpret_cast<sockaddr*>(&target), length) == 0) {
            onWritable();
            return;
        }
        // The attempt goes on in the background. The socket turns writable when it ends, whether
        // it succeeded or failed, so a write notifier is enough for both.
        if (errno == EINPROGRESS) {
            m_writable = std::make_unique<QSocketNotifier>(m_socket, QSocketNotifier::Write);
            connect(m_writable.get(), &QSocketNotifier::activated, this, &TcpConnector::onWritable);
            return;
        }
        m_lastError = errno;
        dropSocket();
    }
    // The last address tried decides the failure: if the first refuses and the second is
    // unreachable, Other is reported with the second's text.
    if (m_lastError == ECONNREFUSED)
        finish(Failure::Refused, QStringLiteral("connection refused"));
    else
        finish(Failure::Other, QString::fromLocal8Bit(std::strerror(m_lastError)));
}

// Writable says only that the attempt ended; SO_ERROR holds its result, 0 for a connection made.
// An immediate connect() comes through here too.
void TcpConnector::onWritable() {
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        error = errno;
    if (error != 0) {
        m_lastError = error;
        tryNext();
        return;
    }
    m_writable.reset();
    // The descriptor is taken out of m_socket before abort(), which would close it otherwise.
    const int socket = m_socket;
    m_socket = -1;
    abort();
    emit connected(socket);
}

// Goes idle before the signal, so a receiver may call start() straight from its slot.
void TcpConnector::finish(Failure failure, const QString& reason) {
    abort();
    emit failed(failure, reason);
}

void TcpConnector::dropSocket() {
    // The notifier goes before the descriptor is closed, so it never watches a closed or reused
    // number.
    m_writable.reset();
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}
