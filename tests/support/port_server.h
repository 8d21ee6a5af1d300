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

    // The ports ser2net serves a device on: raw TCP, plain telnet, telnet with the COM-port
    // option.
    struct Ser2netPorts {
        quint16 raw = 0;
        quint16 telnet = 0;
        quint16 control = 0;
    };
    // Three free ports, different from each other.
    [[nodiscard]] static Ser2netPorts freeSer2netPorts();
    // ser2net serving device on those ports (the device at 9600,8N1). Waits until all listen;
    // false when it did not start. options are lines of each connection's options
    // ("chardelay: false").
    bool startSer2net(const QString& device, const Ser2netPorts& ports,
                      const QStringList& options = {});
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
