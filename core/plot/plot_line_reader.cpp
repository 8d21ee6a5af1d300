// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_line_reader.h"

#include "core/plot/plot_samples.h"
#include "core/receive/ansi_parser.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <optional>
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
// Whether every byte is printable ASCII (0x20 to 0x7E), as most lines of numbers are: eight
// bytes at a time, as a byte of 0x80 or more, one below 0x20 (taking 0x20 from it wraps)
// and 0x7F (adding 1 to it reaches 0x80) each set a byte's top bit in one of the three words.
bool isPrintableAscii(QByteArrayView line) {
    constexpr quint64 kOnes = 0x0101010101010101;
    constexpr quint64 kTops = 0x8080808080808080;
    qsizetype i = 0;
    for (; i + 8 <= line.size(); i += 8) {
        quint64 word;
        std::memcpy(&word, line.data() + i, sizeof word);
        if ((word | (word - 0x20 * kOnes) | (word + kOnes)) & kTops)
            return false;
    }
    for (; i < line.size(); ++i)
        if (uchar(line[i]) < 0x20 || uchar(line[i]) >= 0x7f)
            return false;
    return true;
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
// The parser is made only for a sequence not taken whole: most lines need none, and making one
// costs more than the rest of the line.
void withoutEscapes(QByteArrayView line, std::string& text) {
    text.clear();
    std::optional<AnsiParser> parser;
    qsizetype sequenceStart = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (!parser || !parser->inSequence()) {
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
        if (!parser)
            parser.emplace();
        const bool wasInSequence = parser->inSequence();
        switch (parser->feed(uchar(line[i]))) {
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
    if (parser && parser->inSequence())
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
        withoutEscapes(line, m_uncoloured);
        line = QByteArrayView(m_uncoloured.data(), qsizetype(m_uncoloured.size()));
    }
    if (line.isEmpty())
        return;
    // Every encoding offered reads ASCII alike, and most lines of numbers are ASCII.
    if (isPrintableAscii(line)) {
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
