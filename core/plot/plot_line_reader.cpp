// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_line_reader.h"

#include "core/plot/plot_samples.h"

#include <QString>
#include <algorithm>

namespace {

bool isLineEnd(char byte) {
    return byte == '\n' || byte == '\r';
}

// Printable ASCII, tab and CR: a line of them reads alike in every encoding offered.
bool isPlainAscii(char byte) {
    return (uchar(byte) >= 0x20 && uchar(byte) < 0x7f) || byte == '\t' || byte == '\r';
}
// An ASCII control byte is one in every encoding offered (none uses it within a character).
bool isControlByte(char byte) {
    return uchar(byte) < 0x80 && !isPlainAscii(byte);
}

// Control characters (C0 but tab and CR, DEL, C1), and what decoders give for bytes they
// cannot read: the replacement character, or a private-use one (GB's converter reads a stray
// 0xFF and the pairs of no character so).
bool isNoText(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0xa0)
        return (u < 0x20 && u != u'\t' && u != u'\r') || u >= 0x7f;
    return u == QChar::ReplacementCharacter || c.category() == QChar::Other_PrivateUse;
}

} // namespace

PlotLineReader::PlotLineReader(PlotSamples& samples, qint64 startMs)
    : m_samples(samples), m_startMs(startMs) {}

void PlotLineReader::feed(QByteArrayView bytes, qint64 arrivalMs) {
    qsizetype start = 0;
    while (start < bytes.size()) {
        const auto end = std::find_if(bytes.begin() + start, bytes.end(), isLineEnd);
        const qsizetype stop = end - bytes.begin();
        const QByteArrayView piece = bytes.sliced(start, stop - start);
        if (!m_overlong && m_partial.size() + piece.size() > kMaxLineBytes) {
            m_overlong = true;
            m_partial.clear();
        }
        if (end == bytes.end()) {
            if (!m_overlong)
                m_partial += piece;
            return;
        }
        if (m_overlong) {
            m_overlong = false;
            ++m_dropped;
        } else if (m_partial.isEmpty()) {
            takeLine(piece, arrivalMs);
        } else {
            m_partial += piece;
            takeLine(m_partial, arrivalMs);
            m_partial.clear();
        }
        start = stop + 1;
    }
}

void PlotLineReader::dropLine() {
    m_overlong = true;
    m_partial.clear();
}

void PlotLineReader::takeLine(QByteArrayView line, qint64 arrivalMs) {
    if (line.isEmpty())
        return;
    // Most lines of numbers are plain ASCII: read alike in every encoding, and text throughout.
    QString text;
    if (std::all_of(line.begin(), line.end(), isPlainAscii)) {
        text = QString::fromLatin1(line);
    } else {
        if (std::any_of(line.begin(), line.end(), isControlByte))
            return;
        text = decodeText(m_encoding, line.toByteArray());
        if (std::any_of(text.begin(), text.end(), isNoText))
            return;
    }
    parsePlotLine(text, m_fields, m_channels);
    if (!m_fields.empty())
        m_samples.addLine(arrivalMs - m_startMs, m_fields);
}
