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

// A file received whole: the name sent (empty for XMODEM, which sends none), its bytes (cut to
// the size sent, or without the trailing 0x1A padding when asked), and its time when sent.
struct ReceivedModemFile {
    QString name;
    QByteArray data;
    std::optional<qint64> mtime;
};

// The receiving side of XMODEM, XMODEM-1K (blocks of either size are taken) and YMODEM. It
// asks for the sender's start with 'C' (CRC) or NAK (the sum); auto asks for CRC three times,
// then for the sum (XMODEM only). A good block is acknowledged, a repeat of the last one
// acknowledged again and dropped, a damaged or incomplete one refused with NAK once the line
// has been quiet for a moment, so that the rest of a damaged block is not read as a new one;
// stray bytes where a block should start count as a damaged block.
// An out-of-order block ends the transfer. The first EOT is refused and the second taken, so
// that a damaged byte is not taken for the end. The sender's CAN CAN ends it. The machine
// keeps no clock and no port (see ModemSender).
class ModemReceiver {
  public:
    // Time between the start requests, and the silence after a damaged block before the NAK.
    static constexpr int kStartIntervalMs = 3000;
    static constexpr int kQuietMs = 300;
    // The longest pause within a block before it counts as broken off.
    static constexpr int kInBlockMs = 1000;

    void start(const TransferOptions& options, qint64 nowMs);
    void receive(QByteArrayView bytes, qint64 nowMs);
    void tick(qint64 nowMs);
    void cancel();

    [[nodiscard]] QByteArray takeOutput();
    [[nodiscard]] QStringList takeEvents();
    // The files completed since the last call, in order.
    [[nodiscard]] QList<ReceivedModemFile> takeFiles();
    [[nodiscard]] std::optional<qint64> deadline() const;
    [[nodiscard]] TransferState state() const { return m_state; }
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const TransferProgress& progress() const { return m_progress; }

  private:
    enum class Phase { Starting, AwaitBlock, InBlock, Purging };

    void onByte(char byte, qint64 nowMs);
    void onBlock(qint64 nowMs);
    void onEot(qint64 nowMs);
    void finishFile();
    void askStart(qint64 nowMs);
    void refuse(qint64 nowMs, const QString& why);
    void expectBlock(qint64 nowMs);
    void fail(const QString& message, TransferState state = TransferState::Failed);
    [[nodiscard]] bool batch() const { return m_options.protocol == TransferProtocol::Ymodem; }
    [[nodiscard]] QString where() const;
    [[nodiscard]] int askAgainMs() const { return std::max(kInBlockMs, m_options.timeoutMs / 2); }

    TransferOptions m_options;
    TransferState m_state = TransferState::Idle;
    Phase m_phase = Phase::Starting;
    bool m_crc = true;
    bool m_started = false; // a block has come: the check is settled
    bool m_inFile = false;  // YMODEM: block 0 of a file taken, its data under way
    bool m_eotSeen = false; // the first EOT was refused
    quint8 m_expect = 1;
    int m_tries = 0;
    int m_startAsks = 0;
    int m_cans = 0; // CANs in a row
    QByteArray m_block;
    ReceivedModemFile m_file;
    std::optional<qint64> m_size;
    QList<ReceivedModemFile> m_done;
    std::optional<qint64> m_deadline;
    QByteArray m_output;
    QStringList m_events;
    QString m_message;
    TransferProgress m_progress;
};
