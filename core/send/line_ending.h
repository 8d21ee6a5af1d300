// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <span>

// What a send puts out for each line break of the send area and after its last line. The
// first choice sends no line break at all; the others send their bytes.
struct LineEnding {
    const char* key;      // the name remembered between runs
    const char* name;     // the menu text (translated in the "LineEnding" context)
    QByteArrayView bytes; // empty: line breaks are not sent
};

// The choices, in menu order; the first is the default.
[[nodiscard]] std::span<const LineEnding> lineEndings();
// The choice remembered under key; an unknown key gives the default.
[[nodiscard]] const LineEnding& lineEndingByKey(QStringView key);

// The area's bytes (line breaks as CR LF, lone CR or lone LF) as they go out. With no ending,
// every CR and LF is dropped. With an ending, each line break becomes the ending and the last
// line gets one too: a final line break already ends the last line, so "AT" and "AT" with a
// line break after it both give "AT" and one ending. An empty text sends nothing.
[[nodiscard]] QByteArray withLineEnding(const QByteArray& text, QByteArrayView ending);
