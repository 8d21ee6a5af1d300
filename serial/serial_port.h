// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/flow_control.h"
#include "core/line_settings.h"
#include "serial/port_input.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>

// What kind of failure the port met: what kept a device from opening, as far as the system
// tells, the open device going away, a call that needs the port open, or the device refusing
// a setting or a signal.
enum class SerialErrorCode {
    Other,
    NoDevice,
    PermissionDenied,
    Busy,
    DeviceGone,
    NotOpen,
    Refused
};

// A failure of the port: its kind, the device it concerns ("COM1 (/dev/ttyUSB0)", empty when
// none), the reason in the words of the system or of Qt (in English), and the advice, what the
// user can do about it, when there is one (in the window's language). what() gives the device
// and the reason in one line, as logs and tests read it; the window says it in its own
// language from the kind.
class SerialError : public std::runtime_error {
  public:
    explicit SerialError(const std::string& message, SerialErrorCode code = SerialErrorCode::Other,
                         const QString& advice = QString())
        : std::runtime_error(message), m_code(code), m_reason(QString::fromStdString(message)),
          m_advice(advice) {}
    SerialError(SerialErrorCode code, const QString& device, const QString& reason,
                const QString& advice = QString())
        : std::runtime_error(
              (device.isEmpty() ? reason : device + QStringLiteral(": ") + reason).toStdString()),
          m_code(code), m_device(device), m_reason(reason), m_advice(advice) {}

    [[nodiscard]] SerialErrorCode code() const { return m_code; }
    [[nodiscard]] const QString& device() const { return m_device; }
    [[nodiscard]] const QString& reason() const { return m_reason; }
    [[nodiscard]] const QString& advice() const { return m_advice; }

  private:
    SerialErrorCode m_code;
    QString m_device;
    QString m_reason;
    QString m_advice;
};

// The output lines and the flow control, kept by the port across closes: applied at every open
// and at once while open. Opening a device raises DTR and RTS; those set off are lowered after.
struct LineControls {
    bool dataTerminalReady = true;
    bool requestToSend = true; // driven by the flow control itself under RTS/CTS
    FlowControl flowControl = FlowControl::None;

    friend bool operator==(const LineControls&, const LineControls&) = default;
};

// The modem's input lines as the device reports them.
struct ModemLines {
    bool clearToSend = false;
    bool dataSetReady = false;
    bool carrierDetect = false;
    bool ringIndicator = false;

    friend bool operator==(const ModemLines&, const ModemLines&) = default;
};

// The serial port a session drives: open COM<n> with line settings, close, write bytes, and
// the input of the open port for the session's reader thread. All but the input's read are
// for the window's thread. A call that fails throws a SerialError with a message for the
// user. A failure the port finds on its own (the device went away while writing) closes the
// port and is raised once as failed(), at once, wherever it is found (inside one of the port's
// calls too): a receiver must not block in it.
class SerialPort : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // Whether the device of COM<port> keeps these settings: throws naming what it refuses.
    // A device that cannot be opened now is left for open() to report.
    virtual void checkSettings(int port, const LineSettings& settings) = 0;
    // Opens COM<port> (1 to 16) with the settings; throws when the device is missing, held by
    // another program, not permitted or refuses the settings. Opening an open port changes
    // nothing.
    virtual void open(int port, const LineSettings& settings) = 0;
    // Closes the port, discarding what was received and not yet taken, and interrupts its
    // input; closing a closed port does nothing.
    virtual void close() = 0;
    // Closes the open port and opens the same device again with the same settings.
    virtual void reopen() = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;

    // Hands the bytes to the output in order; throws when the port is closed.
    virtual void write(QByteArrayView bytes) = 0;
    // What arrives at the open port, for one reader thread; null while the port is closed.
    // Every open makes a new input; close() interrupts it.
    [[nodiscard]] virtual std::shared_ptr<PortInput> input() = 0;

    // Sets the output lines and the flow control. While open they reach the device at once;
    // one the device refuses throws, and the port keeps the controls it had. While closed they
    // are kept for the next open, where a line the device has not (a pseudo-terminal) is
    // left as opening leaves it.
    virtual void setLineControls(const LineControls& controls) = 0;
    [[nodiscard]] virtual LineControls lineControls() const = 0;
    // Holds the output in the break condition for a quarter of a second, without blocking;
    // throws when the port is closed or the device refuses.
    virtual void sendBreak() = 0;
    // The input lines now; throws when the port is closed or the device has no modem lines.
    [[nodiscard]] virtual ModemLines modemLines() = 0;

  signals:
    // The open port failed on its own (the device went away) and was closed; raised at once.
    void failed(const SerialError& error);
    // A setting sent to a device on another host that it refused, did not answer in time or
    // cannot carry; the port stays open. Raised after the call that sent it.
    void settingNotTaken(const SerialError& error);
};
