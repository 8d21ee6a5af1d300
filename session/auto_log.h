// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/auto_log_writer.h"
#include "core/receive/received_chunk.h"

#include <QObject>
#include <functional>

class Session;

// The automatic log of a session's port: while it is on, every open of the port starts a new
// log file (and turning it on while the port is open starts one at once); closing the port
// ends the file. It hears every byte the port receives, also while the display is stopped or
// an exchange claims the input, and needs them handed on while a file is being written. A
// failed write ends the log and turns it off, reported once; receiving goes on.
class AutoLog : public QObject {
    Q_OBJECT
  public:
    explicit AutoLog(Session& session, QObject* parent = nullptr);

    // Used from the next file on.
    void setSettings(const AutoLogWriter::Settings& settings) { m_writer.setSettings(settings); }
    [[nodiscard]] const AutoLogWriter::Settings& settings() const { return m_writer.settings(); }
    void setOn(bool on);
    [[nodiscard]] bool isOn() const { return m_on; }
    [[nodiscard]] bool isWriting() const { return m_writer.isRunning(); }
    // The file being written, or the last one.
    [[nodiscard]] QString path() const { return m_writer.path(); }
    // The clock a file's name is made from (milliseconds since the epoch); the system's unless
    // a test sets its own, as the session's chunks are timed by its clock.
    void setClock(std::function<qint64()> msecs) { m_clock = std::move(msecs); }

  signals:
    void fileStarted(const QString& path);
    // The log ended on a failure and is off; the message names the file and the cause.
    void failed(const QString& message);
    // On or off, or a file started or ended.
    void changed();

  private:
    void startFile();
    void stopFile();
    void onFailed(const QString& message);

    Session& m_session;
    AutoLogWriter m_writer;
    std::function<qint64()> m_clock;
    bool m_on = false;
};
