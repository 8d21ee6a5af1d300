// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/network_port.h"

#include "serial/port_map.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

using ComPort::Command;
using ComPort::Control;

namespace {

// A quarter of a second, as a local port's break.
constexpr int kBreakMs = 250;

[[noreturn]] void raise(SerialErrorCode code, const QString& device, const QString& reason) {
    throw SerialError(code, device, reason);
}

// Words that fit before "parity" in a refusal, hence "no" for None.
QString parityName(Parity parity) {
    switch (parity) {
    case Parity::Odd:
        return QStringLiteral("odd");
    case Parity::Even:
        return QStringLiteral("even");
    case Parity::Mark:
        return QStringLiteral("mark");
    case Parity::Space:
        return QStringLiteral("space");
    case Parity::None:
        break;
    }
    return QStringLiteral("no");
}

// "tcp", "telnet" or "rfc2217".
QString schemeOf(const RemoteAddress& address) {
    return address.text().section(u':', 0, 0);
}

void closeSocket(int& socket) {
    // shutdown() ends the connection itself. close() alone would not while NetworkInput still
    // holds its duplicate of the descriptor. Setting the caller's variable to -1 makes a second
    // call harmless.
    if (socket >= 0) {
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
    }
    socket = -1;
}

} // namespace

NetworkPort::NetworkPort(QObject* parent) : SerialPort(parent) {
    m_clock.start();
    // Single shot: onAnswerDue() starts it again for the next deadline, if one is left.
    m_answerDue.setSingleShot(true);
    m_breakEnd.setSingleShot(true);
    m_breakEnd.setInterval(kBreakMs);
    connect(&m_answerDue, &QTimer::timeout, this, &NetworkPort::onAnswerDue);
    connect(&m_breakEnd, &QTimer::timeout, this, [this] {
        if (controlsPort())
            ask(ComPort::setControl(Control::BreakOff), Command::SetControl,
                quint32(Control::BreakOff), QStringLiteral("the end of the break"), false);
    });
    connect(&m_connector, &TcpConnector::connected, this, &NetworkPort::onConnected);
    connect(&m_connector, &TcpConnector::failed, this, &NetworkPort::onConnectFailed);
    // A trial connection is only parked here; the next reopen() call takes it over.
    connect(&m_trial, &TcpConnector::connected, this, [this](int socket) {
        closeSocket(m_trialSocket);
        m_trialSocket = socket;
    });
    connect(&m_trial, &TcpConnector::failed, this, &NetworkPort::onTrialFailed);
}

NetworkPort::~NetworkPort() {
    close();
}

RemoteAddress NetworkPort::addressOf(int port) const {
    // Both a number out of range and a mapped path that does not parse as a remote address end in
    // an exception, so the caller gets a usable address or none.
    if (port < kFirstComPort || port > kLastComPort)
        raise(SerialErrorCode::Other, QString(), QStringLiteral("Invalid port number"));
    const QString path = devicePathForPort(port);
    const RemoteAddressResult parsed = parseRemoteAddress(path);
    if (!parsed.accepted())
        raise(SerialErrorCode::Other, QStringLiteral("COM%1").arg(port), parsed.error);
    return *parsed.address;
}

// The settings are sent once connected and a server's refusal comes later; an address that
// cannot be opened is left for open() to report.
void NetworkPort::checkSettings(int port, const LineSettings& settings) {
    Q_UNUSED(port);
    Q_UNUSED(settings);
}

void NetworkPort::open(int port, const LineSettings& settings) {
    if (isOpen())
        return;
    const RemoteAddress address = addressOf(port);
    // Compared before begin() overwrites the last address and settings. The notice is for opening
    // the same address again with changed settings over a scheme that cannot carry them.
    if (!address.carriesSettings() && m_lastAddress == address && m_lastSettings != settings)
        noticeNothingCarried();
    begin(port, address, settings);
    // Only starts the connection: open() returns in the Connecting state, and the outcome comes
    // later through onConnected() or onConnectFailed().
    m_connector.start(address.host, address.port);
}

