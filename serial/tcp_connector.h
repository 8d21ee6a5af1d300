// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <memory>

// Connects a TCP socket to a host and port without blocking the thread it lives on: the name
// is looked up in the background, each of its addresses tried in turn, the whole within
// kTimeoutMs. The connected socket is handed on as a descriptor.
class TcpConnector : public QObject {
    Q_OBJECT
  public:
    static constexpr int kTimeoutMs = 5000;

    enum class Failure { HostNotFound, Refused, NoAnswer, Other };

    explicit TcpConnector(QObject* parent = nullptr);
    ~TcpConnector() override;

    // Starts connecting; one that was under way is given up.
    void start(const QString& host, quint16 port);
    // Gives up the connecting under way, if any; no signal follows.
    void abort();
    [[nodiscard]] bool isBusy() const { return m_busy; }

  signals:
    // The socket is connected; its descriptor is now the receiver's to close.
    void connected(int socket);
    void failed(TcpConnector::Failure failure, const QString& reason);

  private:
    void onLookedUp(const class QHostInfo& info);
    void tryNext();
    void onWritable();
    void finish(Failure failure, const QString& reason);
    void dropSocket();

    bool m_busy = false;
    int m_lookup = -1;
    quint16 m_port = 0;
    QList<QHostAddress> m_addresses;
    int m_socket = -1;
    int m_lastError = 0;
    std::unique_ptr<QSocketNotifier> m_writable;
    QTimer m_deadline;
};
