// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/qt_serial_port.h"

#include "serial/line_check.h"
#include "serial/open_failure.h"
#include "serial/port_map.h"

#include <QDeadlineTimer>
#include <cerrno>
#include <termios.h>

namespace {

[[noreturn]] void raise(SerialErrorCode code, const QString& device, const QString& reason) {
    throw SerialError(code, device, reason);
}

[[noreturn]] void raiseNotOpen() {
    raise(SerialErrorCode::NotOpen, QString(),
          QStringLiteral("Operation valid only when the port is open"));
}

QString portLabel(int port, const QString& path) {
    return QStringLiteral("COM%1 (%2)").arg(port).arg(path);
}

QSerialPort::Parity qtParity(Parity parity) {
    switch (parity) {
    case Parity::Odd:
        return QSerialPort::OddParity;
    case Parity::Even:
        return QSerialPort::EvenParity;
    case Parity::Space:
        return QSerialPort::SpaceParity;
    case Parity::Mark:
        return QSerialPort::MarkParity;
    case Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::FlowControl qtFlowControl(FlowControl flow) {
    switch (flow) {
    case FlowControl::RtsCts:
        return QSerialPort::HardwareControl;
    case FlowControl::XonXoff:
        return QSerialPort::SoftwareControl;
    case FlowControl::None:
        break;
    }
    return QSerialPort::NoFlowControl;
}

// A custom rate (250000, say) reaches the device exactly: QSerialPort sets it with BOTHER.
void applyLineSettings(QSerialPort& port, const LineSettings& settings, FlowControl flow) {
    port.setBaudRate(settings.baudRate);
    port.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits));
    port.setParity(qtParity(settings.parity));
    port.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port.setFlowControl(qtFlowControl(flow));
}

// A quarter of a second, as tcsendbreak gives.
constexpr int kBreakMs = 250;
// How long a close waits for what was written to reach the system, at most.
constexpr int kCloseWriteMs = 500;

// What the device of the open port did not keep of the settings; empty when it kept them all.
// A pseudo-terminal carries bytes, not framed characters: a parity it drops changes nothing
// that crosses it, so only its data and stop bits are held to what was asked.
QString unkeptSetting(const QSerialPort& port, LineSettings settings) {
    termios line{};
    if (::tcgetattr(port.handle(), &line) != 0)
        return QString();
    if (isPseudoTerminal(port.handle()))
        settings.parity = Parity::None;
    return unkeptLineSetting(line, settings);
}

// While the device is free, opens it for a moment with the settings and reads back what it
// kept (closing puts the device's own settings back). A device that cannot be opened now is
// left to the open. Gives the refusal, empty when there is none.
QString deviceRefusal(const QString& path, const LineSettings& settings) {
    DeviceLock lock;
    if (path.isEmpty() || lock.acquire(path).failed())
        return QString();
    QSerialPort probe;
    probe.setPortName(path);
    applyLineSettings(probe, settings, FlowControl::None);
    if (probe.open(QIODevice::ReadWrite)) {
        const QString unkept = unkeptSetting(probe, settings);
        return unkept.isEmpty() ? QString() : QStringLiteral("the device refuses ") + unkept;
    }
    if (probe.error() == QSerialPort::UnsupportedOperationError)
        return QStringLiteral("the device refuses the line settings (%1)").arg(probe.errorString());
    return QString();
}

} // namespace

QtSerialPort::QtSerialPort(QObject* parent) : SerialPort(parent) {
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialPort::onPortError);
    m_breakEnd.setSingleShot(true);
    m_breakEnd.setInterval(kBreakMs);
    connect(&m_breakEnd, &QTimer::timeout, this, [this] {
        if (m_port.isOpen())
            m_port.setBreakEnabled(false);
    });
}

QtSerialPort::~QtSerialPort() {
    close();
}

void QtSerialPort::checkSettings(int port, const LineSettings& settings) {
    const QString path = devicePathForPort(port);
    if (const QString refusal = deviceRefusal(path, settings); !refusal.isEmpty())
        raise(SerialErrorCode::Refused, portLabel(port, path), refusal);
}

void QtSerialPort::open(int port, const LineSettings& settings) {
    if (m_port.isOpen())
        return;
    if (port < kFirstComPort || port > kLastComPort)
        raise(SerialErrorCode::Other, QString(), QStringLiteral("Invalid port number"));
    const QString path = devicePathForPort(port);
    if (path.isEmpty())
        throw openError(
            QStringLiteral("COM%1").arg(port), path,
            {SerialErrorCode::NoDevice, QStringLiteral("no serial device for this port")});
    openDevice(port, path, settings);
}

void QtSerialPort::close() {
    m_breakEnd.stop();
    if (m_input) {
        // What the system holds and nobody took is discarded, as a closed port receives
        // nothing.
        ::tcflush(m_input->descriptor(), TCIFLUSH);
        m_input->interrupt();
        m_input.reset();
    }
    if (m_port.isOpen()) {
        if (m_port.isBreakEnabled())
            m_port.setBreakEnabled(false);
        // What was written goes out before the close, which would drop it: the last bytes of a
        // send, a transfer's cancel as the program ends. A line that flow control holds back
        // holds up the close for a moment only.
        // A failure found meanwhile closes the port through failed(), without waiting again.
        const QDeadlineTimer deadline(kCloseWriteMs);
        while (m_port.error() == QSerialPort::NoError && m_port.bytesToWrite() > 0 &&
               !deadline.hasExpired() &&
               m_port.waitForBytesWritten(int(deadline.remainingTime()))) {
        }
        if (m_port.isOpen())
            m_port.close();
    }
    m_lock.release();
}