// Sets up a fresh session for open() and reopen() alike, up to but not including the connection.
// Everything learnt from or queued for an earlier server is dropped here, so that old replies,
// modem lines or a suspend cannot affect the new one.
void NetworkPort::begin(int port, const RemoteAddress& address, const LineSettings& settings) {
    m_portNumber = port;
    m_address = address;
    m_label = QStringLiteral("COM%1 (%2)").arg(port).arg(address.text());
    m_settings = settings;
    m_lastAddress = address;
    m_lastSettings = settings;
    m_server = {};
    m_modem.reset();
    m_suspended = false;
    m_outgoing.clear();
    m_requests.clear();
    const bool telnet = address.kind != RemoteAddress::Kind::Raw;
    m_options.reset();
    if (telnet)
        m_options.emplace(address.carriesSettings());
    NetworkInput::Events events;
    if (telnet) {
        // From the reader's thread to this one; news of an earlier connection is dropped.
        events = [this, generation = ++m_generation](const QList<TelnetEvent>& received) {
            QMetaObject::invokeMethod(
                this, [this, generation, received] { onEvents(generation, received); },
                Qt::QueuedConnection);
        };
    }
    // Made before there is a socket: a reader can already wait on it, and onConnected() attaches
    // the socket later.
    m_input = std::make_shared<NetworkInput>(m_label, std::move(events));
    m_state = State::Connecting;
    // Only queued, as flush() sends nothing before the state is Connected. It is assigned to the
    // emptied queue, so the offer leads the stream.
    if (m_options)
        m_outgoing = m_options->offer();
}

void NetworkPort::onConnected(int socket) {
    m_socket = socket;
    // Without Nagle's delay, small writes such as single keystrokes leave at once.
    const int on = 1;
    ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Must come before the flush() below, which sends only in this state.
    m_state = State::Connected;
    m_input->attach(m_socket);
    m_writable = std::make_unique<QSocketNotifier>(m_socket, QSocketNotifier::Write);
    // An idle socket is nearly always writable, so an enabled notifier would fire without end.
    // flush() enables it only while the socket's send buffer is full.
    m_writable->setEnabled(false);
    connect(m_writable.get(), &QSocketNotifier::activated, this, &NetworkPort::flush);
    flush();
}

// Adds translated advice for the user to the technical reason; for Other there is none and the
// reason stands alone. Each case gives the code NoDevice.
SerialError NetworkPort::failureOf(TcpConnector::Failure failure, const QString& reason) const {
    const QString host = m_address.host;
    QString advice;
    switch (failure) {
    case TcpConnector::Failure::HostNotFound:
        advice =
            QCoreApplication::translate("NetworkPort", "找不到主机 %1。请检查地址。").arg(host);
        break;
    case TcpConnector::Failure::Refused:
        advice = QCoreApplication::translate("NetworkPort",
                                             "%1 拒绝了连接: 该主机的端口 %2 上没有服务。")
                     .arg(host)
                     .arg(m_address.port);
        break;
    case TcpConnector::Failure::NoAnswer:
        advice = QCoreApplication::translate("NetworkPort", "%1 在 %2 秒内没有应答。")
                     .arg(host)
                     .arg(TcpConnector::kTimeoutMs / 1000);
        break;
    case TcpConnector::Failure::Other:
        break;
    }
    return SerialError(SerialErrorCode::NoDevice, m_label, reason, advice);
}

void NetworkPort::onConnectFailed(TcpConnector::Failure failure, const QString& reason) {
    fail(failureOf(failure, reason));
}

void NetworkPort::onTrialFailed() {
    // With no socket parked, the next reopen() can start another trial.
    closeSocket(m_trialSocket);
}

// Also ends reconnecting: a trial connection left open would hold the server's port.
void NetworkPort::close() {
    // Safe to repeat on a closed port. The label, address and settings are kept, because reopen()
    // needs them afterwards.
    m_connector.abort();
    m_trial.abort();
    closeSocket(m_trialSocket);
    // Events the reader has already queued to this thread now carry an old generation and are
    // ignored.
    ++m_generation;
    m_answerDue.stop();
    m_breakEnd.stop();
    if (m_input) {
        // Wakes a reader blocked in read(), which then returns empty. The reset gives up only this
        // object's share; the input lives on while another holder has it.
        m_input->interrupt();
        m_input.reset();
    }
    // The notifier watches m_socket, so it goes before the descriptor is closed and its number can
    // be used again.
    m_writable.reset();
    closeSocket(m_socket);
    m_outgoing.clear();
    m_requests.clear();
    m_state = State::Closed;
}

