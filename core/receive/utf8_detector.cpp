// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/utf8_detector.h"

#include <algorithm>
#include <array>

namespace {

// What a byte can be, by the ranges of RFC 3629's table of well-formed sequences.
enum Kind : std::uint8_t {
    Ascii,
    Continuation80, // 80-8F
    Continuation90, // 90-9F
    ContinuationA0, // A0-BF
    NoLead,         // C0, C1, F5-FF: never in UTF-8
    Lead2,          // C2-DF
    LeadE0,         // its second byte A0-BF (no overlong form)
    Lead3,          // E1-EC, EE, EF
    LeadED,         // its second byte 80-9F (no surrogate)
    LeadF0,         // its second byte 90-BF (no overlong form)
    Lead4,          // F1-F3
    LeadF4,         // its second byte 80-8F (nothing beyond U+10FFFF)
    kKinds
};

constexpr Kind kindOf(int byte) {
    if (byte < 0x80)
        return Ascii;
    if (byte < 0x90)
        return Continuation80;
    if (byte < 0xA0)
        return Continuation90;
    if (byte < 0xC0)
        return ContinuationA0;
    if (byte < 0xC2 || byte > 0xF4)
        return NoLead;
    if (byte < 0xE0)
        return Lead2;
    if (byte == 0xE0)
        return LeadE0;
    if (byte == 0xED)
        return LeadED;
    if (byte < 0xF0)
        return Lead3;
    if (byte == 0xF0)
        return LeadF0;
    return byte == 0xF4 ? LeadF4 : Lead4;
}

constexpr auto kKindOf = [] {
    std::array<Kind, 256> kinds{};
    for (int byte = 0; byte < 256; ++byte)
        kinds[size_t(byte)] = kindOf(byte);
    return kinds;
}();

// A character under way: the bytes it has, the bytes it still needs, and the range of its
// next byte.
struct State {
    std::uint8_t taken;
    std::uint8_t needed;
    std::uint8_t low;
    std::uint8_t high;
};

constexpr std::array<State, 11> kStates{{
    {0, 0, 0x80, 0xBF}, // between characters
    {1, 1, 0x80, 0xBF}, // after a two-byte lead
    {1, 2, 0xA0, 0xBF}, // after E0
    {1, 2, 0x80, 0xBF}, // after another three-byte lead
    {1, 2, 0x80, 0x9F}, // after ED
    {2, 1, 0x80, 0xBF}, // a three-byte character's last byte to come
    {1, 3, 0x90, 0xBF}, // after F0
    {1, 3, 0x80, 0xBF}, // after another four-byte lead
    {1, 3, 0x80, 0x8F}, // after F4
    {2, 2, 0x80, 0xBF}, // a four-byte character's third byte to come
    {3, 1, 0x80, 0xBF}, // its last byte to come
}};

// What a byte of a kind does in a state: the next state, and the bytes it counts as valid
// (a character completed) or invalid (a stray byte, a character that broke off).
struct Step {
    std::uint8_t next = 0;
    std::uint8_t valid = 0;
    std::uint8_t invalid = 0;
};

constexpr std::uint8_t leadState(Kind kind) {
    switch (kind) {
    case Lead2:
        return 1;
    case LeadE0:
        return 2;
    case Lead3:
        return 3;
    case LeadED:
        return 4;
    case LeadF0:
        return 6;
    case Lead4:
        return 7;
    case LeadF4:
        return 8;
    default:
        return 0;
    }
}

constexpr std::uint8_t afterContinuation(std::uint8_t state) {
    switch (state) {
    case 2:
    case 3:
    case 4:
        return 5;
    case 6:
    case 7:
    case 8:
        return 9;
    case 9:
        return 10;
    default:
        return 0;
    }
}

// The lowest byte of each continuation kind.
constexpr std::uint8_t lowestOf(Kind kind) {
    return kind == Continuation80 ? 0x80 : kind == Continuation90 ? 0x90 : 0xA0;
}

constexpr Step stepFrom(std::uint8_t stateIndex, Kind kind) {
    const State state = kStates[stateIndex];
    const bool continuation =
        kind == Continuation80 || kind == Continuation90 || kind == ContinuationA0;
    if (stateIndex != 0 && continuation && lowestOf(kind) >= state.low &&
        lowestOf(kind) <= state.high) {
        if (state.needed == 1)
            return {0, std::uint8_t(state.taken + 1), 0};
        return {afterContinuation(stateIndex), 0, 0};
    }
    // Between characters, or the character broke off: its bytes so far are invalid and this
    // byte is read afresh.
    const std::uint8_t lost = state.taken;
    if (kind == Ascii)
        return {0, 0, lost};
    if (continuation || kind == NoLead)
        return {0, 0, std::uint8_t(lost + 1)};
    return {leadState(kind), 0, lost};
}

constexpr auto kSteps = [] {
    std::array<std::array<Step, kKinds>, kStates.size()> steps{};
    for (std::uint8_t state = 0; state < kStates.size(); ++state)
        for (int kind = 0; kind < kKinds; ++kind)
            steps[state][size_t(kind)] = stepFrom(state, Kind(kind));
    return steps;
}();

} // namespace

void Utf8Detector::take(QByteArrayView bytes) {
    if (m_found)
        return;
    const char* next = bytes.data();
    const char* const end = next + bytes.size();
    std::uint8_t state = m_state;
    int valid = m_validBytes;
    int invalid = m_invalidBytes;
    int characters = m_characters;
    while (next < end) {
        if (state == 0) {
            next = std::find_if(next, end, [](char byte) { return std::uint8_t(byte) >= 0x80; });
            if (next == end)
                break;
        }
        const Step step = kSteps[state][kKindOf[std::uint8_t(*next++)]];
        state = step.next;
        valid += step.valid;
        invalid += step.invalid;
        characters += step.valid != 0;
    }
    m_state = state;
    m_found = characters >= kLeastCharacters && valid >= kValidPerInvalid * invalid;
    while (valid + invalid > kRecentBytes) {
        valid /= 2;
        invalid /= 2;
        characters /= 2;
    }
    m_validBytes = valid;
    m_invalidBytes = invalid;
    m_characters = characters;
}
