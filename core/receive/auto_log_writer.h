// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/capture_writer.h"
#include "core/receive/log_file_name.h"
#include "core/receive/log_rotation.h"
#include "core/receive/stamped_lines.h"

#include <QDate>
#include <QObject>
#include <QString>

// An automatic log: received bytes written to a file of their own in a folder for each open
// of the port, as received or as text with the time of each line, in the next file once the
// rotation says so, keeping only the newest files when asked. The file is written as the
// capture writes its own (gathered for a moment, then written together); an open that brings
// no bytes leaves no file. A file that cannot be
// opened or written ends the log, reported once; nothing is dropped without a word.
class AutoLogWriter : public QObject {
    Q_OBJECT
  public:
    enum class Form { Bytes, StampedText };

    struct Settings {
        QString folder;
        QString pattern = kDefaultLogTemplate.toString();
        Form form = Form::Bytes;
        LogRotation rotation;
        int keep = 0; // the newest files kept; 0 keeps all

        friend bool operator==(const Settings&, const Settings&) = default;
    };

    explicit AutoLogWriter(QObject* parent = nullptr);

    // Used from the next file on.
    void setSettings(const Settings& settings) { m_settings = settings; }
    [[nodiscard]] const Settings& settings() const { return m_settings; }

    // Starts a file for the port (logPortName()) at the time, ending the one under way; false
    // when it cannot be opened, and failed() raised.
    bool start(const QString& portName, const QDateTime& time);
    // Writes what waits and ends the file; a file that got no bytes is removed.
    void stop();
    [[nodiscard]] bool isRunning() const { return m_file.isRunning(); }
    // The file being written, or the last one.
    [[nodiscard]] QString path() const { return m_file.path(); }

    // Bytes that arrived at the time (milliseconds since the epoch); nothing while no file is
    // being written.
    void write(QByteArrayView bytes, qint64 msecs);

  signals:
    void fileStarted(const QString& path);
    // The log ended: the message names the file and the cause.
    void failed(const QString& message);

  private:
    // Ends the file under way and starts the next; false when the log ended.
    bool next(const QDateTime& time);
    bool open(const QDateTime& time);
    // Writes to the file under way and the next ones as the size allows; false when the log
    // ended.
    bool put(QByteArrayView bytes, LogRotation::Cut cut, const QDateTime& arrival);
    // Removes the oldest of the port's log files beyond the number kept.
    void removeOldFiles();

    Settings m_settings;
    Settings m_inUse;
    QString m_portName;
    CaptureWriter m_file;
    StampedLines m_stamped;
    QDate m_fileDay;
    qint64 m_fileBytes = 0;
    bool m_midLine = false;
};
