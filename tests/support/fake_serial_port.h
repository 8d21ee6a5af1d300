// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/serial_port.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QStringList>

// A scripted serial port. It logs every open, close and settings check in order
// ("check COM1 9600,N,8,1", "open COM1 9600,N,8,1", "close"), keeps received bytes in
// `input`, sends to `output`, and fails where a test says so. Like the real port, it raises
// readyRead() through the event loop (a test waits for it: QTRY_*, a spy) and failed() at once.
class FakeSerialPort : public SerialPort {
    Q_OBJECT
  public:
    void checkSettings(int port, const LineSettings& settings) override;
    void open(int port, const LineSettings& settings) override;
    void close() override;
    void reopen() override;
    [[nodiscard]] bool isOpen() const override { return opened; }
    void write(QByteArrayView bytes) override;
    [[nodiscard]] qint64 bytesWaiting() override;
    QByteArray read(qint64 maxBytes) override;
    bool waitForBytes(int ms) override;
    void setLineControls(const LineControls& controls) override;
    [[nodiscard]] LineControls lineControls() const override { return controls; }
    void sendBreak() override;
    [[nodiscard]] ModemLines modemLines() override;

    // Bytes arrive at an open port (dropped while closed) and raise readyRead() through the
    // event loop, as a real port does.
    void receive(const QByteArray& bytes);
    // The device of the open port goes away: the port closes (logged "went away") and
    // failed(message) is raised. A closed port is left as it is.
    void goAway(const QString& message);

    // A failure of an operation: its message, how many more calls fail (-1: all), its kind and
    // what the user can do about it.
    struct Failure {
        Failure(QString message_ = QString(), int remaining_ = -1,
                SerialErrorCode code_ = SerialErrorCode::Other, QString advice_ = QString())
            : message(std::move(message_)), remaining(remaining_), code(code_),
              advice(std::move(advice_)) {}

        QString message;
        int remaining;
        SerialErrorCode code;
        QString advice;
    };
    // Keys: "check", "open", "close", "write", "read", "bytesWaiting", "controls" (a change of
    // the line controls while open), "break", "modemLines", or a logged entry such as
    // "open COM3 9600,N,8,1" for that call only.
    QMap<QString, Failure> failures;
    QSet<int> presentPorts{1};   // ports that open; others fail as missing
    QStringList refusedSettings; // settings texts ("9600,N,7,1") the device refuses
    QStringList log;             // opens, closes and checks in order
    QByteArray input;            // bytes waiting to be read
    QByteArray arriving;         // bytes that arrive while waitForBytes waits
    QByteArray output;           // bytes written
    int port = 0;                // the port of the last open
    LineSettings settings;       // the settings of the last open
    bool opened = false;
    LineControls controls; // as set, open or closed
    ModemLines inputLines; // what modemLines() reports while open
    int breaks = 0;        // breaks sent

    // "9600,N,8,1" for the settings.
    [[nodiscard]] static QString text(const LineSettings& settings);

  private:
    void failIfScripted(const QString& key);
    void raiseReadyRead();
};
