// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/modem_sender.h"

#include "core/transfer/modem_block.h"
#include "core/transfer/ymodem_header.h"

#include <QCoreApplication>

// Drives a transfer from the sending side as a machine of phases, each waiting for one kind of
// answer. Bytes from receive() and time-outs from tick() move it on, and replies gather in
// m_output until taken. Whatever was sent last stays in m_last, so a resend repeats the same
// bytes, and m_offset advances only on an acknowledgement. start() must come first: it resets all
// state and sends nothing, because the receiver opens the exchange.
void ModemSender::start(QList<ModemFile> files, const TransferOptions& options, qint64 nowMs) {
    m_files = std::move(files);
    m_options = options;
    m_state = TransferState::Running;
    m_phase = Phase::AwaitStart;
    m_crc = options.check != ModemCheck::Sum;
    m_fileIndex = 0;
    m_offset = m_pending = 0;
    m_number = 0;
    m_endOfBatch = false;
    m_tries = m_cans = 0;
    m_cancelling = false;
    m_output.clear();
    m_events.clear();
    m_message.clear();
    m_progress = {};
    m_progress.fileCount = int(m_files.size());
    if (!m_files.isEmpty()) {
        m_progress.fileName = file().name;
        m_progress.fileSize = file().data.size();
    }
    arm(nowMs);
}

void ModemSender::receive(QByteArrayView bytes, qint64 nowMs) {
    for (char byte : bytes) {
        if (m_state != TransferState::Running)
            return;
        onByte(byte, nowMs);
    }
}

void ModemSender::onByte(char byte, qint64 nowMs) {
    // The answer a cancel waited for, whatever it says.
    if (m_cancelling) {
        sendCancel();
        return;
    }
    if (byte == ModemByte::Can) {
        // A single CAN may be line noise, so two are needed; any other byte between them starts
        // the count again.
        if (++m_cans >= 2)
            fail(QCoreApplication::translate("ModemSender", "接收方取消了传输 (%1)").arg(where()),
                 TransferState::Cancelled);
        return;
    }
    m_cans = 0;
    switch (m_phase) {
    case Phase::AwaitStart:
        onStart(byte, nowMs);
        break;
    case Phase::AwaitAck:
        // Other bytes are ignored here, among them a 'C' that the receiver repeated before the
        // first block reached it.
        if (byte == ModemByte::Ack)
            onAck(nowMs);
        else if (byte == ModemByte::Nak)
            onRefusal(nowMs,
                      QCoreApplication::translate("ModemSender", "第 %1 块被拒收 (NAK), 重发"));
        break;
    case Phase::AwaitDataStart:
        if (byte == ModemByte::AskCrc || byte == ModemByte::Nak) {
            // An empty file has no data block, so the EOT follows its header directly.
            if (file().data.isEmpty())
                sendEot(nowMs);
            else
                sendNextBlock(nowMs);
        }
        break;
    case Phase::AwaitEotAck:
        if (byte == ModemByte::Ack) {
            m_events << QCoreApplication::translate("ModemSender", "文件 %1 发送完毕")
                            .arg(m_progress.fileName);
            if (!batch()) {
                m_state = TransferState::Done;
                m_deadline.reset();
                return;
            }
            // The next header waits until the receiver asks for it, which it does after its ACK.
            m_phase = Phase::AwaitNextFile;
            m_tries = 0;
            arm(nowMs);
        } else if (byte == ModemByte::Nak) {
            // Receivers commonly refuse the first EOT to be sure of it: no retry.
            if (m_tries == 0) {
                // Marks the free resend as used, so a second NAK goes through resend() and counts
                // against the limit.
                m_tries = 1;
                m_output += m_last;
                arm(nowMs);
            } else {
                resend(nowMs);
            }
        }
        break;
    case Phase::AwaitNextFile:
        if (byte == ModemByte::AskCrc || byte == ModemByte::Nak) {
            if (++m_fileIndex < m_files.size()) {
                m_progress.fileIndex = int(m_fileIndex);
                m_progress.fileName = file().name;
                m_progress.fileSize = file().data.size();
                m_progress.fileBytes = 0;
                sendHeader(nowMs);
            } else {
                // m_fileIndex now lies past the last file, so file() must not be called from here
                // on. The flag lets onAck and tick finish before they would reach it.
                m_endOfBatch = true;
                m_number = 0;
                m_last = modemBlock(0, {}, 128, m_crc, '\0');
                m_output += m_last;
                m_phase = Phase::AwaitAck;
                m_tries = 0;
                // Some receivers (lrzsz's rb) end without acknowledging the empty block;
                // every file was acknowledged already, so a short silence ends the batch.
                m_deadline = nowMs + std::min(kEndOfBatchMs, m_options.timeoutMs);
            }
        }
        break;
    }
}

