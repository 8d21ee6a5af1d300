// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/line_settings.h"
#include "serial/device_input.h"
#include "serial/device_lock.h"
#include "serial/serial_port.h"

#include <QSerialPort>
#include <QTimer>

// The serial port on a real device through QSerialPort. Port numbers become devices as
// port_map.h says. A missing device, one the user may not open and one that another program
// holds all fail to open alike. QSerialPort only writes: the input reads a descriptor of its
// own, so that a reader thread takes what arrives while the window's thread writes. When the
// open device goes away while writing (a resource or write error), the port is closed and
// failed() is raised once; while reading, the input tells its reader.
class QtSerialPort : public SerialPort {
    Q_OBJECT
  public:
    explicit QtSerialPort(QObject* parent = nullptr);
    ~QtSerialPort() override;

    void checkSettings(int port, const LineSettings& settings) override;
    void open(int port, const LineSettings& settings) override;
    void close() override;
    void reopen() override;
    [[nodiscard]] bool isOpen() const override { return m_port.isOpen(); }

    void write(QByteArrayView bytes) override;
    [[nodiscard]] std::shared_ptr<PortInput> input() override { return m_input; }

    void setLineControls(const LineControls& controls) override;
    [[nodiscard]] LineControls lineControls() const override { return m_controls; }
    void sendBreak() override;
    [[nodiscard]] ModemLines modemLines() override;

  private:
    // Opens the device at path as COM<port>.
    void openDevice(int port, const QString& path, const LineSettings& settings);
    void onPortError(QSerialPort::SerialPortError error);
    // Changes the open device's controls from now towards to, one at a time, keeping now on
    // what the device holds; gives the first control the device refuses, empty when none.
    QString changeControls(LineControls& now, const LineControls& to);
    // Raises the device's refusal of what was asked, with the system's reason.
    [[noreturn]] void raiseRefusal(const QString& what, const QString& why);
    void requireOpen() const;
    [[nodiscard]] QString label() const;

    QSerialPort m_port;
    std::shared_ptr<DeviceInput> m_input; // while open
    DeviceLock m_lock;
    // The port of the last open that succeeded, its device and settings: what reopen() opens.
    int m_portNumber = 0;
    QString m_devicePath;
    LineSettings m_settings;
    LineControls m_controls;
    QTimer m_breakEnd; // ends a break
};
