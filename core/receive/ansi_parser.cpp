// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/ansi_parser.h"

#include <algorithm>

namespace {

// Decides for each received byte whether it is shown or belongs to an escape sequence, and keeps
// the text style that renditions set. feed() drives a state machine, using take(), finish() and
// breakSequence() to change m_state and m_length together. Control sequences gather their
// parameters through beginControlSequence(), collectDigit() and nextParameter(), and
// applyRendition() reads them once the final byte is in. feedPlainSequence() is a shortcut for
// whole sequences and must leave the same style and state as feed() would.
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kBell = 0x07;
constexpr std::uint8_t kCancel = 0x18;
constexpr std::uint8_t kSubstitute = 0x1A;
constexpr std::uint8_t kDelete = 0x7F;
constexpr int kMaxParameterValue = 0xFFFF;

bool inRange(int value, int low, int high) {
    return value >= low && value <= high;
}

// Control bytes other than those that end or break a sequence act where they stand.
bool executes(std::uint8_t byte) {
    return byte < 0x20 && byte != kEscape && byte != kCancel && byte != kSubstitute;
}

std::uint32_t palette(int index) {
    return TextStyle::kPaletteColour | std::uint32_t(std::clamp(index, 0, 255));
}

} // namespace

AnsiParser::Step AnsiParser::feed(std::uint8_t byte) {
    if (m_state == State::Ground) {
        if (byte != kEscape)
            return Step::Text;
        m_length = 0;
        return take(State::Escape);
    }
    if (byte >= 0x80 || byte == kCancel || byte == kSubstitute || byte == kEscape) {
        // A string's ESC may be the first byte of its terminator.
        if (byte == kEscape && m_state == State::String)
            return take(State::StringEscape);
        // The byte is not used up here. Fed again in the ground state, an ESC begins a new
        // sequence and the others are text.
        return breakSequence();
    }
    if (executes(byte)) {
        if (byte == kBell && m_state == State::String) {
            ++m_length;
            return finish();
        }
        // State and m_length stay as they are, so a line feed within ESC [ 3 1 m, between the 3
        // and the 1, still leaves 31 to be read.
        return Step::Text;
    }
    if (byte == kDelete)
        return take(m_state);
    switch (m_state) {
    case State::Ground:
        break;
    case State::Escape:
        if (inRange(byte, 0x20, 0x2F))
            return take(State::EscapeIntermediate);
        if (byte == '[') {
            beginControlSequence();
            return take(State::CsiEntry);
        }
        if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_')
            return take(State::String);
        // A two-byte escape; ESC c resets the terminal, and with it the style.
        if (byte == 'c')
            m_style = TextStyle();
        ++m_length;
        return finish();
    case State::EscapeIntermediate:
        if (inRange(byte, 0x20, 0x2F))
            return take(State::EscapeIntermediate);
        ++m_length;
        return finish();
    case State::CsiEntry:
    case State::CsiParam:
        if (inRange(byte, '0', '9')) {
            collectDigit(byte);
            return take(State::CsiParam);
        }
        if (byte == ';' || byte == ':') {
            nextParameter(byte == ':');
            return take(State::CsiParam);
        }
        if (inRange(byte, 0x3C, 0x3F)) {
            // A private marker leads; anywhere else it spoils the sequence.
            if (m_state == State::CsiEntry) {
                m_private = true;
                return take(State::CsiParam);
            }
            return take(State::CsiIgnore);
        }
        // Digits, separators and markers are dealt with above, so only intermediate and final
        // bytes come through from the parameter states.
        [[fallthrough]];
    case State::CsiIntermediate:
        if (inRange(byte, 0x20, 0x2F)) {
            m_intermediate = true;
            return take(State::CsiIntermediate);
        }
        if (inRange(byte, 0x30, 0x3F))
            return take(State::CsiIgnore);
        m_final = byte;
        ++m_length;
        // Checked before the style changes: finish() would also break the sequence, but only after
        // its rendition had been applied.
        if (m_length > kMaxSequenceBytes)
            return breakSequence();
        if (m_final == 'm' && !m_private && !m_intermediate)
            applyRendition();
        return finish();
    case State::CsiIgnore:
        if (inRange(byte, 0x40, 0x7E)) {
            ++m_length;
            return finish();
        }
        return take(State::CsiIgnore);
    case State::String:
        return take(State::String);
    case State::StringEscape:
        if (byte == '\\') {
            ++m_length;
            return finish();
        }
        // Any other escape ends the string unterminated and begins a sequence of its own.
        m_state = State::Escape;
        // The ESC that cut the string short is now the first byte of the new sequence, so the
        // count restarts at 1, not 0.
        m_length = 1;
        return feed(byte);
    }
    return Step::Text;
}

