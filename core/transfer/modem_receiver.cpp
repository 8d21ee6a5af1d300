// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/modem_receiver.h"

#include "core/transfer/modem_block.h"
#include "core/transfer/ymodem_header.h"

#include <QCoreApplication>

namespace {

// Start requests for CRC before an automatic choice falls back to the sum.
constexpr int kCrcAsks = 3;

} // namespace

// Clears whatever an earlier transfer left, files not yet taken included, and sends the first
// start request. From then on receive() and tick() drive the phases, and their replies gather in
// m_output until takeOutput(). YMODEM expects block 0, the file header, first; XMODEM begins with
// data block 1. The automatic check starts out as CRC.
void ModemReceiver::start(const TransferOptions& options, qint64 nowMs) {
    m_options = options;
    m_state = TransferState::Running;
    m_crc = options.check != ModemCheck::Sum;
    m_started = m_inFile = m_eotSeen = false;
    m_expect = batch() ? 0 : 1;
    m_tries = m_startAsks = m_cans = 0;
    m_block.clear();
    m_file = {};
    m_size.reset();
    m_done.clear();
    m_output.clear();
    m_events.clear();
    m_message.clear();
    m_progress = {};
    askStart(nowMs);
}

void ModemReceiver::askStart(qint64 nowMs) {
    m_output += m_crc ? ModemByte::AskCrc : ModemByte::Nak;
    m_phase = Phase::Starting;
    m_deadline = nowMs + std::min(kStartIntervalMs, m_options.timeoutMs);
}

void ModemReceiver::receive(QByteArrayView bytes, qint64 nowMs) {
    for (char byte : bytes) {
        // A byte can end the transfer, and what follows it in the same chunk is then dropped.
        if (m_state != TransferState::Running)
            return;
        onByte(byte, nowMs);
    }
}

void ModemReceiver::onByte(char byte, qint64 nowMs) {
    // Counted in every phase, because CANs may arrive inside a block. There they may just as well
    // be data, so only tick() acts on them, after a silence.
    m_cans = byte == ModemByte::Can ? m_cans + 1 : 0;
    switch (m_phase) {
    case Phase::Purging:
        // Each byte that still arrives pushes the NAK back, so it goes out only after kQuietMs
        // without any.
        m_deadline = nowMs + kQuietMs;
        return;
    case Phase::InBlock:
        m_block += byte;
        m_deadline = nowMs + kInBlockMs;
        // The first byte fixes the length, and onByte stores only SOH or STX there, so the length
        // is not 0 here.
        if (m_block.size() == modemBlockLength(m_block.front(), m_crc))
            onBlock(nowMs);
        return;
    case Phase::Starting:
    case Phase::AwaitBlock:
        if (m_cans >= 2) {
            fail(QCoreApplication::translate("ModemReceiver", "发送方取消了传输 (%1)").arg(where()),
                 TransferState::Cancelled);
        } else if (byte == ModemByte::Soh || byte == ModemByte::Stx) {
            m_block = QByteArray(1, byte);
            m_phase = Phase::InBlock;
            m_deadline = nowMs + kInBlockMs;
        } else if (byte == ModemByte::Eot && (!batch() || m_inFile)) {
            // XMODEM takes an EOT even before the first block, which is how an empty file arrives.
            // In YMODEM it counts only while a file is open.
            onEot(nowMs);
        } else if (byte == ModemByte::Eot && m_progress.fileCount > 0) {
            // The sender missed the answer to its last EOT and sends it again.
            m_output += ModemByte::Ack;
            // The 'C' asks for the next header, as after the first answer in onEot.
            m_output += ModemByte::AskCrc;
        } else if (m_phase == Phase::AwaitBlock && byte != ModemByte::Can) {
            // The rest of a block whose first byte was damaged (perhaps into an EOT, which
            // is then no end): refused once the line is quiet, as a damaged block is.
            m_eotSeen = false;
            refuse(nowMs, QCoreApplication::translate("ModemReceiver", "第 %1 块已损坏"));
        }
        return;
    }
}