// Meant to be called repeatedly while the device is away. On a closed port the first call starts a
// trial connection and throws NoDevice, further calls throw until the trial has connected, and the
// next one takes over its socket and returns connected. On an open port it drops the connection
// and starts a new one without waiting for it.
void NetworkPort::reopen() {
    if (m_label.isEmpty()) // never opened: no address to open again
        raise(SerialErrorCode::NotOpen, QString(),
              QStringLiteral("Operation valid only when the port is open"));
    if (isOpen()) {
        close();
        begin(m_portNumber, m_address, m_settings);
        m_connector.start(m_address.host, m_address.port);
        return;
    }
    if (m_trialSocket < 0) {
        // A trial under way is left to finish; starting it again at each call could keep a slow
        // host from ever being reached.
        if (!m_trial.isBusy())
            m_trial.start(m_address.host, m_address.port);
        raise(SerialErrorCode::NoDevice, m_label, QStringLiteral("not connected yet"));
    }
    const int socket = m_trialSocket;
    // Ownership passes to m_socket. Cleared first, because a failing flush() in onConnected() runs
    // close(), which would otherwise close the same descriptor twice.
    m_trialSocket = -1;
    begin(m_portNumber, m_address, m_settings);
    onConnected(socket);
}

void NetworkPort::write(QByteArrayView bytes) {
    requireOpen();
    // In telnet a data byte 0xFF would read as the start of a command, so it has to be escaped; a
    // raw connection takes the bytes unchanged.
    send(m_options ? Telnet::escape(bytes) : bytes.toByteArray());
}

void NetworkPort::setLineControls(const LineControls& controls) {
    if (controls == m_controls)
        return;
    if (isOpen() && !m_address.carriesSettings())
        noticeNothingCarried();
    // Only the differences are sent. Before the server has taken the option nothing is, but the
    // controls are stored below and sendPortSetup() sends them once it has.
    if (controlsPort())
        sendControls(m_controls, controls, false);
    m_controls = controls;
}

void NetworkPort::sendBreak() {
    requireOpen();
    if (!m_address.carriesSettings())
        raise(SerialErrorCode::Refused, m_label,
              QStringLiteral("%1:// carries no break").arg(schemeOf(m_address)));
    if (!controlsPort())
        raise(SerialErrorCode::Refused, m_label,
              QStringLiteral("the server has not taken the COM-port option"));
    // Turns the break on and returns; m_breakEnd asks for its end 250 ms later. Another call
    // within that time starts the timer afresh, so the break lasts longer.
    ask(ComPort::setControl(Control::BreakOn), Command::SetControl, quint32(Control::BreakOn),
        QStringLiteral("a break"), false);
    m_breakEnd.start();
}

ModemLines NetworkPort::modemLines() {
    requireOpen();
    if (!m_address.carriesSettings())
        raise(SerialErrorCode::Refused, m_label,
              QStringLiteral("%1:// carries no modem lines").arg(schemeOf(m_address)));
    // Filled by the server's modem-state notifications and emptied by begin(), so right after
    // connecting there may be nothing to give yet.
    if (!m_modem)
        raise(SerialErrorCode::Refused, m_label,
              QStringLiteral("the server has not reported the modem lines"));
    return *m_modem;
}

void NetworkPort::onEvents(int generation, const QList<TelnetEvent>& events) {
    // The generation differs when the port was closed or opened again after the reader queued
    // these events.
    if (generation != m_generation || !m_options)
        return;
    for (const TelnetEvent& event : events) {
        if (event.verb != Telnet::kSb) {
            // Taken before answer() changes them, so that the setup is sent, or the refusal
            // reported, only at the moment the state turns and not at each later command.
            const bool accepted = m_options->comPortAccepted();
            const bool refused = m_options->comPortRefused();
            send(m_options->answer(event.verb, event.option));
            if (!accepted && m_options->comPortAccepted())
                sendPortSetup();
            if (!refused && m_options->comPortRefused())
                reportRefusals({QStringLiteral("the server does not take the COM-port option: "
                                               "settings do not reach the device")});
        } else if (event.option == Telnet::kComPortOption) {
            if (const std::optional<ComPort::Reply> reply = ComPort::parseReply(event.payload))
                onReply(*reply);
        }
    }
}

