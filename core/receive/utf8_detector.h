// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <cstdint>

// Tells from received bytes whether a device sends its text as UTF-8: once at least a few
// characters of two or more bytes were valid UTF-8 and they make most of the recent bytes
// above 127 (GB text and binary noise, read as UTF-8, are mostly invalid). Fed the bytes in
// order, in chunks of any size: a character split between two chunks counts once. A byte
// costs one look-up in a small table, a run of ASCII less, and nothing is looked at once the
// answer is yes.
class Utf8Detector {
  public:
    // Valid characters of two or more bytes needed before the answer can be yes.
    static constexpr int kLeastCharacters = 4;
    // The share of the recent bytes above 127 that valid characters must hold, as the ratio
    // of valid to invalid bytes.
    static constexpr int kValidPerInvalid = 4;
    // Bytes above 127 that count as recent: at the end of a chunk, older ones weigh half as
    // much, then a quarter...
    static constexpr int kRecentBytes = 256;

    void take(QByteArrayView bytes);
    // Whether the bytes taken were found to be UTF-8; stays so until reset().
    [[nodiscard]] bool foundUtf8() const { return m_found; }
    // Forgets every byte taken.
    void reset() { *this = Utf8Detector(); }

  private:
    bool m_found = false;
    std::uint8_t m_state = 0; // where the character under way stands; 0 between characters
    int m_validBytes = 0;
    int m_invalidBytes = 0;
    int m_characters = 0;
};