void ModemReceiver::onBlock(qint64 nowMs) {
    const std::optional<ModemBlock> block = checkModemBlock(m_block, m_crc);
    if (!block) {
        refuse(nowMs, QCoreApplication::translate("ModemReceiver", "第 %1 块已损坏"));
        return;
    }
    m_started = true;
    m_eotSeen = false;
    // The cast keeps the comparison in 8 bits: once block 255 is taken m_expect wraps to 0, and a
    // repeat must match 255, not -1. Between YMODEM files there is no previous block to repeat,
    // hence the second condition.
    if (block->number == quint8(m_expect - 1) && (m_inFile || !batch())) {
        // The sender missed the acknowledgement and sent the block again.
        m_events << QCoreApplication::translate("ModemReceiver", "第 %1 块重复, 已忽略")
                        .arg(block->number);
        m_output += ModemByte::Ack;
        // A repeated header needs the 'C' as well, since the sender waits for it before the data.
        // Block number 0 also comes round as the 256th data block; by then the file has data, and
        // the acknowledgement alone is right.
        if (batch() && block->number == 0 && m_file.data.isEmpty())
            m_output += ModemByte::AskCrc;
        m_tries = 0;
        expectBlock(nowMs);
        return;
    }
    if (block->number != m_expect) {
        // Any other number means that a block was lost or added, which asking again cannot repair,
        // so both sides stop.
        m_output += modemCancelBytes();
        fail(QCoreApplication::translate("ModemReceiver", "块序号错误: 等待第 %1 块, 收到 %2 (%3)")
                 .arg(m_expect)
                 .arg(block->number)
                 .arg(where()));
        return;
    }
    m_tries = 0;
    m_output += ModemByte::Ack;
    if (batch() && !m_inFile) {
        const YmodemHeader header = parseYmodemHeader(block->data);
        // The closing header gets its ACK but no 'C', as nothing more is to come.
        if (header.endsBatch()) {
            m_state = TransferState::Done;
            m_deadline.reset();
            return;
        }
        m_file = {header.name, {}, header.mtime};
        m_size = header.size;
        m_inFile = true;
        // Data blocks count from 1 again in each file, while fileCount and totalBytes run on
        // through the batch.
        m_expect = 1;
        ++m_progress.fileCount;
        m_progress.fileIndex = m_progress.fileCount - 1;
        m_progress.fileName = header.name;
        m_progress.fileSize = header.size;
        m_progress.fileBytes = 0;
        m_progress.block = 0;
        m_events << QCoreApplication::translate("ModemReceiver", "开始接收 %1").arg(header.name);
        m_output += ModemByte::AskCrc;
    } else {
        m_file.data += block->data;
        // Wraps from 255 to 0 as the number on the line does; m_progress.block keeps the full
        // count for messages.
        ++m_expect;
        ++m_progress.block;
        // Keeps padding out of the progress when the size is known. A 200-byte file in two
        // 128-byte blocks adds 128, then min(128, 200 - 128) = 72; blocks beyond the size add 0.
        const qint64 taken =
            m_size ? std::min<qint64>(block->data.size(),
                                      std::max<qint64>(0, *m_size - m_progress.fileBytes))
                   : block->data.size();
        m_progress.fileBytes += taken;
        m_progress.totalBytes += taken;
    }
    expectBlock(nowMs);
}

void ModemReceiver::onEot(qint64 nowMs) {
    // The flag lasts only until a good block or a stray byte arrives, so the two EOTs must follow
    // one another to end the file.
    if (!m_eotSeen) {
        m_eotSeen = true;
        m_output += ModemByte::Nak;
        expectBlock(nowMs);
        return;
    }
    m_output += ModemByte::Ack;
    finishFile();
    if (!batch()) {
        m_state = TransferState::Done;
        m_deadline.reset();
        return;
    }
    m_inFile = m_eotSeen = false;
    // Back to waiting for a header: either the next file's or the empty one that ends the batch.
    m_expect = 0;
    m_tries = 0;
    m_output += ModemByte::AskCrc;
    expectBlock(nowMs);
}

void ModemReceiver::finishFile() {
    // The size sent decides where the data ends: 256 bytes received for a size of 200 are cut to
    // 200. Without a size, padding cannot be told from data, so trimming also takes 0x1A bytes
    // that ended the file itself.
    if (m_size)
        m_file.data.truncate(*m_size);
    else if (m_options.trim)
        while (m_file.data.endsWith(ModemByte::Pad))
            m_file.data.chop(1);
    // XMODEM has no header to count files by, so its single file is counted here.
    if (!batch())
        m_progress.fileCount = 1;
    m_events << QCoreApplication::translate("ModemReceiver", "文件 %1 接收完毕 (%2 字节)")
                    .arg(m_file.name)
                    .arg(m_file.data.size());
    // Moves the file out and leaves m_file empty, which onBlock relies on to recognise a repeated
    // header of the next file.
    m_done << std::exchange(m_file, {});
    m_size.reset();
}

