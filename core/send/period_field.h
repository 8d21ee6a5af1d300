// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// What a text typed into the period field means for Timer2.
enum class PeriodVerdict {
    Accepted,     // digits with a value from 1 to 65535
    NotADigit,    // a character that is not an ASCII digit
    OutOfRange,   // digits with a value of 0 or above 65535
    NotAnInteger, // empty, or digits above 2147483647: the conversion fails
};

struct PeriodCheck {
    PeriodVerdict verdict;
    int32_t period; // milliseconds; meaningful only when Accepted

    friend bool operator==(const PeriodCheck&, const PeriodCheck&) = default;
};

// The text as a signed 32-bit integer: one or more ASCII digits worth at most 2147483647
// (leading zeros allowed); anything else fails.
[[nodiscard]] std::optional<int32_t> toInt32(const QString& text);

// Checks the period field's text: the digit test first, then the conversion, then the range.
[[nodiscard]] PeriodCheck checkPeriodText(const QString& text);

// The message of a failed conversion, with the text between the quote marks.
[[nodiscard]] QString notAnIntegerMessage(const QString& text);
