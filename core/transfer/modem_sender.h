// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/transfer/transfer_options.h"
#include "core/transfer/transfer_progress.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A file to send: the name the receiver is told (YMODEM), its bytes and its modification time.
struct ModemFile {
    QString name;
    QByteArray data;
    std::optional<qint64> mtime;
};

// The sending side of XMODEM (128-byte blocks), XMODEM-1K and YMODEM (a batch of files, each
// announced in block 0 with its name, size and time, the batch closed by an empty block 0).
// The receiver picks the check: 'C' asks for CRC, NAK for the sum (as the options allow). A
// block goes again on NAK or when no answer comes within the time-out, at most `retries`
// times; the receiver's CAN CAN ends it. The machine keeps no clock and no port: its owner
// hands it what arrives and the time, calls tick() at deadline(), and writes takeOutput().
class ModemSender {
  public:
    // How long the empty block that ends a batch waits for its acknowledgement at most.
    static constexpr int kEndOfBatchMs = 1000;
    static constexpr int kCancelAnswerMs = 1000;

    void start(QList<ModemFile> files, const TransferOptions& options, qint64 nowMs);
    void receive(QByteArrayView bytes, qint64 nowMs);
    // The clock has reached deadline().
    void tick(qint64 nowMs);
    // The user ends the transfer: CANs go out, and the transfer is cancelled. While a block
    // waits for its answer, the CANs wait for that answer (kCancelAnswerMs at most): a
    // receiver clears its input before it reads the next block, and would lose them.
    void cancel(qint64 nowMs);

    [[nodiscard]] QByteArray takeOutput();
    // Notes for the transfer's log, in order (a check chosen, a block sent again, a file done).
    [[nodiscard]] QStringList takeEvents();
    [[nodiscard]] std::optional<qint64> deadline() const;
    [[nodiscard]] TransferState state() const { return m_state; }
    // A cancel waits for the answer to the block in flight.
    [[nodiscard]] bool cancelling() const { return m_cancelling; }
    // Why it failed or was cancelled, naming the block and the bytes done.
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const TransferProgress& progress() const { return m_progress; }

  private:
    enum class Phase { AwaitStart, AwaitAck, AwaitDataStart, AwaitEotAck, AwaitNextFile };

    void onByte(char byte, qint64 nowMs);
    void onStart(char byte, qint64 nowMs);
    void onAck(qint64 nowMs);
    void onRefusal(qint64 nowMs, const QString& why);
    void sendHeader(qint64 nowMs);
    void sendNextBlock(qint64 nowMs);
    void sendEot(qint64 nowMs);
    void resend(qint64 nowMs);
    void arm(qint64 nowMs) { m_deadline = nowMs + m_options.timeoutMs; }
    void sendCancel();
    void fail(const QString& message, TransferState state = TransferState::Failed);
    [[nodiscard]] bool batch() const { return m_options.protocol == TransferProtocol::Ymodem; }
    [[nodiscard]] const ModemFile& file() const { return m_files.at(m_fileIndex); }
    [[nodiscard]] QString where() const;

    QList<ModemFile> m_files;
    TransferOptions m_options;
    TransferState m_state = TransferState::Idle;
    Phase m_phase = Phase::AwaitStart;
    bool m_crc = true;
    qsizetype m_fileIndex = 0;
    qsizetype m_offset = 0;  // bytes of the file acknowledged
    qsizetype m_pending = 0; // bytes of the file in the block awaiting its answer
    quint8 m_number = 0;
    bool m_endOfBatch = false;
    int m_tries = 0;
    int m_cans = 0;
    QByteArray m_last; // the block (or EOT) awaiting its answer
    std::optional<qint64> m_deadline;
    bool m_cancelling = false; // a cancel waits for the answer to the block in flight
    QByteArray m_output;
    QStringList m_events;
    QString m_message;
    TransferProgress m_progress;
};
