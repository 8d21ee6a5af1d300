// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/receive_decoder.h"

#include "core/receive/format_received_byte.h"
#include "core/receive/line_limits.h"
#include "core/receive/receive_lines.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr char kLineFeed = '\n';

} // namespace

// The hex dump's row under way ends with its view; one begun later starts on a line of its own.
void ReceiveDecoder::setFormat(DisplayFormat format) {
    if (format != m_format)
        m_hexDump.endRow();
    m_format = format;
}

// Runs of bytes that stay on the last line go onto it at once while the limits are met: the
// count of lines does not change within such a run, so the limits, checked after each byte,
// would change nothing there. Every other byte, or character of several bytes, goes on alone.
void ReceiveDecoder::feed(ReceiveLines& lines, QByteArrayView chunk) {
    qsizetype next = 0;
    if (waitsForPartner() && !chunk.isEmpty())
        next = completeWaiting(lines, chunk);
    if (m_format == DisplayFormat::HexDump)
        m_hexDump.feed(lines, chunk.sliced(next), m_autoClear);
    else if (m_format == DisplayFormat::Text)
        feedText(lines, chunk, next);
    else
        feedItems(lines, chunk, next);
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
                // Its last byte may have started a line.
                applyLimits(lines);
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
    const auto byte = uint8_t(chunk[next]);
    const TextEncoding encoding = lines.encoding();
    if (m_format != DisplayFormat::Text || encoding == TextEncoding::Gb) {
        ++next;
        if (!takesPartner(m_format, byte)) {
            show(lines, m_format, byte, 0);
        } else if (next < chunk.size()) {
            show(lines, m_format, byte, uint8_t(chunk[next++]));
        } else {
            m_waiting[0] = byte;
            m_waitingSize = 1;
            m_waitingEncoding = encoding;
        }
        return next;
    }
    if (byte == kLineFeed || byte == 0) {
        show(lines, m_format, byte, 0);
        return next + 1;
    }
    const int length = unitLength(encoding, chunk.sliced(next));
    if (length == 0) {
        m_waitingSize = chunk.size() - next;
        std::memcpy(m_waiting.data(), chunk.data() + next, size_t(m_waitingSize));
        m_waitingEncoding = encoding;
        return chunk.size();
    }
    showUnit(lines, chunk.sliced(next, length));
    return next + length;
}

qsizetype ReceiveDecoder::completeWaiting(ReceiveLines& lines, QByteArrayView chunk) {
    if (m_waitingEncoding == TextEncoding::Gb) {
        show(lines, DisplayFormat::Text, m_waiting[0], uint8_t(chunk[0]));
        m_waitingSize = 0;
        return 1;
    }
    std::array<char, 4> bytes{};
    std::memcpy(bytes.data(), m_waiting.data(), size_t(m_waitingSize));
    const qsizetype added = std::min(qsizetype(bytes.size()) - m_waitingSize, chunk.size());
    std::memcpy(bytes.data() + m_waitingSize, chunk.data(), size_t(added));
    const QByteArrayView candidate(bytes.data(), m_waitingSize + added);
    const int length = unitLength(m_waitingEncoding, candidate);
    if (length == 0) {
        // Still not complete: the chunk was shorter than the rest.
        std::memcpy(m_waiting.data(), bytes.data(), size_t(candidate.size()));
        m_waitingSize = candidate.size();
        return added;
    }
    if (length == 1) {
        // The chunk's first byte does not continue the character.
        showLeadAlone(lines);
        return 0;
    }
    const qsizetype taken = length - m_waitingSize;
    m_waitingSize = 0;
    showUnit(lines, candidate.first(length));
    return taken;
}

// The lead stands alone as text; the bytes taken after it are shown as the view shows bytes
// now, as they would be had the character broken off before them, wherever the reads ended.
void ReceiveDecoder::showLeadAlone(ReceiveLines& lines) {
    const std::array<uint8_t, 4> bytes = m_waiting;
    const qsizetype size = std::exchange(m_waitingSize, 0);
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = bytes[size_t(i)];
        if (i > 0 && m_format == DisplayFormat::HexDump)
            m_hexDump.feed(lines, QByteArrayView(reinterpret_cast<const char*>(&byte), 1),
                           m_autoClear);
        else if (i > 0 && m_format != DisplayFormat::Text)
            show(lines, m_format, byte, 0);
        else if (m_waitingEncoding == TextEncoding::Gb)
            show(lines, DisplayFormat::Text, byte, 0);
        else
            showUnit(lines, QByteArrayView(reinterpret_cast<const char*>(&byte), 1));
    }
}

void ReceiveDecoder::startFrame(ReceiveLines& lines) {
    m_hexDump.startFrame();
    if (m_format != DisplayFormat::Text && m_format != DisplayFormat::HexDump &&
        lines.count() > 0 && lines.line(lines.count() - 1).units > 0)
        lines.addLine();
}

void ReceiveDecoder::applyLimits(ReceiveLines& lines) const {
    if (passesLineLimit(lines.count(), m_autoClear))
        applyLineLimits(lines, m_autoClear);
}

void ReceiveDecoder::show(ReceiveLines& lines, DisplayFormat format, uint8_t byte,
                          uint8_t partner) const {
    const FormattedByte shown = formatReceivedByte(format, byte, partner);
    if (shown.newLine)
        lines.addLine();
    else if (shown.item)
        lines.appendItem(shown.text());
    else
        lines.append(shown.text());
    applyLimits(lines);
}

void ReceiveDecoder::showUnit(ReceiveLines& lines, QByteArrayView unit) const {
    lines.append(unit);
    applyLimits(lines);
}