// The receiver asks again after half the time-out: its NAK reaches a sender before the
// sender's own time-out, so the two never send again at once (the block twice, and an
// acknowledgement of the second copy taken for the next block's).
void ModemReceiver::expectBlock(qint64 nowMs) {
    m_phase = Phase::AwaitBlock;
    m_block.clear();
    m_deadline = nowMs + askAgainMs();
}

// Only logs and counts; the NAK itself comes from tick() when the purge ends. `why` must hold a %1
// for the block number. With retries at 10, the eleventh refusal in a row gives up, and any
// accepted or repeated block sets the count back.
void ModemReceiver::refuse(qint64 nowMs, const QString& why) {
    m_events << why.arg(m_progress.block + 1);
    ++m_progress.retries;
    m_block.clear();
    if (++m_tries > m_options.retries) {
        m_output += modemCancelBytes();
        fail(QCoreApplication::translate("ModemReceiver", "重试 %1 次仍未成功, 放弃 (%2)")
                 .arg(m_options.retries)
                 .arg(where()));
        return;
    }
    m_phase = Phase::Purging;
    m_deadline = nowMs + kQuietMs;
}

void ModemReceiver::tick(qint64 nowMs) {
    if (m_state != TransferState::Running || !m_deadline || nowMs < *m_deadline)
        return;
    // CANs that filled a block or a purge, then silence: the sender gave up.
    if (m_cans >= 2 && m_phase != Phase::Starting) {
        fail(QCoreApplication::translate("ModemReceiver", "发送方取消了传输 (%1)").arg(where()),
             TransferState::Cancelled);
        return;
    }
    switch (m_phase) {
    case Phase::Starting:
        ++m_progress.retries;
        if (++m_startAsks > m_options.retries) {
            m_output += modemCancelBytes();
            fail(QCoreApplication::translate("ModemReceiver", "发送方没有开始发送"));
            return;
        }
        // start() sent the first 'C' and the first two ticks send two more; the third tick brings
        // m_startAsks to 3, and from then on NAK is sent. YMODEM stays with CRC.
        if (m_options.check == ModemCheck::Auto && !batch() && m_startAsks >= kCrcAsks)
            m_crc = false;
        askStart(nowMs);
        break;
    case Phase::AwaitBlock:
        ++m_progress.retries;
        if (++m_tries > m_options.retries) {
            m_output += modemCancelBytes();
            fail(QCoreApplication::translate("ModemReceiver", "发送方没有应答 (%1)").arg(where()));
            return;
        }
        m_events << QCoreApplication::translate("ModemReceiver", "等待第 %1 块超时")
                        .arg(m_progress.block + 1);
        // Without an open file a header is due, which is asked for with 'C'; inside a file NAK
        // asks for the data block again. Both this and refuse() count in m_tries.
        m_output += batch() && !m_inFile ? ModemByte::AskCrc : ModemByte::Nak;
        m_deadline = nowMs + askAgainMs();
        break;
    case Phase::InBlock:
        // A broken-off block goes through the purge too, so its NAK follows after another quiet
        // interval.
        refuse(nowMs, QCoreApplication::translate("ModemReceiver", "第 %1 块不完整"));
        break;
    case Phase::Purging:
        m_output += ModemByte::Nak;
        expectBlock(nowMs);
        break;
    }
}

void ModemReceiver::cancel() {
    if (m_state != TransferState::Running)
        return;
    m_output += modemCancelBytes();
    fail(QCoreApplication::translate("ModemReceiver", "传输已取消 (%1)").arg(where()),
         TransferState::Cancelled);
}

QByteArray ModemReceiver::takeOutput() {
    return std::exchange(m_output, {});
}

QStringList ModemReceiver::takeEvents() {
    return std::exchange(m_events, {});
}

QList<ReceivedModemFile> ModemReceiver::takeFiles() {
    return std::exchange(m_done, {});
}

std::optional<qint64> ModemReceiver::deadline() const {
    return m_state == TransferState::Running ? m_deadline : std::nullopt;
}

// Leaves m_output alone, so the CANs queued before it must still be fetched and written. Completed
// files stay available as well, while the unfinished one never reaches m_done.
void ModemReceiver::fail(const QString& message, TransferState state) {
    m_state = state;
    m_message = message;
    m_deadline.reset();
}

QString ModemReceiver::where() const {
    return QCoreApplication::translate("ModemReceiver", "第 %1 块, 已收到 %2 字节")
        .arg(m_progress.block)
        .arg(m_progress.fileBytes);
}