// Scans without changing any state. ESC [ 3 2 m stops with end at 4 and gives 5. A sequence that
// still lacks its final byte, holds a marker or an intermediate, or is longer than the limit gives
// 0, which leaves it to feed().
int AnsiParser::plainSequenceLength(const std::uint8_t* bytes, std::size_t size) {
    if (size < 3 || bytes[0] != kEscape || bytes[1] != '[')
        return 0;
    std::size_t end = 2;
    while (end < size && (inRange(bytes[end], '0', '9') || bytes[end] == ';' || bytes[end] == ':'))
        ++end;
    if (end == size || !inRange(bytes[end], 0x40, 0x7E) || end + 1 > std::size_t(kMaxSequenceBytes))
        return 0;
    return int(end + 1);
}

int AnsiParser::feedPlainSequence(const std::uint8_t* bytes, std::size_t size) {
    const int length = m_state == State::Ground ? plainSequenceLength(bytes, size) : 0;
    if (length == 0)
        return 0;
    const auto end = std::size_t(length - 1);
    beginControlSequence();
    for (std::size_t i = 2; i < end; ++i)
        if (inRange(bytes[i], '0', '9'))
            collectDigit(bytes[i]);
        else
            nextParameter(bytes[i] == ':');
    m_final = bytes[end];
    // This form holds no marker or intermediate byte, so the final byte alone decides whether it
    // is a rendition.
    if (m_final == 'm')
        applyRendition();
    m_state = State::Ground;
    m_length = 0;
    return length;
}

// Counts the byte before moving on, so the 64th is still taken and a 65th breaks the sequence.
AnsiParser::Step AnsiParser::take(State next) {
    ++m_length;
    if (m_length > kMaxSequenceBytes)
        return breakSequence();
    m_state = next;
    return Step::Sequence;
}

// Does not count the final byte itself: callers add it to m_length first.
AnsiParser::Step AnsiParser::finish() {
    if (m_length > kMaxSequenceBytes)
        return breakSequence();
    m_state = State::Ground;
    m_length = 0;
    return Step::Sequence;
}

AnsiParser::Step AnsiParser::breakSequence() {
    m_state = State::Ground;
    m_length = 0;
    return Step::Broken;
}

// Clears only the first slot, as nextParameter() clears each further one when it reaches it.
// m_count is the index of the parameter being read, so the list is m_count + 1 long.
void AnsiParser::beginControlSequence() {
    m_private = false;
    m_intermediate = false;
    m_count = 0;
    m_parameters[0] = 0;
    m_sub[0] = false;
    m_overflow = false;
}

void AnsiParser::collectDigit(std::uint8_t digit) {
    int& value = m_parameters[size_t(m_count)];
    // Held at 65535 after each digit, so a long run of digits cannot overflow the int.
    value = std::min(value * 10 + (digit - '0'), kMaxParameterValue);
}

void AnsiParser::nextParameter(bool subParameter) {
    // With 32 slots the last index is 31. A further separator only sets the flag; later digits run
    // into the last slot, which does no harm because applyRendition() then drops the whole list.
    if (m_count + 1 >= kMaxParameters) {
        m_overflow = true;
        return;
    }
    ++m_count;
    m_parameters[size_t(m_count)] = 0;
    m_sub[size_t(m_count)] = subParameter;
}

