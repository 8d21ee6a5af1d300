// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_line_reader.h"

#include "core/plot/plot_samples.h"
#include "core/receive/printable_ascii.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <string>

namespace {

bool isLineEnd(char byte) {
    return byte == '\n' || byte == '\r';
}

bool isAscii(char byte) {
    return uchar(byte) < 0x80;
}
// A control byte of ASCII (but tab and CR) is one in every encoding offered: none uses it
// within a character.
bool isControlByte(char byte) {
    return (uchar(byte) < 0x20 && byte != '\t' && byte != '\r') || byte == 0x7f;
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

// The line without its terminal escape sequences (the colours of boards' logs), into text: the
// text they colour is what is plotted. A sequence left unfinished or broken stays, as the text
// it is. Outside a sequence every byte but ESC is text: runs up to the next ESC go at once.
// The parser is the reader's, kept from line to line: making one costs more than the rest of
// the line. Each line starts it outside a sequence; what it keeps besides (the look) is no
// matter here.
void withoutEscapes(QByteArrayView line, AnsiParser& parser, std::string& text) {
    text.clear();
    parser.abandonSequence();
    qsizetype sequenceStart = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (!parser.inSequence()) {
            const auto* escape = static_cast<const char*>(
                std::memchr(line.data() + i, '\x1b', size_t(line.size() - i)));
            const qsizetype end = escape ? escape - line.data() : line.size();
            text.append(line.data() + i, size_t(end - i));
            i = end;
            if (i == line.size())
                break;
            // Colours come whole, most of the time: such a sequence goes at once, its look
            // no matter here.
            if (const int whole = AnsiParser::plainSequenceLength(
                    reinterpret_cast<const uchar*>(line.data() + i), size_t(line.size() - i))) {
                i += whole - 1;
                continue;
            }
        }
        const bool wasInSequence = parser.inSequence();
        switch (parser.feed(uchar(line[i]))) {
        case AnsiParser::Step::Text:
            text += line[i];
            break;
        case AnsiParser::Step::Sequence:
            if (!wasInSequence)
                sequenceStart = i;
            break;
        case AnsiParser::Step::Broken:
            text.append(line.data() + sequenceStart, size_t(i - sequenceStart));
            --i;
            break;
        }
    }
    if (parser.inSequence())
        text.append(line.data() + sequenceStart, size_t(line.size() - sequenceStart));
}

// ASCII as text, into a string whose storage stays for the next line.
void widenAscii(QByteArrayView line, QString& text) {
    text.resize(line.size());
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < line.size(); ++i)
        out[i] = uchar(line[i]);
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
    if (line.contains('\x1b')) {
        withoutEscapes(line, m_escapes, m_uncoloured);
        line = QByteArrayView(m_uncoloured.data(), qsizetype(m_uncoloured.size()));
    }
    if (line.isEmpty())
        return;
    // Every encoding offered reads ASCII alike, and most lines of numbers are ASCII.
    if (printableAsciiPrefix(line) == line.size()) {
        widenAscii(line, m_text);
    } else if (std::any_of(line.begin(), line.end(), isControlByte)) {
        return;
    } else if (std::all_of(line.begin(), line.end(), isAscii)) {
        widenAscii(line, m_text);
    } else {
        m_text = decodeText(m_encoding, line.toByteArray());
        if (std::any_of(m_text.cbegin(), m_text.cend(), isNoText))
            return;
    }
    parsePlotLine(m_text, m_fields, m_channels);
    if (!m_fields.empty())
        m_samples.addLine(arrivalMs - m_startMs, m_fields);
}
