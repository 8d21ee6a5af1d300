// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/remote_address.h"
#include "serial/com_port_codec.h"
#include "serial/telnet_codec.h"
#include "serial/telnet_options.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

class QTcpServer;
class QTcpSocket;

// The network side of a shared port: listens at an address for one client at a time (a
// second is refused: its connection is closed at once) and speaks the address's protocol
// with it, raw bytes (tcp://), telnet (telnet://) or telnet with the COM-port option
// (rfc2217://), through the same codecs the remote port's client uses. It knows nothing of the
// port: it hands on what the client sends and the client's COM-port requests, and sends what
// it is given. For the window's thread.
//
// The client's FLOWCONTROL-SUSPEND holds the bytes for it until FLOWCONTROL-RESUME. A client
// that falls more than kMaxBacklog bytes behind is disconnected, so that a stalled client
// never holds the port or the window up.
class ShareServer : public QObject {
    Q_OBJECT
  public:
    static constexpr qint64 kMaxBacklog = 8 * 1024 * 1024;

    explicit ShareServer(QObject* parent = nullptr);
    ~ShareServer() override;

    // Whether only this machine can reach the address: a loopback address or localhost.
    [[nodiscard]] static bool reachedFromThisHostOnly(const RemoteAddress& address);

    // Starts listening at the address's host (an IP address, or localhost) and port; throws a
    // SerialError naming the address and the reason when it cannot. Listening elsewhere
    // before ends that first, with its client.
    void listen(const RemoteAddress& address);
    // Stops listening and drops the client.
    void stop();
    [[nodiscard]] bool isListening() const;
    [[nodiscard]] const RemoteAddress& address() const { return m_address; }
    [[nodiscard]] bool hasClient() const { return m_client != nullptr; }

    // The device's bytes for the client; nothing while none is connected.
    void send(QByteArrayView bytes);
    // The server's answer to a COM-port request, or a notification.
    void reply(const ComPort::Reply& reply);

  signals:
    // A client connected; peer is its address and port ("127.0.0.1:40112").
    void clientConnected(const QString& peer);
    // The client went away, or was dropped (reason in English, empty when it left by itself).
    void clientLeft(const QString& peer, const QString& reason);
    // A second client was turned away while one was connected.
    void clientRefused(const QString& peer);
    // Bytes the client sent for the device.
    void received(const QByteArray& bytes);
    // A COM-port request of the client, to be answered with reply().
    void requested(const ComPort::Request& request);

  private:
    void onNewConnection();
    void onReadable();
    void onEvents(const QList<TelnetEvent>& events);
    void onRequest(const ComPort::Request& request);
    void write(const QByteArray& bytes);
    void dropClient(const QString& reason);

    RemoteAddress m_address;
    QTcpServer* m_server = nullptr;
    QTcpSocket* m_client = nullptr;
    QString m_peer;
    TelnetDecoder m_decoder;
    std::optional<TelnetOptions> m_options;
    bool m_suspended = false;
    QByteArray m_held; // the device's bytes while the client asked to hold them
};
