#include "core/receive/receive_decoder.h"

#include "core/receive/format_received_byte.h"
#include "core/receive/line_limits.h"
#include "core/receive/receive_lines.h"

#include <cstring>

namespace {

constexpr char kLineFeed = '\n';

} // namespace

// Runs of bytes that stay on the last line go onto it at once while the limits are met: the
// count of lines does not change within such a run, so the limits, checked after each byte,
// would change nothing there. Every other byte, or lead byte with its partner, goes on alone.
void ReceiveDecoder::feed(ReceiveLines& lines, QByteArrayView chunk) {
    qsizetype next = 0;
    if (m_lead && !chunk.isEmpty()) {
        show(lines, DisplayFormat::Text, *m_lead, uint8_t(chunk[next++]));
        m_lead.reset();
    }
    if (m_format == DisplayFormat::Text) {
        feedText(lines, chunk, next);
    } else {
        feedItems(lines, chunk, next);
    }
}

// A run is the text up to the next line feed, as far as it fits on the last line.
void ReceiveDecoder::feedText(ReceiveLines& lines, QByteArrayView chunk, qsizetype next) {
    const char* bytes = chunk.data();
    const qsizetype size = chunk.size();
    qsizetype runEnd = -1;
    while (next < size) {
        if (!passesLineLimit(lines.count(), m_autoClear)) {
            if (runEnd < next) {
                const void* lineFeed = std::memchr(bytes + next, kLineFeed, size_t(size - next));
                runEnd = lineFeed ? static_cast<const char*>(lineFeed) - bytes : size;
            }
            const qsizetype taken = lines.appendWhileFitting(chunk.sliced(next, runEnd - next));
            if (taken > 0) {
                next += taken;
                continue;
            }
        }
        next = showOne(lines, chunk, next);
    }
}

// A run is as many items as fit on the last line.
void ReceiveDecoder::feedItems(ReceiveLines& lines, QByteArrayView chunk, qsizetype next) {
    while (next < chunk.size()) {
        if (!passesLineLimit(lines.count(), m_autoClear)) {
            const qsizetype taken = lines.appendItemsWhileFitting(m_format, chunk.sliced(next));
            if (taken > 0) {
                next += taken;
                continue;
            }
        }
        next = showOne(lines, chunk, next);
    }
}

qsizetype ReceiveDecoder::showOne(ReceiveLines& lines, QByteArrayView chunk, qsizetype next) {
    const auto byte = uint8_t(chunk[next++]);
    if (!takesPartner(m_format, byte)) {
        show(lines, m_format, byte, 0);
    } else if (next < chunk.size()) {
        show(lines, m_format, byte, uint8_t(chunk[next++]));
    } else {
        m_lead = byte;
    }
    return next;
}

void ReceiveDecoder::showLeadAlone(ReceiveLines& lines) {
    if (m_lead) {
        show(lines, DisplayFormat::Text, *m_lead, 0);
        m_lead.reset();
    }
}

void ReceiveDecoder::startFrame(ReceiveLines& lines) const {
    if (m_format != DisplayFormat::Text && lines.count() > 0 &&
        lines.line(lines.count() - 1).units > 0) {
        lines.addLine();
    }
}

void ReceiveDecoder::applyLimits(ReceiveLines& lines) const {
    if (passesLineLimit(lines.count(), m_autoClear)) {
        applyLineLimits(lines, m_autoClear);
    }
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
