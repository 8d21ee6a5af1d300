// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/share_server.h"

#include "serial/serial_port.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <utility>

namespace {

QString peerOf(const QTcpSocket& socket) {
    const QHostAddress address = socket.peerAddress();
    // An IPv4 client of a server listening on IPv6 shows as ::ffff:a.b.c.d.
    bool v4 = false;
    // Sets v4 also for an IPv4 address mapped into IPv6, so such a client is shown in its plain
    // a.b.c.d form.
    const quint32 ipv4 = address.toIPv4Address(&v4);
    const QString host = v4 ? QHostAddress(ipv4).toString() : address.toString();
    // Brackets keep the colons of an IPv6 address apart from the one before the port number.
    return address.protocol() == QAbstractSocket::IPv6Protocol && !v4
               ? QStringLiteral("[%1]:%2").arg(host).arg(socket.peerPort())
               : QStringLiteral("%1:%2").arg(host).arg(socket.peerPort());
}

// The address to listen at: an IP address as given, or localhost's; null for any other name.
QHostAddress listenAddressOf(const RemoteAddress& address) {
    if (address.host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return QHostAddress(QHostAddress::LocalHost);
    return QHostAddress(address.host);
}

} // namespace

// A name other than localhost gives a null address, which is no loopback, so the answer for it is
// false.
bool ShareServer::reachedFromThisHostOnly(const RemoteAddress& address) {
    return listenAddressOf(address).isLoopback();
}

ShareServer::ShareServer(QObject* parent) : QObject(parent) {}

// Those who hear the signals may be half destroyed by now: the client goes without a word.
ShareServer::~ShareServer() {
    // Must come before stop(), which emits clientLeft() when a client is connected.
    blockSignals(true);
    stop();
}

// Ends the current share first, client included, so a call that throws leaves nothing listening.
void ShareServer::listen(const RemoteAddress& address) {
    stop();
    const QHostAddress host = listenAddressOf(address);
    if (host.isNull())
        throw SerialError(SerialErrorCode::Other, address.text(),
                          QStringLiteral("a shared port listens at an IP address, not a name"));
    // Made at the first share, so that a window that never shares sets up no server.
    if (!m_server) {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &ShareServer::onNewConnection);
    }
    if (!m_server->listen(host, address.port))
        throw SerialError(SerialErrorCode::Other, address.text(), m_server->errorString());
    m_address = address;
}

void ShareServer::stop() {
    dropClient(QStringLiteral("the port is no longer shared"));
    if (m_server)
        m_server->close();
}

bool ShareServer::isListening() const {
    return m_server && m_server->isListening();
}

void ShareServer::onNewConnection() {
    // One signal may stand for several waiting connections, so the queue is emptied here. The
    // first becomes the client when there is none; the others are refused.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        if (m_client) {
            // The peer is read before abort(), which clears the socket's address.
            emit clientRefused(peerOf(*socket));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_client = socket;
        m_peer = peerOf(*socket);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Decoder, options and suspension start afresh, so nothing a former client left half sent
        // or held back reaches this one.
        m_decoder = TelnetDecoder();
        m_options.reset();
        m_suspended = false;
        m_held.clear();
        // A raw share leaves m_options empty, and that is how the other methods know to pass bytes
        // through unchanged.
        if (m_address.kind != RemoteAddress::Kind::Raw)
            m_options.emplace(m_address.carriesSettings(), TelnetOptions::Role::Server);
        connect(socket, &QTcpSocket::readyRead, this, &ShareServer::onReadable);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (socket == m_client)
                dropClient(QString());
        });
        emit clientConnected(m_peer);
        if (m_options)
            write(m_options->offer());
        // No further readyRead comes for bytes that arrived before the connect above. If a
        // receiver of clientConnected() stopped the share, this finds no client and returns.
        onReadable(); // bytes that came with the connection
    }
}

void ShareServer::onReadable() {
    if (!m_client)
        return;
    const QByteArray bytes = m_client->readAll();
    if (bytes.isEmpty())
        return;
    if (!m_options) {
        emit received(bytes);
        return;
    }
    TelnetDecoder::Output out;
    m_decoder.feed(bytes, out);
    // The data of a read goes to the device before the read's requests are answered.
    if (!out.data.isEmpty())
        emit received(out.data);
    onEvents(out.events);
}

void ShareServer::onEvents(const QList<TelnetEvent>& events) {
    for (const TelnetEvent& event : events) {
        // Checked for each event, since an answer or a receiver of requested() may drop the client
        // midway.
        if (!m_client || !m_options)
            return;
        if (event.verb != Telnet::kSb) {
            write(m_options->answer(event.verb, event.option));
        } else if (event.option == Telnet::kComPortOption && m_options->comPortAccepted()) {
            if (const std::optional<ComPort::Request> request =
                    ComPort::parseRequest(event.payload))
                onRequest(*request);
        }
    }
}

void ShareServer::onRequest(const ComPort::Request& request) {
    using ComPort::Command;
    switch (request.command) {
    case Command::FlowControlSuspend:
        m_suspended = true;
        return;
    case Command::FlowControlResume:
        m_suspended = false;
        // Held bytes were escaped when they were stored, so they go out as they are, ahead of
        // later output.
        write(std::exchange(m_held, {}));
        return;
    case Command::NotifyLineState:
    case Command::NotifyModemState:
        return; // the server's own notifications; a client has none to send
    default:
        emit requested(request);
    }
}

void ShareServer::send(QByteArrayView bytes) {
    if (!m_client || bytes.isEmpty())
        return;
    // Telnet gives byte 255 a meaning of its own, so data are escaped unless the share is raw.
    QByteArray wire = m_options ? Telnet::escape(bytes) : bytes.toByteArray();
    if (m_suspended) {
        m_held += wire;
        if (m_held.size() > kMaxBacklog)
            dropClient(QStringLiteral("the client held the output back too long"));
        return;
    }
    write(wire);
}

// Replies go straight to write(), so a suspension that holds back data does not delay them.
void ShareServer::reply(const ComPort::Reply& reply) {
    if (m_options && m_options->comPortAccepted())
        write(ComPort::reply(reply));
}

void ShareServer::write(const QByteArray& bytes) {
    if (!m_client || bytes.isEmpty())
        return;
    m_client->write(bytes);
    // The socket queues without limit, so a client that stops reading is dropped once more than
    // kMaxBacklog bytes wait.
    if (m_client->bytesToWrite() > kMaxBacklog)
        dropClient(QStringLiteral("the client fell too far behind"));
}

void ShareServer::dropClient(const QString& reason) {
    if (!m_client)
        return;
    QTcpSocket* socket = m_client;
    // Cleared before anything else, so that a nested call returns at once and clientLeft() is
    // emitted once per client.
    m_client = nullptr;
    // abort() emits disconnected(), which must not come back here.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    m_held.clear();
    // Emitted last, when the server is ready for another client; the exchange empties m_peer yet
    // still hands over the old name.
    emit clientLeft(std::exchange(m_peer, {}), reason);
}
