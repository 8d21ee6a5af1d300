// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// How received text looks where terminal escape sequences have set colours and attributes.
// A colour is kDefaultColour, a palette index (kPaletteColour | 0..255: the 16 standard and
// bright colours, the 6x6x6 cube and the greys) or a 24-bit colour (kRgbColour | 0xRRGGBB).
struct TextStyle {
    static constexpr std::uint32_t kDefaultColour = 0;
    static constexpr std::uint32_t kPaletteColour = 0x01000000;
    static constexpr std::uint32_t kRgbColour = 0x02000000;
    static constexpr std::uint32_t kKindMask = 0xFF000000;

    enum Attribute : std::uint8_t {
        Bold = 1,
        Faint = 2,
        Italic = 4,
        Underline = 8,
        Inverse = 16,
    };

    std::uint32_t foreground = kDefaultColour;
    std::uint32_t background = kDefaultColour;
    std::uint8_t attributes = 0;

    [[nodiscard]] bool isDefault() const { return *this == TextStyle{}; }
    [[nodiscard]] bool has(Attribute attribute) const { return (attributes & attribute) != 0; }

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Reads escape sequences out of received bytes, one byte at a time, by the state diagram of
// DEC's terminal parsers for ECMA-48: control sequences (ESC [ ... final), strings (OSC, DCS,
// SOS, PM, APC, ended by BEL or ESC \) and two-byte escapes. Select Graphic Rendition
// (ESC [ ... m) changes the style; every other sequence only takes its bytes. Control bytes
// inside a sequence act as they do outside it and leave the sequence going, so a line break
// inside one does not end it.
//
// A sequence that cannot go on (a byte above 127, CAN or SUB, a new ESC before its end) or that
// grows past kMaxSequenceBytes is broken: its bytes are text after all, so that nothing is
// hidden without a trace.
class AnsiParser {
  public:
    static constexpr int kMaxSequenceBytes = 64;

    enum class Step : std::uint8_t {
        Text,     // the byte is text: show it in style()
        Sequence, // the byte belongs to a sequence; style() holds what a finished one set
        Broken,   // the sequence so far is text; the byte was not taken: feed it again
    };

    Step feed(std::uint8_t byte);
    // Takes a whole control sequence of digits and separators only (ESC [ 0 ; 3 2 m, the form
    // colours come in) from the start of bytes while no sequence is under way, as feed() takes
    // it byte by byte, and gives its length; takes nothing and gives 0 for anything else.
    int feedPlainSequence(const std::uint8_t* bytes, std::size_t size);
    // The length of such a sequence at the start of bytes, one the parser would take whole;
    // 0 if none is there.
    static int plainSequenceLength(const std::uint8_t* bytes, std::size_t size);

    [[nodiscard]] const TextStyle& style() const { return m_style; }
    // Whether a sequence has begun and not ended.
    [[nodiscard]] bool inSequence() const { return m_state != State::Ground; }
    // Forgets a sequence under way; the style stays.
    void abandonSequence() {
        m_state = State::Ground;
        m_length = 0;
    }

  private:
    enum class State : std::uint8_t {
        Ground,
        Escape,
        EscapeIntermediate,
        CsiEntry,
        CsiParam,
        CsiIntermediate,
        CsiIgnore,
        String,
        StringEscape,
    };

    static constexpr int kMaxParameters = 32;

    Step take(State next);
    Step finish();
    Step breakSequence();
    void beginControlSequence(); // no parameters and no marker yet
    void collectDigit(std::uint8_t digit);
    void nextParameter(bool subParameter);
    void applyRendition();
    // Reads an extended colour (38 / 48) from the parameter at index; gives the index of its
    // last parameter.
    int extendedColour(int index, std::uint32_t& colour) const;

    State m_state = State::Ground;
    int m_length = 0;
    bool m_private = false; // a private marker (< = > ?) makes a sequence no rendition
    bool m_intermediate = false;
    std::uint8_t m_final = 0;
    int m_count = 0;
    // Parameters as read, and whether each follows a colon (a sub-parameter).
    std::array<int, kMaxParameters> m_parameters{};
    std::array<bool, kMaxParameters> m_sub{};
    bool m_overflow = false;
    TextStyle m_style;
};
