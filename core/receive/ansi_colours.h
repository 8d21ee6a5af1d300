// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/ansi_parser.h"

#include <QByteArrayView>

// Reads escape sequences in the text appended to the receive area, a unit at a time, while it
// is on: a sequence's bytes are hidden (each takes no room and draws nothing), and the other
// units are text in the look the sequences set. A sequence may span appends and line feeds.
// One that breaks, or that a unit of more than one byte cuts into (text, which no sequence
// may hold), was text after all: its hidden bytes show again.
class AnsiColours {
  public:
    // What a unit does to the lines: first the last `revealed` hidden bytes of the lines show
    // again, then the unit is placed, hidden or as text in style().
    struct Step {
        int revealed = 0;
        bool hidden = false;
    };

    [[nodiscard]] bool on() const { return m_on; }
    // Starts or stops reading, with the default look and no sequence under way.
    void setOn(bool on);
    // The look of text appended from now on.
    [[nodiscard]] TextStyle style() const { return m_on ? m_parser.style() : TextStyle(); }
    // Whether a sequence has begun and not ended.
    [[nodiscard]] bool inSequence() const { return m_on && m_parser.inSequence(); }
    // Reads the next unit; only while on.
    Step read(QByteArrayView unit);
    // Reads a whole control sequence of digits and separators at the start of bytes, while on
    // and no sequence is under way, as read() reads its bytes (each hidden, none shown again),
    // and gives its length; reads nothing and gives 0 for anything else.
    qsizetype readPlainSequence(QByteArrayView bytes);
    // The lines that held the sequence under way are gone: what follows it is text.
    void abandonSequence();

  private:
    AnsiParser m_parser;
    int m_hidden = 0; // hidden bytes of the sequence under way, at the end of the lines
    bool m_on = false;
};