// Notes what the server says is in force, then matches the reply with its request. Cases that
// break are answers and go on to m_requests; those that return are notifications, which answer no
// request.
void NetworkPort::onReply(const ComPort::Reply& reply) {
    switch (reply.command) {
    case Command::SetBaudRate:
        m_server.baudRate = reply.value;
        break;
    case Command::SetDataSize:
        m_server.dataBits = int(reply.value);
        break;
    case Command::SetParity:
        // A value that stands for no known parity leaves the last one in place, but the reply is
        // still matched with its request below.
        if (const std::optional<Parity> parity = ComPort::parityOf(quint8(reply.value)))
            m_server.parity = parity;
        break;
    case Command::SetStopSize:
        m_server.stopBits = int(reply.value);
        break;
    case Command::SetControl:
        // SET-CONTROL values outside these groups change nothing here.
        switch (Control(reply.value)) {
        case Control::NoFlowControl:
        case Control::XonXoff:
        case Control::RtsCts:
            m_server.flowControl = ComPort::flowControlOf(quint8(reply.value));
            break;
        case Control::BreakOn:
        case Control::BreakOff:
            m_server.breakOn = Control(reply.value) == Control::BreakOn;
            break;
        case Control::DtrOn:
        case Control::DtrOff:
            m_server.dataTerminalReady = Control(reply.value) == Control::DtrOn;
            break;
        case Control::RtsOn:
        case Control::RtsOff:
            m_server.requestToSend = Control(reply.value) == Control::RtsOn;
            break;
        }
        break;
    case Command::NotifyLineState:
        m_server.lineState = quint8(reply.value);
        return;
    case Command::NotifyModemState:
        m_modem = ComPort::modemLinesOf(quint8(reply.value));
        return;
    case Command::FlowControlSuspend:
        // Holds back the whole queue, requests as well as data: they share m_outgoing and must
        // keep their order.
        m_suspended = true;
        return;
    case Command::FlowControlResume:
        m_suspended = false;
        // Sends what piled up during the suspension; without it those bytes would wait for the
        // next write.
        flush();
        return;
    case Command::SetLineStateMask:
    // Nothing to note; the answer only takes the waiting request off the list.
    case Command::SetModemStateMask:
    case Command::PurgeData:
        break;
    }
    if (const QString refusal = m_requests.answer(reply); !refusal.isEmpty())
        reportRefusals({refusal});
}

// Runs when the server accepts the option, since requests sent earlier would have no meaning to
// it. Each setting is a request of its own, so the server can refuse one and take the others.
void NetworkPort::sendPortSetup() {
    ask(ComPort::setBaudRate(quint32(m_settings.baudRate)), Command::SetBaudRate,
        quint32(m_settings.baudRate), QStringLiteral("the baud rate %1").arg(m_settings.baudRate),
        false);
    ask(ComPort::setDataSize(m_settings.dataBits), Command::SetDataSize,
        quint32(m_settings.dataBits), QStringLiteral("%1 data bits").arg(m_settings.dataBits),
        false);
    ask(ComPort::setParity(m_settings.parity), Command::SetParity,
        ComPort::parityValue(m_settings.parity),
        QStringLiteral("%1 parity").arg(parityName(m_settings.parity)), false);
    // Any count but 2 is sent as one stop bit.
    const auto stop = m_settings.stopBits == 2 ? ComPort::StopBits::Two : ComPort::StopBits::One;
    ask(ComPort::setStopSize(stop), Command::SetStopSize, quint32(stop),
        QStringLiteral("%1 stop bits").arg(m_settings.stopBits), false);
    // Opening raises DTR and RTS; the flow control and the lines set off follow.
    sendControls({true, true, FlowControl::None}, m_controls, true);
    // All mask bits set asks to be notified of every line state; the same goes for the modem
    // states below, which modemLines() depends on.
    ask(ComPort::setLineStateMask(0xFF), Command::SetLineStateMask, 0xFF,
        QStringLiteral("the line state"), true);
    ask(ComPort::setModemStateMask(0xFF), Command::SetModemStateMask, 0xFF,
        QStringLiteral("the modem state"), true);
    // What the server received while no one was connected is no part of this session.
    ask(ComPort::purgeData(ComPort::Purge::Receive), Command::PurgeData,
        quint32(ComPort::Purge::Receive), QStringLiteral("the purge"), true);
}