// With the automatic check the first 'C' or NAK decides. A fixed check ignores the request for the
// other kind and goes on waiting, and the time-out keeps running. The choice then holds for the
// whole transfer, headers included.
void ModemSender::onStart(char byte, qint64 nowMs) {
    if (byte == ModemByte::AskCrc && m_options.check != ModemCheck::Sum)
        m_crc = true;
    else if (byte == ModemByte::Nak && m_options.check != ModemCheck::Crc)
        m_crc = false;
    else
        return;
    m_events << (m_crc ? QCoreApplication::translate("ModemSender", "接收方要求 CRC 校验")
                       : QCoreApplication::translate("ModemSender", "接收方要求累加和校验"));
    if (batch())
        sendHeader(nowMs);
    else if (m_files.isEmpty() || file().data.isEmpty())
        sendEot(nowMs);
    else
        sendNextBlock(nowMs);
}

void ModemSender::onAck(qint64 nowMs) {
    if (m_endOfBatch) {
        m_state = TransferState::Done;
        m_deadline.reset();
        return;
    }
    // An acknowledged header, not data. The number alone would not tell: the 256th data block also
    // carries 0, but m_progress.block is 256 by then.
    if (batch() && m_number == 0 && m_progress.block == 0) {
        m_number = 1;
        m_progress.block = 1;
        m_phase = Phase::AwaitDataStart;
        m_tries = 0;
        arm(nowMs);
        return;
    }
    // Only now do the bytes count as sent. A 200-byte XMODEM file goes from 0 to 128, then by 72
    // to 200, and the EOT follows.
    m_offset += m_pending;
    m_progress.totalBytes += m_pending;
    m_pending = 0;
    m_progress.fileBytes = m_offset;
    ++m_number;
    ++m_progress.block;
    if (m_offset >= file().data.size())
        sendEot(nowMs);
    else
        sendNextBlock(nowMs);
}

// Fills the %1 in `why` with the running block count, which does not wrap at 255 as the number on
// the line does.
void ModemSender::onRefusal(qint64 nowMs, const QString& why) {
    m_events << why.arg(m_progress.block);
    resend(nowMs);
}

void ModemSender::sendHeader(qint64 nowMs) {
    const QByteArray data = ymodemHeaderData({file().name, file().data.size(), file().mtime});
    m_number = 0;
    // Block count 0 marks the header for onAck, and the offset starts again for this file.
    m_progress.block = 0;
    m_offset = m_pending = 0;
    // A header of up to 128 bytes goes in a short block, a longer one in a 1024-byte block. The
    // padding is NUL here, not the 0x1A used for data.
    m_last = modemBlock(0, data, data.size() <= 128 ? 128 : 1024, m_crc, '\0');
    m_output += m_last;
    m_phase = Phase::AwaitAck;
    m_tries = 0;
    arm(nowMs);
}

void ModemSender::sendNextBlock(qint64 nowMs) {
    const qsizetype remaining = file().data.size() - m_offset;
    // A tail of 128 bytes or less goes in a short block: 1100 bytes become 1024 and then 76 in a
    // 128-byte block. A tail of 200 still takes a 1024-byte block, with 824 bytes of padding.
    const bool large = m_options.protocol != TransferProtocol::Xmodem && remaining > 128;
    const int size = large ? 1024 : 128;
    // Counts file bytes without padding, so m_offset lands exactly on the file's size.
    m_pending = std::min<qsizetype>(remaining, size);
    // Only XMODEM gets here with a count of 0; for YMODEM onAck has set both to 1 after the
    // header.
    if (m_progress.block == 0)
        m_progress.block = m_number = 1;
    m_last =
        modemBlock(m_number, QByteArrayView(file().data).sliced(m_offset, m_pending), size, m_crc);
    m_output += m_last;
    m_phase = Phase::AwaitAck;
    m_tries = 0;
    arm(nowMs);
}

