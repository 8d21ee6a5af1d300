// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

// Writes received bytes to a file, raw and in order, while a capture runs. Bytes are kept in
// memory for a moment and written out together: within kFlushMs of their arrival, at once
// when many wait, and when the capture stops. Nothing wakes while nothing waits. A write that
// fails (a full disk, a file that was removed) ends the capture and is reported once.
class CaptureWriter : public QObject {
    Q_OBJECT
  public:
    enum class Mode { Append, Replace };

    // Bytes wait at most this long before they are written.
    static constexpr int kFlushMs = 200;
    // More bytes than this waiting are written at the next turn of the event loop.
    static constexpr qsizetype kFlushBytes = 64 * 1024;

    explicit CaptureWriter(QObject* parent = nullptr);
    ~CaptureWriter() override;

    // Opens the file and starts a capture; gives the reason when it cannot be opened, empty
    // on success. A running capture is stopped first.
    [[nodiscard]] QString start(const QString& path, Mode mode);
    // Writes what waits and ends the capture. A failure of that last write is reported.
    void stop();

    [[nodiscard]] bool isRunning() const { return m_fd >= 0; }
    [[nodiscard]] QString path() const { return m_path; }
    // Bytes handed to the file since the capture started.
    [[nodiscard]] qint64 bytesWritten() const { return m_written; }

    // Takes received bytes into the capture; does nothing while none runs.
    void write(QByteArrayView bytes);
    // Writes what waits now; false when the write failed (the capture has ended then).
    bool flush();

  signals:
    // Bytes reached the file; total is bytesWritten().
    void progressed(qint64 total);
    // A write failed and the capture ended; the message names the file and the cause.
    void failed(const QString& message);

  private:
    [[nodiscard]] QString writeFailure();
    void closeFile();

    int m_fd = -1;
    QString m_path;
    QByteArray m_waiting;
    qint64 m_written = 0;
    QTimer m_flush;
};
