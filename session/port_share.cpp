// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/port_share.h"

#include "session/session.h"

using ComPort::Command;
using ComPort::Control;
using ComPort::ControlGroup;

namespace {

// SET-CONTROL's answers for the inbound flow control (13 asks): RFC 2217 keeps it apart, the
// local port has one flow control for both ways.
quint8 inboundFlowValue(FlowControl flow) {
    switch (flow) {
    case FlowControl::XonXoff:
        return 15;
    case FlowControl::RtsCts:
        return 16;
    case FlowControl::None:
        break;
    }
    return 14;
}

} // namespace

// Joins the server to the session both ways: raw chunks go to the client, the client's bytes go to
// the port, and its requests are answered from the session's settings. A client's arrival places a
// demand on the session under this object's name, and its leaving withdraws it.
PortShare::PortShare(Session& session, QObject* parent) : QObject(parent), m_session(session) {
    connect(&m_server, &ShareServer::clientConnected, this, [this](const QString& peer) {
        m_session.setDemand(this, true);
        emit clientConnected(peer);
    });
    connect(&m_server, &ShareServer::clientLeft, this,
            [this](const QString& peer, const QString& reason) {
                m_session.setDemand(this, false);
                emit clientLeft(peer, reason);
            });
    connect(&m_server, &ShareServer::clientRefused, this, &PortShare::clientRefused);
    connect(&m_server, &ShareServer::received, this, &PortShare::onClientBytes);
    connect(&m_server, &ShareServer::requested, this, &PortShare::onRequest);
    connect(&m_session, &Session::rawReceived, this, &PortShare::onChunk);
}

void PortShare::start(const RemoteAddress& address) {
    m_server.listen(address);
}

void PortShare::stop() {
    m_server.stop();
}

void PortShare::onChunk(const ReceivedChunk& chunk) {
    m_server.send(chunk.bytes);
}

void PortShare::onClientBytes(const QByteArray& bytes) {
    // What a client sends while the port is closed is dropped, neither kept for later nor counted.
    if (!m_session.isOpen())
        return;
    try {
        m_session.write(bytes);
    } catch (const SerialError&) {
        return; // the port failed; the session says so
    }
    emit bytesSent(bytes.size());
}

void PortShare::onRequest(const ComPort::Request& request) {
    // A request that changed nothing is answered as well, under its own command; the client sees
    // from the value what is in force.
    m_server.reply({request.command, settle(request)});
}

// The settings cases try the change, then read the answer back from the session, so a value that
// was out of range, not allowed or rejected by the device is answered with the old one. At 8 data
// bits, a request for 9 is answered with 8.
quint32 PortShare::settle(const ComPort::Request& request) {
    LineSettings wanted = m_session.lineSettings();
    // For the settings commands 0 is a question, so it never leads to a change.
    const bool change = m_settingsAllowed && request.value != 0;
    switch (request.command) {
    case Command::SetBaudRate:
        if (change && request.value >= quint32(MinBaudRate) &&
            request.value <= quint32(MaxBaudRate)) {
            wanted.baudRate = qint32(request.value);
            changeLineSettings(wanted);
        }
        return quint32(m_session.lineSettings().baudRate);
    case Command::SetDataSize:
        if (change && request.value >= 5 && request.value <= 8) {
            wanted.dataBits = int(request.value);
            changeLineSettings(wanted);
        }
        return quint32(m_session.lineSettings().dataBits);
    case Command::SetParity:
        if (const std::optional<Parity> parity = ComPort::parityOf(quint8(request.value));
            change && parity) {
            wanted.parity = *parity;
            changeLineSettings(wanted);
        }
        return ComPort::parityValue(m_session.lineSettings().parity);
    case Command::SetStopSize:
        // The local port has 1 and 2 stop bits, not 1.5.
        if (change && (request.value == 1 || request.value == 2)) {
            wanted.stopBits = int(request.value);
            changeLineSettings(wanted);
        }
        return quint32(m_session.lineSettings().stopBits == 2 ? ComPort::StopBits::Two
                                                              : ComPort::StopBits::One);
    case Command::SetControl:
        return settleControl(quint8(request.value));
    case Command::SetLineStateMask:
    case Command::SetModemStateMask:
    case Command::PurgeData:
    case Command::NotifyLineState:
    case Command::NotifyModemState:
    case Command::FlowControlSuspend:
    case Command::FlowControlResume:
        break;
    }
    // Taken as asked: the masks, and a purge (what the port received still reaches the window).
    return request.value;
}

// Works like settle(): try, then answer from the session's controls as they stand afterwards. A
// break is a pulse and not a lasting state, so BreakOn is echoed once sendBreak() returns, and the
// group otherwise reads as off.
quint32 PortShare::settleControl(quint8 value) {
    const ControlGroup group = ComPort::controlGroup(value);
    LineControls controls = m_session.lineControls();
    // RFC 2217's questions about flow control, break, DTR and RTS. They must not reach the switch:
    // 7 is not DtrOn, so it would be taken as a wish to drop DTR.
    const bool asks = value == 0 || value == 4 || value == 7 || value == 10;
    if (m_settingsAllowed && !asks) {
        try {
            switch (group) {
            case ControlGroup::Flow:
                controls.flowControl = ComPort::flowControlOf(value).value_or(FlowControl::None);
                m_session.setLineControls(controls);
                break;
            case ControlGroup::Break:
                if (Control(value) == Control::BreakOn) {
                    m_session.sendBreak();
                    return value;
                }
                break;
            case ControlGroup::Dtr:
                controls.dataTerminalReady = Control(value) == Control::DtrOn;
                m_session.setLineControls(controls);
                break;
            case ControlGroup::Rts:
                controls.requestToSend = Control(value) == Control::RtsOn;
                m_session.setLineControls(controls);
                break;
            case ControlGroup::Other:
                break;
            }
        } catch (const SerialError&) {
            // Refused by the device (a pseudo-terminal has no DTR): what is in force stands.
        }
    }
    const LineControls now = m_session.lineControls();
    switch (group) {
    case ControlGroup::Flow:
        return quint32(ComPort::flowControlValue(now.flowControl));
    case ControlGroup::Break:
        return quint32(Control::BreakOff);
    case ControlGroup::Dtr:
        return quint32(now.dataTerminalReady ? Control::DtrOn : Control::DtrOff);
    case ControlGroup::Rts:
        return quint32(now.requestToSend ? Control::RtsOn : Control::RtsOff);
    case ControlGroup::Other:
        break;
    }
    return inboundFlowValue(now.flowControl);
}

// An open port is closed and opened again with the new settings, and goes back to the old ones if
// that fails. Nothing is returned; settle() learns the outcome by reading the session's settings.
void PortShare::changeLineSettings(const LineSettings& settings) {
    const LineSettings before = m_session.lineSettings();
    // A client that repeats the present value must not cost the port an interruption.
    if (settings == before)
        return;
    try {
        // Checked while the port is still open, so that settings rejected here leave the
        // connection untouched.
        m_session.checkSettings(settings);
    } catch (const SerialError&) {
        return;
    }
    m_session.setLineSettings(settings);
    if (!m_session.isOpen())
        return;
    m_session.close();
    try {
        m_session.open();
    } catch (const SerialError&) {
        // Put back before the second attempt, which opens with them, so that the client is also
        // answered with the old values.
        m_session.setLineSettings(before);
        try {
            m_session.open();
        } catch (const SerialError&) {
            m_session.setWanted(false); // the device went away meanwhile
        }
    }
}
