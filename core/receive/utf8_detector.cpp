// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/utf8_detector.h"

#include <algorithm>

void Utf8Detector::take(QByteArrayView bytes) {
    const char* next = bytes.data();
    const char* const end = next + bytes.size();
    while (next < end && !m_found) {
        if (m_needed == 0) {
            next = std::find_if(next, end, [](char byte) { return std::uint8_t(byte) >= 0x80; });
            if (next == end)
                break;
            startCharacter(std::uint8_t(*next++));
        } else {
            continueCharacter(std::uint8_t(*next++));
        }
    }
}

// The first byte of a character: its length and the range of its second byte (RFC 3629's
// table of well-formed sequences).
void Utf8Detector::startCharacter(std::uint8_t byte) {
    m_low = 0x80;
    m_high = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
        m_needed = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        m_needed = 2;
        if (byte == 0xE0)
            m_low = 0xA0;
        else if (byte == 0xED)
            m_high = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        m_needed = 3;
        if (byte == 0xF0)
            m_low = 0x90;
        else if (byte == 0xF4)
            m_high = 0x8F;
    } else {
        countInvalid(1);
        return;
    }
    m_taken = 1;
}

void Utf8Detector::continueCharacter(std::uint8_t byte) {
    if (byte < m_low || byte > m_high) {
        // The character broke off: its bytes so far are invalid, and this one starts anew.
        countInvalid(m_taken);
        m_needed = 0;
        if (byte >= 0x80)
            startCharacter(byte);
        return;
    }
    m_low = 0x80;
    m_high = 0xBF;
    ++m_taken;
    if (--m_needed == 0)
        countValid(m_taken);
}

void Utf8Detector::countValid(int bytes) {
    m_validBytes += bytes;
    ++m_characters;
    m_found = m_characters >= kLeastCharacters && m_validBytes >= kValidPerInvalid * m_invalidBytes;
    forgetOld();
}

void Utf8Detector::countInvalid(int bytes) {
    m_invalidBytes += bytes;
    forgetOld();
}

void Utf8Detector::forgetOld() {
    if (m_validBytes + m_invalidBytes > kRecentBytes) {
        m_validBytes /= 2;
        m_invalidBytes /= 2;
        m_characters /= 2;
    }
}
