#include "serial/qt_serial_port.h"

#include "serial/line_check.h"
#include "serial/open_failure.h"
#include "serial/port_map.h"

#include <cerrno>
#include <termios.h>

namespace {

// What a pty holds back once QSerialPort's buffer is this full, instead of the buffer growing
// without bound while the program is busy.
constexpr qint64 ReadBufferSize = 2048;

[[noreturn]] void raise(const QString& message) {
    throw SerialError(message.toUtf8().toStdString());
}

[[noreturn]] void raiseNotOpen() {
    raise(QStringLiteral("Operation valid only when the port is open"));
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

// While the device is free, opens it for a moment with the settings and reads back what it
// kept (closing puts the device's own settings back). A device that cannot be opened now is
// left to the open. Gives the refusal, empty when there is none.
QString deviceRefusal(const QString& path, const LineSettings& settings) {
    DeviceLock lock;
    if (path.isEmpty() || lock.acquire(path).failed())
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

QtSerialPort::QtSerialPort(QObject* parent) : SerialPort(parent) {
    m_port.setReadBufferSize(ReadBufferSize);
    // readyRead goes through the event loop, never from inside a call that happens to read
    // the port (waitForReadyRead emits readyRead at once).
    connect(&m_port, &QSerialPort::readyRead, this, &SerialPort::readyRead, Qt::QueuedConnection);
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialPort::onPortError);
}

QtSerialPort::~QtSerialPort() {
    close();
}

void QtSerialPort::checkSettings(int port, const LineSettings& settings) {
    const QString path = devicePathForPort(port);
    if (const QString refusal = deviceRefusal(path, settings); !refusal.isEmpty())
        raise(portLabel(port, path) + QStringLiteral(": ") + refusal);
}

void QtSerialPort::open(int port, const LineSettings& settings) {
    if (m_port.isOpen())
        return;
    if (port < FirstComPort || port > LastComPort)
        raise(QStringLiteral("Invalid port number"));
    const QString path = devicePathForPort(port);
    if (path.isEmpty())
        throw openError(
            QStringLiteral("COM%1").arg(port), path,
            {SerialErrorCode::NoDevice, QStringLiteral("no serial device for this port")});
    openDevice(port, path, settings);
}

void QtSerialPort::close() {
    if (m_port.isOpen())
        m_port.close();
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
        raise(label() + QStringLiteral(": ") + m_port.errorString());
}

qint64 QtSerialPort::bytesWaiting() {
    if (!m_port.isOpen())
        return 0;
    if (m_port.bytesAvailable() == 0)
        fetchWaiting();
    return m_port.bytesAvailable();
}

QByteArray QtSerialPort::read(qint64 maxBytes) {
    requireOpen();
    if (m_port.bytesAvailable() == 0)
        fetchWaiting();
    // The fetch finds a device that went away: the port is closed then, and failed() raised.
    return m_port.isOpen() ? m_port.read(maxBytes) : QByteArray();
}

bool QtSerialPort::waitForBytes(int ms) {
    if (!m_port.isOpen())
        return false;
    if (m_port.bytesAvailable() > 0)
        return true;
    m_port.waitForReadyRead(ms);
    return m_port.isOpen() && m_port.bytesAvailable() > 0;
}

void QtSerialPort::openDevice(int port, const QString& path, const LineSettings& settings) {
    const QString label = portLabel(port, path);
    if (const OpenFailure failure = m_lock.acquire(path); failure.failed())
        throw openError(label, path, failure);

    m_port.setPortName(path);
    applyLineSettings(m_port, settings);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_lock.release();
        switch (m_port.error()) {
        case QSerialPort::PermissionError: // QSerialPort's lock file is held
            throw openError(label, path, openFailureOf(EBUSY));
        case QSerialPort::UnsupportedOperationError:
            raise(label + QStringLiteral(": the device refuses the line settings (%1)")
                              .arg(m_port.errorString()));
        default:
            raise(label + QStringLiteral(": ") + m_port.errorString());
        }
    }
    if (const QString unkept = unkeptSetting(m_port, settings); !unkept.isEmpty()) {
        close();
        raise(label + QStringLiteral(": the device refuses ") + unkept);
    }
    m_portNumber = port;
    m_devicePath = path;
    m_settings = settings;
}

void QtSerialPort::onPortError(QSerialPort::SerialPortError error) {
    // A device that goes away shows as a resource error (EIO) or, when its far end hangs up,
    // as a read error (read gives EOF). Left open, QSerialPort retries the dead descriptor in
    // a busy loop: close at the first such error, and report it once, at once, so that nothing
    // uses the closed port before its users know.
    const bool wentAway = error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                          error == QSerialPort::WriteError;
    if (!wentAway || !m_port.isOpen())
        return;
    const QString message = label() + QStringLiteral(": the device went away");
    close();
    emit failed(message);
}

void QtSerialPort::fetchWaiting() {
    m_port.waitForReadyRead(0);
}

void QtSerialPort::requireOpen() const {
    if (!m_port.isOpen())
        raiseNotOpen();
}

QString QtSerialPort::label() const {
    return portLabel(m_portNumber, m_devicePath);
}
