// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/remote_address.h"
#include "serial/com_port_requests.h"
#include "serial/network_input.h"
#include "serial/serial_port.h"
#include "serial/tcp_connector.h"
#include "serial/telnet_options.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>
#include <optional>

// The serial port of a board on another host, for a COM port whose port map gives an address
// (remote_address.h): raw bytes, telnet, or telnet with the COM-port option.
//
// Nothing waits for the network. open() starts looking up the name and connecting and
// returns: the port counts as open from then on, what is written meanwhile goes out once
// connected, and a host not found, a refused connection or no answer within 5 s closes the
// port and is raised as failed(). A connection dropped later is a device gone away, found by
// the reader. reopen() of a closed port (reconnecting) answers from a trial connection it
// keeps making: it throws until one has connected, and then takes it.
//
// With the COM-port option the line settings, flow control, DTR and RTS go to the server once
// it takes the option, and again at every change; a reply with another value or none within
// 2 s is raised once as settingNotTaken() (DTR and RTS sent at opening excepted: a server on
// a pseudo-terminal never answers them). The modem lines are those the server last notified.
// Over raw TCP and telnet nothing but bytes reaches the device: the first change of a line
// setting, a line or the flow control for this address raises settingNotTaken() once, and a
// break or a read of the modem lines throws.
class NetworkPort : public SerialPort {
    Q_OBJECT
  public:
    // What the server last reported of its port's settings.
    struct ServerSettings {
        std::optional<quint32> baudRate;
        std::optional<int> dataBits;
        std::optional<Parity> parity;
        std::optional<int> stopBits; // ComPort::StopBits' value: 1, 2, or 3 for 1.5
        std::optional<FlowControl> flowControl;
        std::optional<bool> dataTerminalReady;
        std::optional<bool> requestToSend;
        std::optional<bool> breakOn;
        std::optional<quint8> lineState;
    };

    explicit NetworkPort(QObject* parent = nullptr);
    ~NetworkPort() override;

    void checkSettings(int port, const LineSettings& settings) override;
    void open(int port, const LineSettings& settings) override;
    void close() override;
    void reopen() override;
    [[nodiscard]] bool isOpen() const override { return m_state != State::Closed; }

    void write(QByteArrayView bytes) override;
    [[nodiscard]] std::shared_ptr<PortInput> input() override { return m_input; }

    void setLineControls(const LineControls& controls) override;
    [[nodiscard]] LineControls lineControls() const override { return m_controls; }
    void sendBreak() override;
    [[nodiscard]] ModemLines modemLines() override;

    // Connected, not only connecting.
    [[nodiscard]] bool isConnected() const { return m_state == State::Connected; }
    // The server took the COM-port option.
    [[nodiscard]] bool controlsPort() const { return m_options && m_options->comPortAccepted(); }
    [[nodiscard]] const ServerSettings& serverSettings() const { return m_server; }

  private:
    enum class State { Closed, Connecting, Connected };

    // Parses the address of COM<port>; throws when there is none or it is malformed.
    [[nodiscard]] RemoteAddress addressOf(int port) const;
    void begin(int port, const RemoteAddress& address, const LineSettings& settings);
    void onConnected(int socket);
    void onConnectFailed(TcpConnector::Failure failure, const QString& reason);
    void onTrialFailed();
    void onEvents(int generation, const QList<TelnetEvent>& events);
    void onReply(const ComPort::Reply& reply);
    // Sends the settings, the controls and the notification masks once the server took the
    // option.
    void sendPortSetup();
    void sendControls(const LineControls& from, const LineControls& to, bool quiet);
    void ask(const QByteArray& request, ComPort::Command command, quint32 value,
             const QString& what, bool quiet);
    void onAnswerDue();
    void reportRefusals(const QStringList& refusals);
    // Once per address: nothing but bytes reaches the device.
    void noticeNothingCarried();
    void send(const QByteArray& bytes);
    void flush();
    void fail(const SerialError& error);
    void requireOpen() const;
    [[nodiscard]] SerialError failureOf(TcpConnector::Failure failure, const QString& reason) const;

    State m_state = State::Closed;
    int m_portNumber = 0;
    RemoteAddress m_address;
    QString m_label;
    LineSettings m_settings;
    LineControls m_controls;
    int m_generation = 0;

    TcpConnector m_connector;
    TcpConnector m_trial; // reconnecting, while closed
    int m_trialSocket = -1;
    int m_socket = -1;
    std::unique_ptr<QSocketNotifier> m_writable;
    QByteArray m_outgoing;
    bool m_suspended = false; // the server asked to hold the output
    std::shared_ptr<NetworkInput> m_input;
    std::optional<TelnetOptions> m_options;

    ComPortRequests m_requests;
    QElapsedTimer m_clock;
    QTimer m_answerDue;
    QTimer m_breakEnd;
    ServerSettings m_server;
    std::optional<ModemLines> m_modem;

    // The address and settings of the last open, and the address the notice was given for.
    std::optional<RemoteAddress> m_lastAddress;
    LineSettings m_lastSettings;
    std::optional<RemoteAddress> m_noticed;
};
