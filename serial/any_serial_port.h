// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/network_port.h"
#include "serial/qt_serial_port.h"
#include "serial/serial_port.h"

// The port a session drives, whatever COM<n> stands for: a device on this machine through
// QtSerialPort, or a port on another host (an address, see remote_address.h) through
// NetworkPort. Each open takes the kind that the port map gives for COM<n> at that moment; the
// line controls are kept alike in both, and each one's signals are passed on.
class AnySerialPort : public SerialPort {
    Q_OBJECT
  public:
    explicit AnySerialPort(QObject* parent = nullptr);

    void checkSettings(int port, const LineSettings& settings) override;
    void open(int port, const LineSettings& settings) override;
    void close() override;
    void reopen() override { m_active->reopen(); }
    [[nodiscard]] bool isOpen() const override { return m_active->isOpen(); }

    void write(QByteArrayView bytes) override { m_active->write(bytes); }
    [[nodiscard]] std::shared_ptr<PortInput> input() override { return m_active->input(); }

    void setLineControls(const LineControls& controls) override;
    [[nodiscard]] LineControls lineControls() const override { return m_active->lineControls(); }
    void sendBreak() override { m_active->sendBreak(); }
    [[nodiscard]] ModemLines modemLines() override { return m_active->modemLines(); }

  private:
    [[nodiscard]] SerialPort& portFor(int port);

    QtSerialPort m_local;
    NetworkPort m_remote;
    SerialPort* m_active = &m_local; // the kind of the last open
};
