// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/plot/plot_line_parser.h"
#include "core/receive/ansi_parser.h"
#include "core/text_encoding.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

class PlotSamples;

// Cuts received bytes into lines and hands each line's values to the samples. A line ends at
// LF, CR LF or CR (an empty line has no number, so CR LF needs no pairing); it is read as text
// in the chosen encoding and timed by the arrival of the bytes that end it. A line longer than
// kMaxLineBytes is no line of numbers: it is dropped, up to its end, so that memory stays
// bounded whatever arrives. A line holding what is no text (control characters other than tab,
// bytes the encoding cannot read) is binary noise: it is skipped whole.
class PlotLineReader {
  public:
    static constexpr qsizetype kMaxLineBytes = 16 * 1024;

    // startMs: the time the plot started, in the clock that times the chunks.
    PlotLineReader(PlotSamples& samples, qint64 startMs);

    void setEncoding(TextEncoding encoding) { m_encoding = encoding; }
    void setChannels(PlotChannels channels) { m_channels = channels; }
    // Bytes received at arrivalMs, in order.
    void feed(QByteArrayView bytes, qint64 arrivalMs);
    // Bytes were lost after the last ones fed: the line they cut is dropped, up to its end.
    void dropLine();
    // Lines dropped for their length.
    [[nodiscard]] qint64 droppedLines() const { return m_dropped; }

  private:
    void takeLine(QByteArrayView line, qint64 arrivalMs);

    PlotSamples& m_samples;
    qint64 m_startMs;
    TextEncoding m_encoding = TextEncoding::Gb;
    PlotChannels m_channels = PlotChannels::NamesAndPositions;
    QByteArray m_partial;
    bool m_overlong = false;
    qint64 m_dropped = 0;
    std::vector<PlotField> m_fields;
    AnsiParser m_escapes; // reads the colours a line is taken without
    // A line's text without its escape sequences, and as characters: kept from line to line
    // for their storage.
    std::string m_uncoloured;
    QString m_text;
};