// quiet: DTR and RTS sent at opening, which a server on a pseudo-terminal never answers.
void NetworkPort::sendControls(const LineControls& from, const LineControls& to, bool quiet) {
    // At opening, from is DTR on, RTS on and no flow control. Going to DTR on, RTS off and RtsCts
    // then sends the flow control, since it differs, and DTR on, since quiet forces it, but no
    // RTS.
    if (to.flowControl != from.flowControl) {
        const Control flow = ComPort::flowControlValue(to.flowControl);
        ask(ComPort::setControl(flow), Command::SetControl, quint32(flow),
            QStringLiteral("the flow control"), false);
    }
    if (to.dataTerminalReady != from.dataTerminalReady || quiet) {
        const Control dtr = to.dataTerminalReady ? Control::DtrOn : Control::DtrOff;
        ask(ComPort::setControl(dtr), Command::SetControl, quint32(dtr), QStringLiteral("DTR"),
            quiet);
    }
    // Under RTS/CTS the handshake drives RTS, so setting it by hand would interfere.
    const bool rtsFree = to.flowControl != FlowControl::RtsCts;
    if (rtsFree && (to.requestToSend != from.requestToSend || quiet)) {
        const Control rts = to.requestToSend ? Control::RtsOn : Control::RtsOff;
        ask(ComPort::setControl(rts), Command::SetControl, quint32(rts), QStringLiteral("RTS"),
            quiet);
    }
}

void NetworkPort::ask(const QByteArray& request, Command command, quint32 value,
                      const QString& what, bool quiet) {
    // Recorded before sending: if the send fails, close() clears the list with this request in it.
    // Recorded afterwards, it would stay waiting on a closed port.
    m_requests.ask(command, value, what, quiet, m_clock.elapsed());
    send(request);
    // A running timer is already set for an earlier request and is left alone; onAnswerDue() then
    // moves on to this one.
    if (!m_answerDue.isActive())
        m_answerDue.start(int(ComPortRequests::kAnswerMs));
}

void NetworkPort::onAnswerDue() {
    const qint64 now = m_clock.elapsed();
    const QStringList refusals = m_requests.expire(now);
    // With requests made at 0 and 1500, the timer fires at 2000, the first expires, and the timer
    // is set for another 1500 ms to reach the second's deadline at 3500.
    if (const qint64 next = m_requests.nextDeadline(); next >= 0)
        m_answerDue.start(int(std::max<qint64>(next - now, 1)));
    // Comes after the timer is set again, so that a listener that closes the port in response also
    // stops that timer.
    reportRefusals(refusals);
}

void NetworkPort::reportRefusals(const QStringList& refusals) {
    // Several refusals go out as one signal, joined by semicolons.
    if (!refusals.isEmpty())
        emit settingNotTaken(
            SerialError(SerialErrorCode::Refused, m_label, refusals.join(QStringLiteral("; "))));
}

void NetworkPort::noticeNothingCarried() {
    // One notice per address: repeated changes on the same address stay silent until another
    // address has been noticed.
    if (m_noticed == m_address)
        return;
    m_noticed = m_address;
    emit settingNotTaken(SerialError(
        SerialErrorCode::Refused, m_label,
        QStringLiteral("%1:// carries bytes only: line settings, modem lines and break do not "
                       "reach the device")
            .arg(schemeOf(m_address))));
}

void NetworkPort::send(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    // Even when the socket could take them now, new bytes go behind those still waiting, which
    // keeps the stream in order.
    m_outgoing += bytes;
    flush();
}

void NetworkPort::flush() {
    // Sends until the queue is empty, the server suspends or the socket takes no more. Before the
    // connection stands the loop does not run and the bytes stay queued.
    while (m_state == State::Connected && !m_suspended && !m_outgoing.isEmpty()) {
        // MSG_NOSIGNAL turns a write to a dropped connection into an error; the default SIGPIPE
        // would end the program.
        const ssize_t sent =
            ::send(m_socket, m_outgoing.constData(), size_t(m_outgoing.size()), MSG_NOSIGNAL);
        if (sent > 0) {
            // send() may take only part of the queue; the rest goes in the next round.
            m_outgoing.remove(0, sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno == EAGAIN) {
            // The notifier calls flush() again once there is room.
            m_writable->setEnabled(true);
            return;
        }
        fail(SerialError(SerialErrorCode::DeviceGone, m_label,
                         QStringLiteral("the connection was dropped")));
        // fail() has closed the port and may have let a listener open it again, so nothing below
        // may run on the old state.
        return;
    }
    // Reached with an empty queue or while suspended. Left enabled, the notifier would fire over
    // and over with nothing to send.
    if (m_writable)
        m_writable->setEnabled(false);
}

void NetworkPort::fail(const SerialError& error) {
    // Closed before the signal, so a listener finds the port closed and can call reopen() right
    // away.
    close();
    emit failed(error);
}

void NetworkPort::requireOpen() const {
    if (!isOpen())
        raise(SerialErrorCode::NotOpen, QString(),
              QStringLiteral("Operation valid only when the port is open"));
}