void QtSerialPort::reopen() {
    if (m_devicePath.isEmpty()) // never opened: no device to open again
        raiseNotOpen();
    close();
    openDevice(m_portNumber, m_devicePath, m_settings);
}

void QtSerialPort::write(QByteArrayView bytes) {
    requireOpen();
    if (m_port.write(bytes.data(), bytes.size()) != bytes.size())
        raise(SerialErrorCode::Other, label(), m_port.errorString());
}

void QtSerialPort::setLineControls(const LineControls& controls) {
    if (m_port.isOpen()) {
        LineControls now = m_controls;
        if (const QString refused = changeControls(now, controls); !refused.isEmpty()) {
            const QString why = m_port.errorString();
            changeControls(now, m_controls); // put back what had changed
            raiseRefusal(refused, why);
        }
    }
    m_controls = controls;
}

void QtSerialPort::sendBreak() {
    requireOpen();
    if (!m_port.setBreakEnabled(true))
        raiseRefusal(QStringLiteral("a break"), m_port.errorString());
    m_breakEnd.start();
}

ModemLines QtSerialPort::modemLines() {
    requireOpen();
    m_port.clearError();
    const QSerialPort::PinoutSignals pins = m_port.pinoutSignals();
    requireOpen(); // the device may have gone away meanwhile
    if (m_port.error() != QSerialPort::NoError)
        raiseRefusal(QStringLiteral("its modem lines"), m_port.errorString());
    return {pins.testFlag(QSerialPort::ClearToSendSignal),
            pins.testFlag(QSerialPort::DataSetReadySignal),
            pins.testFlag(QSerialPort::DataCarrierDetectSignal),
            pins.testFlag(QSerialPort::RingIndicatorSignal)};
}

QString QtSerialPort::changeControls(LineControls& now, const LineControls& to) {
    if (to.flowControl != now.flowControl) {
        if (!m_port.setFlowControl(qtFlowControl(to.flowControl)))
            return QStringLiteral("the flow control");
        // Leaving RTS/CTS, the line is as the flow control left it: take it as raised.
        if (now.flowControl == FlowControl::RtsCts)
            now.requestToSend = true;
        now.flowControl = to.flowControl;
    }
    if (to.dataTerminalReady != now.dataTerminalReady) {
        if (!m_port.setDataTerminalReady(to.dataTerminalReady))
            return QStringLiteral("DTR");
        now.dataTerminalReady = to.dataTerminalReady;
    }
    if (to.requestToSend != now.requestToSend && to.flowControl != FlowControl::RtsCts) {
        if (!m_port.setRequestToSend(to.requestToSend))
            return QStringLiteral("RTS");
        now.requestToSend = to.requestToSend;
    }
    return QString();
}

void QtSerialPort::raiseRefusal(const QString& what, const QString& why) {
    m_port.clearError();
    raise(SerialErrorCode::Refused, label(),
          QStringLiteral("the device refuses %1 (%2)").arg(what, why));
}

void QtSerialPort::openDevice(int port, const QString& path, const LineSettings& settings) {
    const QString label = portLabel(port, path);
    if (const OpenFailure failure = m_lock.acquire(path); failure.failed())
        throw openError(label, path, failure);

    // The input's descriptor first: once open, the port takes the device for itself alone.
    std::shared_ptr<DeviceInput> input;
    try {
        input = std::make_shared<DeviceInput>(label, path);
    } catch (const SerialError&) {
        m_lock.release();
        throw;
    }
    m_port.setPortName(path);
    applyLineSettings(m_port, settings, m_controls.flowControl);
    if (!m_port.open(QIODevice::WriteOnly)) {
        m_lock.release();
        switch (m_port.error()) {
        case QSerialPort::PermissionError: // QSerialPort's lock file is held
            throw openError(label, path, openFailureOf(EBUSY));
        case QSerialPort::UnsupportedOperationError:
            raise(SerialErrorCode::Refused, label,
                  QStringLiteral("the device refuses the line settings (%1)")
                      .arg(m_port.errorString()));
        default:
            raise(SerialErrorCode::Other, label, m_port.errorString());
        }
    }
    if (const QString unkept = unkeptSetting(m_port, settings); !unkept.isEmpty()) {
        close();
        raise(SerialErrorCode::Refused, label, QStringLiteral("the device refuses ") + unkept);
    }
    // A port opened for writing leaves the receiver off; the input needs it on.
    termios line{};
    if (::tcgetattr(m_port.handle(), &line) == 0 && (line.c_cflag & CREAD) == 0) {
        line.c_cflag |= CREAD;
        ::tcsetattr(m_port.handle(), TCSANOW, &line);
    }
    m_input = std::move(input);
    m_portNumber = port;
    m_devicePath = path;
    m_settings = settings;
    // Opening raised DTR and RTS; those set off are lowered now. A device without the lines (a
    // pseudo-terminal) keeps what opening left, and still opens.
    LineControls opened{true, true, m_controls.flowControl};
    changeControls(opened, m_controls);
    m_port.clearError();
}

void QtSerialPort::onPortError(QSerialPort::SerialPortError error) {
    // A device that goes away shows as a resource error (EIO) or a write error. Left open,
    // QSerialPort retries the dead descriptor in a busy loop: close at the first such error,
    // and report it once, at once, so that nothing uses the closed port before its users know.
    const bool wentAway = error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                          error == QSerialPort::WriteError;
    if (!wentAway || !m_port.isOpen())
        return;
    const SerialError failure(SerialErrorCode::DeviceGone, label(),
                              QStringLiteral("the device went away"));
    close();
    emit failed(failure);
}

void QtSerialPort::requireOpen() const {
    if (!m_port.isOpen())
        raiseNotOpen();
}

QString QtSerialPort::label() const {
    return portLabel(m_portNumber, m_devicePath);
}