void ModemSender::sendEot(qint64 nowMs) {
    m_last = QByteArray(1, ModemByte::Eot);
    m_output += m_last;
    m_phase = Phase::AwaitEotAck;
    // The zero matters to onByte, which takes the first NAK to an EOT as no retry.
    m_tries = 0;
    arm(nowMs);
}

void ModemSender::resend(qint64 nowMs) {
    ++m_progress.retries;
    // With retries at 10 the same bytes go out at most eleven times, the first sending included.
    // Each new block sets the count back to 0.
    if (++m_tries > m_options.retries) {
        m_output += modemCancelBytes();
        fail(QCoreApplication::translate("ModemSender", "重试 %1 次仍未成功, 放弃 (%2)")
                 .arg(m_options.retries)
                 .arg(where()));
        return;
    }
    m_output += m_last;
    arm(nowMs);
}

void ModemSender::tick(qint64 nowMs) {
    if (m_state != TransferState::Running || !m_deadline || nowMs < *m_deadline)
        return;
    if (m_cancelling) {
        sendCancel();
        return;
    }
    switch (m_phase) {
    case Phase::AwaitStart:
    case Phase::AwaitDataStart:
    case Phase::AwaitNextFile:
        // Here the receiver has to speak first, so there is nothing to send again. Each time-out
        // only uses up one try, and the transfer fails on the one after the last allowed.
        ++m_progress.retries;
        if (++m_tries > m_options.retries) {
            m_output += modemCancelBytes();
            fail(QCoreApplication::translate("ModemSender", "接收方没有应答 (%1)").arg(where()));
            return;
        }
        arm(nowMs);
        break;
    case Phase::AwaitAck:
        // Silence after the closing block counts as success, since each file has had its own
        // acknowledgement.
        if (m_endOfBatch) {
            m_events << QCoreApplication::translate("ModemSender", "接收方没有确认批次的结束");
            m_state = TransferState::Done;
            m_deadline.reset();
            return;
        }
        [[fallthrough]];
    case Phase::AwaitEotAck:
        m_events << QCoreApplication::translate("ModemSender", "第 %1 块等待确认超时, 重发")
                        .arg(m_progress.block);
        resend(nowMs);
        break;
    }
}

void ModemSender::cancel(qint64 nowMs) {
    if (m_state != TransferState::Running || m_cancelling)
        return;
    // Only in these two phases is an answer due. The state stays Running until it comes or the new
    // deadline passes, so the owner must keep calling receive() and tick(); a second cancel
    // changes nothing.
    if (m_phase == Phase::AwaitAck || m_phase == Phase::AwaitEotAck) {
        m_cancelling = true;
        m_deadline = nowMs + kCancelAnswerMs;
        return;
    }
    sendCancel();
}

void ModemSender::sendCancel() {
    m_output += modemCancelBytes();
    fail(QCoreApplication::translate("ModemSender", "传输已取消 (%1)").arg(where()),
         TransferState::Cancelled);
}

QByteArray ModemSender::takeOutput() {
    return std::exchange(m_output, {});
}

QStringList ModemSender::takeEvents() {
    return std::exchange(m_events, {});
}

std::optional<qint64> ModemSender::deadline() const {
    return m_state == TransferState::Running ? m_deadline : std::nullopt;
}

void ModemSender::fail(const QString& message, TransferState state) {
    // Queued output is kept, so the CANs put there before the call still have to be taken and
    // written.
    m_state = state;
    m_message = message;
    m_deadline.reset();
}

QString ModemSender::where() const {
    return QCoreApplication::translate("ModemSender", "第 %1 块, 已完成 %2 字节")
        .arg(m_progress.block)
        .arg(m_progress.fileBytes);
}
