#pragma once

#include "core/line_settings.h"
#include "serial/device_lock.h"
#include "serial/serial_control.h"

#include <QSerialPort>
#include <optional>

// The serial control on a real device through QSerialPort. Port numbers become devices as
// port_map.h says. A missing device, one the user may not open and one that another program
// holds all fail to open alike. When the open device goes away (a resource, read or write
// error), the port is closed and failure() is raised once.
class QtSerialControl : public SerialControl {
    Q_OBJECT
  public:
    explicit QtSerialControl(QObject* parent = nullptr);
    ~QtSerialControl() override;

    void setInputLen(int16_t bytesPerRead) override;
    void setInBufferSize(int16_t bytes) override;
    void setInBufferCount(int16_t count) override;
    [[nodiscard]] int16_t inBufferCount() override;
    void setOutBufferSize(int16_t bytes) override;
    void setOutBufferCount(int16_t count) override;
    void setCommPort(int16_t port) override;
    void setInputMode(int32_t mode) override;
    void setRThreshold(int16_t bytes) override;
    void setSThreshold(int16_t bytes) override;
    void setSettings(const QString& settings) override;
    [[nodiscard]] bool portOpen() override;
    void setPortOpen(bool open) override;

    void SendOneByte(uint8_t byte) override;
    uint8_t ReadOneByte() override;
    bool waitForInput(int ms) override;

    // The line settings the next open uses.
    [[nodiscard]] LineSettings lineSettings() const { return m_lineSettings; }

  private:
    // The device of CommPort, looked up once per CommPort write.
    QString commPath();
    void openPort();
    void closePort();
    void onPortError(QSerialPort::SerialPortError error);
    // Moves into the buffer what the system already holds for the port, without waiting.
    void fetchWaiting();
    void requireOpen() const;
    void requireClosed() const;

    QSerialPort m_port;
    DeviceLock m_lock;
    LineSettings m_lineSettings;
    int16_t m_commPort = 1;
    std::optional<QString> m_commPath;
    QString m_devicePath; // the device of the open port
};
