#include "serial/qt_serial_control.h"

#include "serial/line_check.h"
#include "serial/port_map.h"

#include <algorithm>
#include <limits>
#include <termios.h>

namespace {

[[noreturn]] void raise(const QString& message) {
    throw SerialError(message.toUtf8().toStdString());
}

QString portLabel(int port, const QString& path) {
    return QStringLiteral("COM%1 (%2)").arg(port).arg(path);
}

void requireSoundValue(bool sound, int value) {
    if (!sound)
        raise(QStringLiteral("Invalid property value: %1").arg(value));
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

void applyLineSettings(QSerialPort& port, const LineSettings& settings) {
    port.setBaudRate(settings.baudRate);
    port.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits));
    port.setParity(qtParity(settings.parity));
    port.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
}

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

// A device may not take settings that the text allows: a pseudo-terminal keeps 8 data bits
// and no parity whatever it is told. The user must learn that from the settings write, not
// later from an open that fails as if the port were missing; so while the device is free,
// open it for a moment with the settings and read back what it kept (closing puts the
// device's own settings back). A device that cannot be opened now is left to the open.
// Gives the refusal, empty when there is none.
QString deviceRefusal(const QString& path, const LineSettings& settings) {
    DeviceLock lock;
    if (path.isEmpty() || !lock.acquire(path).isEmpty())
        return QString();
    QSerialPort probe;
    probe.setPortName(path);
    applyLineSettings(probe, settings);
    if (probe.open(QIODevice::ReadWrite)) {
        const QString unkept = unkeptSetting(probe, settings);
        return unkept.isEmpty() ? QString() : QStringLiteral("the device refuses ") + unkept;
    }
    if (probe.error() == QSerialPort::UnsupportedOperationError)
        return QStringLiteral("the device refuses the line settings (%1)").arg(probe.errorString());
    return QString();
}

} // namespace

QtSerialControl::QtSerialControl(QObject* parent) : SerialControl(parent) {
    // The communications event goes through the event loop, never from inside a call that
    // happens to read the port (waitForReadyRead emits readyRead at once).
    connect(&m_port, &QSerialPort::readyRead, this, &SerialControl::comm, Qt::QueuedConnection);
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialControl::onPortError);
}

QtSerialControl::~QtSerialControl() {
    closePort();
}

void QtSerialControl::setInputLen(int16_t bytesPerRead) {
    // Every read takes one byte (ReadOneByte); a sound value is accepted and changes nothing.
    requireSoundValue(bytesPerRead >= 0, bytesPerRead);
}

void QtSerialControl::setInBufferSize(int16_t bytes) {
    requireSoundValue(bytes >= 1, bytes);
    m_port.setReadBufferSize(bytes);
}

void QtSerialControl::setInBufferCount(int16_t count) {
    requireSoundValue(count == 0, count);
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Input);
}

int16_t QtSerialControl::inBufferCount() {
    if (!m_port.isOpen())
        return 0;
    if (m_port.bytesAvailable() == 0)
        fetchWaiting();
    return static_cast<int16_t>(
        std::min<qint64>(m_port.bytesAvailable(), std::numeric_limits<int16_t>::max()));
}

void QtSerialControl::setOutBufferSize(int16_t bytes) {
    // Qt's write buffer grows as needed; a sound value is accepted and changes nothing.
    requireSoundValue(bytes >= 1, bytes);
}

void QtSerialControl::setOutBufferCount(int16_t count) {
    requireSoundValue(count == 0, count);
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Output);
}

void QtSerialControl::setCommPort(int16_t port) {
    requireClosed();
    if (port < FirstComPort || port > LastComPort)
        raise(QStringLiteral("Invalid port number"));
    m_commPort = port;
    m_commPath.reset();
}

void QtSerialControl::setInputMode(int32_t mode) {
    // 0 text, 1 binary: bytes are handed over as they are either way.
    requireSoundValue(mode == 0 || mode == 1, mode);
}

void QtSerialControl::setRThreshold(int16_t bytes) {
    // comm() is raised whenever bytes arrive; a sound value is accepted and changes nothing.
    requireSoundValue(bytes >= 0, bytes);
}

