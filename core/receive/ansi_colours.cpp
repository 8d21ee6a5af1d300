// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/ansi_colours.h"

#include <utility>

// Turns the parser's verdict on each unit into what the receive area does with it. m_hidden counts
// the hidden bytes of the sequence under way and must move in step with m_parser: it grows while
// the sequence goes on, returns to 0 when that ends, and is handed out as revealed when it breaks.
void AnsiColours::setOn(bool on) {
    m_on = on;
    m_parser = AnsiParser();
    m_hidden = 0;
}

AnsiColours::Step AnsiColours::read(QByteArrayView unit) {
    Step step;
    if (unit.size() != 1) {
        if (m_parser.inSequence()) {
            step.revealed = std::exchange(m_hidden, 0);
            m_parser.abandonSequence();
        }
        return step;
    }
    // Runs at most twice: a break leaves the parser in its ground state, where a byte is text or
    // begins a sequence.
    for (;;) {
        const AnsiParser::Step parsed = m_parser.feed(uint8_t(unit[0]));
        if (parsed == AnsiParser::Step::Broken) {
            // The parser did not take the byte: it reads it again from its ground state.
            step.revealed += std::exchange(m_hidden, 0);
            continue;
        }
        if (parsed == AnsiParser::Step::Sequence) {
            // A finished sequence's bytes stay hidden for good.
            m_hidden = m_parser.inSequence() ? m_hidden + 1 : 0;
            step.hidden = true;
        }
        return step;
    }
}

qsizetype AnsiColours::readPlainSequence(QByteArrayView bytes) {
    if (!m_on)
        return 0;
    const int length = m_parser.feedPlainSequence(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                  size_t(bytes.size()));
    if (length > 0)
        m_hidden = 0;
    return length;
}

void AnsiColours::abandonSequence() {
    m_parser.abandonSequence();
    m_hidden = 0;
}
