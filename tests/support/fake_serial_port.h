// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/serial_port.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <mutex>

// The scripted port's input: what the device sends, in order, as the reader's reads will find
// it: each receive() is one read's worth of bytes (cut at the reader's size), each failRead()
// one failed read. Safe between the test's thread and the reader's.
class FakeInput : public PortInput {
  public:
    QByteArray read(qint64 maxBytes) override;
    // What the device sent and the reader has not taken. Bytes set to arrive later arrive
    // now, as something looks for them.
    [[nodiscard]] qint64 pending() override;
    void interrupt() override;

    void receive(const QByteArray& bytes);
    void failRead(const QString& message, SerialErrorCode code);
    void setArriving(const QByteArray& bytes);
    [[nodiscard]] QByteArray waiting() const;
    // Whether the reader has taken every byte and failure scripted so far.
    [[nodiscard]] bool drained() const;

  private:
    struct Event {
        QByteArray bytes;
        QString failure;
        SerialErrorCode code = SerialErrorCode::Other;
    };
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Event> m_events;
    QByteArray m_arriving;
    bool m_interrupted = false;
};

// A scripted serial port. It logs every open, close and settings check in order
// ("check COM1 9600,N,8,1", "open COM1 9600,N,8,1", "close"), hands received bytes to the
// reader of its input, sends to `output`, and fails where a test says so. Like the real port,
// it raises failed() at once.
class FakeSerialPort : public SerialPort {
    Q_OBJECT
  public:
    void checkSettings(int port, const LineSettings& settings) override;
    void open(int port, const LineSettings& settings) override;
    void close() override;
    void reopen() override;
    [[nodiscard]] bool isOpen() const override { return opened; }
    void write(QByteArrayView bytes) override;
    [[nodiscard]] std::shared_ptr<PortInput> input() override { return m_input; }
    void setLineControls(const LineControls& controls) override;
    [[nodiscard]] LineControls lineControls() const override { return controls; }
    void sendBreak() override;
    [[nodiscard]] ModemLines modemLines() override;

    // Bytes arrive at an open port (dropped while closed), for its reader to take.
    void receive(const QByteArray& bytes);
    // The reader's next read fails with this message (the device going away with DeviceGone).
    void failRead(const QString& message, SerialErrorCode code = SerialErrorCode::Other);
    // Bytes that arrive once something looks for more (a wait for a lead byte's partner).
    void setArriving(const QByteArray& bytes);
    // What arrived at the open port and its reader has not taken yet.
    [[nodiscard]] QByteArray waitingInput() const;
    [[nodiscard]] bool inputDrained() const;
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
    // Keys: "check", "open", "close", "write", "controls" (a change of
    // the line controls while open), "break", "modemLines", or a logged entry such as
    // "open COM3 9600,N,8,1" for that call only.
    QMap<QString, Failure> failures;
    QSet<int> presentPorts{1};   // ports that open; others fail as missing
    QStringList refusedSettings; // settings texts ("9600,N,7,1") the device refuses
    QStringList log;             // opens, closes and checks in order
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

    std::shared_ptr<FakeInput> m_input; // while open
};