void QtSerialControl::setSThreshold(int16_t bytes) {
    // No transmit events are raised; a sound value is accepted and changes nothing.
    requireSoundValue(bytes >= 0, bytes);
}

void QtSerialControl::setSettings(const QString& settings) {
    requireClosed();
    const LineSettingsResult parsed = parseLineSettings(settings);
    if (!parsed.accepted())
        raise(parsed.error);
    const QString path = commPath();
    if (const QString refusal = deviceRefusal(path, *parsed.settings); !refusal.isEmpty())
        raise(portLabel(m_commPort, path) + QStringLiteral(": ") + refusal);
    m_lineSettings = *parsed.settings;
}

bool QtSerialControl::portOpen() {
    return m_port.isOpen();
}

void QtSerialControl::setPortOpen(bool open) {
    if (!open)
        closePort();
    else if (!m_port.isOpen())
        openPort();
}

void QtSerialControl::SendOneByte(uint8_t byte) {
    requireOpen();
    const char c = static_cast<char>(byte);
    if (m_port.write(&c, 1) != 1)
        raise(portLabel(m_commPort, m_devicePath) + QStringLiteral(": ") + m_port.errorString());
}

uint8_t QtSerialControl::ReadOneByte() {
    requireOpen();
    if (m_port.bytesAvailable() == 0)
        fetchWaiting();
    char c = 0;
    if (!m_port.getChar(&c))
        return 0;
    return static_cast<uint8_t>(c);
}

bool QtSerialControl::waitForInput(int ms) {
    if (!m_port.isOpen())
        return false;
    if (m_port.bytesAvailable() > 0)
        return true;
    m_port.waitForReadyRead(ms);
    return m_port.isOpen() && m_port.bytesAvailable() > 0;
}

void QtSerialControl::openPort() {
    const QString path = commPath();
    if (path.isEmpty())
        raise(QStringLiteral("COM%1: no serial device for this port").arg(m_commPort));
    const QString label = portLabel(m_commPort, path);
    if (const QString why = m_lock.acquire(path); !why.isEmpty())
        raise(label + QStringLiteral(": ") + why);

    m_port.setPortName(path);
    applyLineSettings(m_port, m_lineSettings);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_lock.release();
        switch (m_port.error()) {
        case QSerialPort::PermissionError: // QSerialPort's lock file is held
            raise(label + QStringLiteral(": in use by another program"));
        case QSerialPort::UnsupportedOperationError:
            raise(label + QStringLiteral(": the device refuses the line settings (%1)")
                              .arg(m_port.errorString()));
        default:
            raise(label + QStringLiteral(": ") + m_port.errorString());
        }
    }
    if (const QString unkept = unkeptSetting(m_port, m_lineSettings); !unkept.isEmpty()) {
        closePort();
        raise(label + QStringLiteral(": the device refuses ") + unkept);
    }
    m_devicePath = path;
}

QString QtSerialControl::commPath() {
    if (!m_commPath)
        m_commPath = devicePathForPort(m_commPort);
    return *m_commPath;
}

void QtSerialControl::closePort() {
    if (m_port.isOpen())
        m_port.close();
    m_lock.release();
}

void QtSerialControl::onPortError(QSerialPort::SerialPortError error) {
    // A device that goes away shows as a resource error (EIO) or, when its far end hangs up,
    // as a read error (read gives EOF). Left open, QSerialPort retries the dead descriptor in
    // a busy loop: close at the first such error, and report it once, through the event loop.
    const bool failed = error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                        error == QSerialPort::WriteError;
    if (!failed || !m_port.isOpen())
        return;
    const QString message =
        portLabel(m_commPort, m_devicePath) + QStringLiteral(": the device went away");
    closePort();
    QMetaObject::invokeMethod(
        this, [this, message] { emit failure(message); }, Qt::QueuedConnection);
}

void QtSerialControl::fetchWaiting() {
    m_port.waitForReadyRead(0);
}

void QtSerialControl::requireOpen() const {
    if (!m_port.isOpen())
        raise(QStringLiteral("Operation valid only when the port is open"));
}

void QtSerialControl::requireClosed() const {
    if (m_port.isOpen())
        raise(QStringLiteral("Operation not valid while the port is open"));
}