// An empty list, like an empty parameter, means 0: ESC [ m resets.
void AnsiParser::applyRendition() {
    if (m_overflow)
        return;
    const int count = m_count + 1;
    TextStyle& style = m_style;
    for (int i = 0; i < count; ++i) {
        // In 58:5:1 the code 58 is not handled, and without this test the 1 would turn on bold.
        if (m_sub[size_t(i)])
            continue; // a sub-parameter of something not understood
        const int code = m_parameters[size_t(i)];
        const bool hasSub = i + 1 < count && m_sub[size_t(i + 1)];
        switch (code) {
        case 0:
            style = TextStyle();
            break;
        case 1:
            style.attributes |= TextStyle::Bold;
            break;
        case 2:
            style.attributes |= TextStyle::Faint;
            break;
        case 3:
            style.attributes |= TextStyle::Italic;
            break;
        case 4:
        case 21: // double underline, drawn as an underline
            // 4:0 turns the underline off; 4 alone or 4:3 turns it on.
            if (hasSub && m_parameters[size_t(i + 1)] == 0)
                style.attributes &= std::uint8_t(~TextStyle::Underline);
            else
                style.attributes |= TextStyle::Underline;
            break;
        case 7:
            style.attributes |= TextStyle::Inverse;
            break;
        case 22:
            style.attributes &= std::uint8_t(~(TextStyle::Bold | TextStyle::Faint));
            break;
        case 23:
            style.attributes &= std::uint8_t(~TextStyle::Italic);
            break;
        case 24:
            style.attributes &= std::uint8_t(~TextStyle::Underline);
            break;
        case 27:
            style.attributes &= std::uint8_t(~TextStyle::Inverse);
            break;
        case 38:
            // Gives back the last index used, so the loop goes on after it: 38;5;196;1 gives 2,
            // and the 1 is then read as bold.
            i = extendedColour(i, style.foreground);
            break;
        case 39:
            style.foreground = TextStyle::kDefaultColour;
            break;
        case 48:
            i = extendedColour(i, style.background);
            break;
        case 49:
            style.background = TextStyle::kDefaultColour;
            break;
        default:
            if (inRange(code, 30, 37))
                style.foreground = palette(code - 30);
            else if (inRange(code, 40, 47))
                style.background = palette(code - 40);
            else if (inRange(code, 90, 97))
                style.foreground = palette(code - 90 + 8);
            else if (inRange(code, 100, 107))
                style.background = palette(code - 100 + 8);
            break;
        }
    }
}

// 38;5;n and 38;2;r;g;b, or with colons: 38:5:n, 38:2:r:g:b and 38:2:space:r:g:b. A form
// cut short leaves the colour as it was and takes the rest of the sequence.
int AnsiParser::extendedColour(int index, std::uint32_t& colour) const {
    const int count = m_count + 1;
    const auto value = [this](int at) { return std::clamp(m_parameters[size_t(at)], 0, 255); };
    const auto rgb = [&value](int at) {
        return TextStyle::kRgbColour | (std::uint32_t(value(at)) << 16) |
               (std::uint32_t(value(at + 1)) << 8) | std::uint32_t(value(at + 2));
    };
    if (index + 1 < count && m_sub[size_t(index + 1)]) {
        int last = index + 1;
        while (last + 1 < count && m_sub[size_t(last + 1)])
            ++last;
        // Counts the mode too. 38:2:1:2:3 has 4 and its red at index + 2; 38:2::1:2:3 has 5, the
        // empty one being the space, and its red at index + 3.
        const int subs = last - index;
        const int mode = m_parameters[size_t(index + 1)];
        if (mode == 5 && subs >= 2)
            colour = palette(m_parameters[size_t(index + 2)]);
        else if (mode == 2 && subs >= 5)
            colour = rgb(index + 3);
        else if (mode == 2 && subs == 4)
            colour = rgb(index + 2);
        // Even an unknown mode uses up just its own sub-parameters, so the parameters after them
        // are still read.
        return last;
    }
    if (index + 2 < count && m_parameters[size_t(index + 1)] == 5) {
        colour = palette(m_parameters[size_t(index + 2)]);
        return index + 2;
    }
    if (index + 4 < count && m_parameters[size_t(index + 1)] == 2) {
        colour = rgb(index + 2);
        return index + 4;
    }
    // One past the last index, which ends the caller's loop. Otherwise the 2 and 1 left over from
    // 38;2;1 would be read as faint and bold.
    return count;
}
