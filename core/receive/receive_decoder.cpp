#include "core/receive/receive_decoder.h"

#include "core/receive/format_received_byte.h"
#include "core/receive/line_limits.h"
#include "core/receive/receive_lines.h"

void ReceiveDecoder::feed(ReceiveLines& lines, QByteArrayView chunk) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(chunk.data());
    const qsizetype size = chunk.size();
    qsizetype next = 0;
    if (m_lead && size > 0) {
        show(lines, DisplayFormat::Text, *m_lead, bytes[next++]);
        m_lead.reset();
    }
    while (next < size) {
        const uint8_t byte = bytes[next++];
        if (!takesPartner(m_format, byte)) {
            show(lines, m_format, byte, 0);
        } else if (next < size) {
            show(lines, m_format, byte, bytes[next++]);
        } else {
            m_lead = byte;
        }
    }
}

void ReceiveDecoder::showLeadAlone(ReceiveLines& lines) {
    if (m_lead) {
        show(lines, DisplayFormat::Text, *m_lead, 0);
        m_lead.reset();
    }
}

void ReceiveDecoder::applyLimits(ReceiveLines& lines) const {
    applyLineLimits(lines, m_autoClear);
}

void ReceiveDecoder::show(ReceiveLines& lines, DisplayFormat format, uint8_t byte,
                          uint8_t partner) const {
    const ReceivedText shown = formatReceivedByte(format, byte, partner);
    if (shown.newLine) {
        lines.addLine();
    } else if (shown.item) {
        lines.appendItem(shown.text());
    } else {
        lines.append(shown.text());
    }
    applyLimits(lines);
}
