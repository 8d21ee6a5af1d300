#pragma once

#include "serial/serial_control.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QStringList>

// A scripted serial control. It logs every property write in order ("Settings=9600,N,8,1",
// "CommPort=1", "PortOpen=true", ...), keeps received bytes in `input`, sends to `output`,
// and fails where a test says so.
class FakeSerialControl : public SerialControl {
    Q_OBJECT
  public:
    void setInputLen(int16_t bytesPerRead) override;
    void setInBufferSize(int16_t bytes) override;
    void setInBufferCount(int16_t count) override;
    int16_t inBufferCount() override;
    void setOutBufferSize(int16_t bytes) override;
    void setOutBufferCount(int16_t count) override;
    void setCommPort(int16_t port) override;
    void setInputMode(int32_t mode) override;
    void setRThreshold(int16_t bytes) override;
    void setSThreshold(int16_t bytes) override;
    void setSettings(const QString& settings) override;
    bool portOpen() override;
    void setPortOpen(bool open) override;
    void SendOneByte(uint8_t byte) override;
    uint8_t ReadOneByte() override;
    bool waitForInput(int ms) override;

    // Bytes arrive at an open port (dropped while closed) and raise the communications event.
    void receive(const QByteArray& bytes);

    // A failure of an operation: its message, and how many more calls fail (-1: all).
    struct Failure {
        QString message;
        int remaining = -1;
    };
    // Keys: a logged write ("PortOpen=false", "CommPort=3"), a property name for any write of
    // it ("Settings"), or "PortOpen?", "InBufferCount?", "ReadOneByte", "SendOneByte".
    QMap<QString, Failure> failures;
    QSet<int> presentPorts{1};   // ports that open; others fail as missing
    QStringList refusedSettings; // refused beside texts with an empty field
    QStringList log;             // property writes in order
    QByteArray input;            // bytes waiting to be read
    QByteArray arriving;         // bytes that arrive while waitForInput waits
    QByteArray output;           // bytes handed to SendOneByte
    QString settings;
    int commPort = 0;
    bool open = false;

  private:
    void write(const QString& property, const QString& value);
    void failIfScripted(const QString& key);
};
