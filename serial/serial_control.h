#pragma once

#include "serial/serial_port.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <stdexcept>

// The serial control the main window drives: the properties the handlers write and read,
// and the two one-byte primitives. Every failure is a SerialError. Settings and CommPort
// are written only while the port is closed.
class SerialControl : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    virtual void setInputLen(int16_t bytesPerRead) = 0;
    virtual void setInBufferSize(int16_t bytes) = 0;
    virtual void setInBufferCount(int16_t count) = 0; // 0 empties the receive buffer
    // Bytes waiting to be read; a closed port answers 0.
    [[nodiscard]] virtual int16_t inBufferCount() = 0;
    virtual void setOutBufferSize(int16_t bytes) = 0;
    virtual void setOutBufferCount(int16_t count) = 0; // 0 empties the transmit buffer
    virtual void setCommPort(int16_t port) = 0;
    virtual void setInputMode(int32_t mode) = 0;
    virtual void setRThreshold(int16_t bytes) = 0;
    virtual void setSThreshold(int16_t bytes) = 0;
    // A settings text such as "9600,N,8,1"; a text the control refuses raises.
    virtual void setSettings(const QString& settings) = 0;
    [[nodiscard]] virtual bool portOpen() = 0;
    virtual void setPortOpen(bool open) = 0;

    // Hands one byte to the output.
    virtual void SendOneByte(uint8_t byte) = 0;
    // Takes the oldest waiting byte; 0 when none waits.
    virtual uint8_t ReadOneByte() = 0;
    // Waits up to ms milliseconds for a byte to arrive; true when one waits.
    virtual bool waitForInput(int ms) = 0;

  signals:
    // The communications event: raised when bytes arrive.
    void comm();
    // A failure found outside any call (the device went away); raised once per failure.
    void failure(const QString& message);
};
