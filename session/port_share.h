// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/line_settings.h"
#include "core/receive/received_chunk.h"
#include "core/remote_address.h"
#include "serial/com_port_codec.h"
#include "serial/share_server.h"

#include <QObject>
#include <QString>

class Session;

// The session's port shared on the network with one client at a time (share_server.h). It is
// one more listener of the session: while a client is connected it asks for the chunks, and
// every byte the device sends reaches the client as it reaches the window. What the client
// sends goes to the open port (and is reported for the transmit counter); while the port is
// closed it is dropped.
//
// The client's COM-port requests change the local port only while settings are allowed (off
// unless set): the line settings (the port is closed and opened again with them, as a change
// in the window does), the flow control, DTR, RTS and a break. Otherwise, and whenever the
// port refuses, the answer is the setting in force, which is how RFC 2217 says no. A request
// for the value in force (0) is answered as it stands. A break is the port's own, a quarter of
// a second, whatever time the client holds it.
class PortShare : public QObject {
    Q_OBJECT
  public:
    explicit PortShare(Session& session, QObject* parent = nullptr);

    // Starts sharing at the address; throws a SerialError when it cannot listen there. Sharing
    // elsewhere before ends that first.
    void start(const RemoteAddress& address);
    void stop();
    [[nodiscard]] bool isSharing() const { return m_server.isListening(); }
    [[nodiscard]] const RemoteAddress& address() const { return m_server.address(); }
    [[nodiscard]] bool hasClient() const { return m_server.hasClient(); }

    // Whether the client's COM-port requests may change the local port.
    void setSettingsAllowed(bool allowed) { m_settingsAllowed = allowed; }
    [[nodiscard]] bool settingsAllowed() const { return m_settingsAllowed; }

  signals:
    void clientConnected(const QString& peer);
    // reason is empty when the client left by itself.
    void clientLeft(const QString& peer, const QString& reason);
    void clientRefused(const QString& peer);
    // The client's bytes handed to the port, for the transmit counter.
    void bytesSent(qint64 count);

  private:
    void onChunk(const ReceivedChunk& chunk);
    void onClientBytes(const QByteArray& bytes);
    void onRequest(const ComPort::Request& request);
    // The answer to a request: applies it when allowed, then gives what is in force.
    [[nodiscard]] quint32 settle(const ComPort::Request& request);
    [[nodiscard]] quint32 settleControl(quint8 value);
    // Closes the port and opens it with the settings; back to those in force when it cannot.
    void changeLineSettings(const LineSettings& settings);

    Session& m_session;
    ShareServer m_server;
    bool m_settingsAllowed = false;
};
