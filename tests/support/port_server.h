// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A server program that a test starts as the far end of a remote port: ser2net serving a
// pseudo-terminal raw and with the COM-port option, or pyserial's RFC 2217 example server on a
// loop. Started on free ports of 127.0.0.1; killed when the test ends.
class PortServer {
  public:
    // Where the programs are: empty when the system lacks them.
    [[nodiscard]] static QString ser2netProgram();
    [[nodiscard]] static QString loopServerScript();
    // A TCP port of 127.0.0.1 that nothing listens on now.
    [[nodiscard]] static quint16 freePort();

    PortServer();
    ~PortServer();
    PortServer(const PortServer&) = delete;
    PortServer& operator=(const PortServer&) = delete;

    // ser2net serving device: raw TCP on rawPort, telnet with the COM-port option on
    // controlPort (the device at 9600,8N1). Waits until both listen; false when it did not
    // start.
    bool startSer2net(const QString& device, quint16 rawPort, quint16 controlPort);
    // pyserial's RFC 2217 server on loop:// at port; waits until it listens.
    bool startLoopServer(quint16 port);
    // Ends the server at once (SIGKILL), as a host that goes down.
    void kill();
    [[nodiscard]] QString errors() const { return m_errors; }

  private:
    bool waitListening(const QList<quint16>& ports);

    QProcess m_process;
    QTemporaryDir m_dir;
    QString m_errors;
};
