// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/steady_clock.h"
#include "core/transfer/byte_sequence_watch.h"
#include "core/transfer/modem_receiver.h"
#include "core/transfer/modem_sender.h"
#include "core/transfer/transfer_options.h"
#include "core/transfer/transfer_progress.h"
#include "session/exchange.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

// A file transfer through the open port, as an exchange of the session: it claims the input
// while it runs (the capture and the counters still see every byte; the display sees nothing
// of it), and ends with finished(ok, message), the one line the window shows. XMODEM,
// XMODEM-1K and YMODEM run on the state machines of core/transfer; ZMODEM and Kermit run
// lrzsz's sz/rz and gkermit as child processes whose standard input and output are relayed to
// and from the port (the child never opens the device, so a remote port works as well); a raw
// send writes the file's bytes exactly, as fast as the port takes them or paced.
//
// This is the whole of what a window or a script needs: send() or receive() with the
// options, progressed() and logged() while it runs, cancel(), finished(). Only one transfer
// runs on a session at a time.
class FileTransfer : public Exchange {
    Q_OBJECT
  public:
    explicit FileTransfer(Session& session, QObject* parent = nullptr);
    ~FileTransfer() override;

    void setClock(SteadyClock nowMs) { m_nowMs = std::move(nowMs); }
    // The programs run for ZMODEM and Kermit; tests may point them elsewhere.
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }

    // Sends the files (one for XMODEM and a raw send); false, with finished() raised, when it
    // cannot start (a file that is not a regular file, the port closed, another transfer).
    bool send(const QStringList& paths, const TransferOptions& options);
    // Receives into a folder (files keep the names sent; XMODEM's is
    // received-YYYYMMDD-HHMMSS.bin), or into the file path given (XMODEM).
    bool receive(const QString& target, const TransferOptions& options);
    // Ends the transfer on both sides.
    void cancel();

    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] bool isSending() const { return m_sending; }
    [[nodiscard]] const TransferOptions& options() const { return m_options; }
    [[nodiscard]] const TransferProgress& progress() const { return m_progress; }
    // Milliseconds since the start.
    [[nodiscard]] qint64 elapsedMs() const { return m_nowMs() - m_startedAt; }
    // The files a receive wrote, in order.
    [[nodiscard]] const QStringList& savedFiles() const { return m_saved; }

  signals:
    void started();
    void progressed(const TransferProgress& progress);
    // A line for the transfer's log.
    void logged(const QString& line);
    // The transfer ended: what was sent or received, or why it failed, naming where.
    void finished(bool ok, const QString& message);

  protected:
    void receive(const ReceivedChunk& chunk) override;

  private:
    bool begin(const TransferOptions& options, bool sending);
    bool refuse(const QString& message);
    void startModemSend(QList<ModemFile> files);
    void startRawSend(QByteArray data, const QString& name);
    bool startChild(const QStringList& paths, const QString& target);
    // After the machine moved: writes its bytes, reports, re-arms the timer, ends it.
    void follow();
    void saveFiles(QList<ReceivedModemFile> files);
    void paceRaw();
    void onChildFinished(int exitCode, QProcess::ExitStatus status);
    void end(bool ok, const QString& message);
    void onSessionFailed();
    [[nodiscard]] QString summary() const;

    SteadyClock m_nowMs = steadyClock();
    QString m_programFolder;
    TransferOptions m_options;
    bool m_running = false;
    bool m_sending = false;
    qint64 m_startedAt = 0;
    ModemSender m_sender;
    ModemReceiver m_receiver;
    QTimer m_deadline;
    QString m_target;
    QString m_saveError;
    QStringList m_saved;
    TransferProgress m_progress;
    // A raw send: the bytes and how far they went.
    QByteArray m_raw;
    qsizetype m_rawDone = 0;
    QTimer m_pace;
    // ZMODEM and Kermit: the child, the folder a receiving child writes into first.
    std::unique_ptr<QProcess> m_child;
    std::unique_ptr<QTemporaryDir> m_childFolder;
    QByteArray m_childLog;
    bool m_childInputOpen = false;
    // The hex ZFIN header a receiving rz sends last.
    ByteSequenceWatch m_childFinish{QByteArray("**\x18"
                                               "B08")};
    bool m_cancelled = false;
    // Five CANs, which valid ZMODEM never holds (it escapes CAN): the other side cancelled.
    ByteSequenceWatch m_peerCancel{QByteArray(5, '\x18')};
    bool m_peerCancelled = false;
};
