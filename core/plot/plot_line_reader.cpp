// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_line_reader.h"

#include "core/plot/plot_samples.h"

#include <QString>
#include <algorithm>

namespace {

bool isLineEnd(char byte) {
    return byte == '\n' || byte == '\r';
}

bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return uchar(byte) < 0x80; });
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

void PlotLineReader::takeLine(QByteArrayView line, qint64 arrivalMs) {
    if (line.isEmpty())
        return;
    // Every encoding offered reads ASCII alike, and most lines of numbers are ASCII.
    const QString text =
        isAscii(line) ? QString::fromLatin1(line) : decodeText(m_encoding, line.toByteArray());
    if (std::any_of(text.begin(), text.end(), isNoText))
        return;
    parsePlotLine(text, m_fields, m_channels);
    if (!m_fields.empty())
        m_samples.addLine(arrivalMs - m_startMs, m_fields);
}
