// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/port_input.h"
#include "serial/telnet_codec.h"

#include <QList>
#include <QString>
#include <array>
#include <atomic>
#include <functional>

// The input of a port on another host: the reader thread waits on the connected socket (once
// there is one) beside a wake-up descriptor, and takes what arrives as it arrives. Over telnet
// it takes the data out of the stream and hands the commands to onEvents, on its own thread.
class NetworkInput : public PortInput {
  public:
    using Events = std::function<void(const QList<TelnetEvent>& events)>;

    // label names the port in failures; onEvents is null for raw bytes.
    NetworkInput(const QString& label, Events onEvents);
    ~NetworkInput() override;
    NetworkInput(const NetworkInput&) = delete;
    NetworkInput& operator=(const NetworkInput&) = delete;

    // Starts reading the connected socket: the input keeps a descriptor of its own for it.
    void attach(int socket);

    QByteArray read(qint64 maxBytes) override;
    [[nodiscard]] qint64 pending() override;
    void interrupt() override;

  private:
    QString m_label;
    Events m_onEvents;
    TelnetDecoder m_decoder; // the reader's alone
    std::atomic<int> m_socket{-1};
    int m_wake = -1;
    std::atomic<bool> m_interrupted{false};
    std::array<char, 65536> m_landing{};
};
