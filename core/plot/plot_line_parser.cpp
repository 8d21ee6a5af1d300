// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_line_parser.h"

#include "core/send/hex_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace {

// Control characters count as spaces, so binary noise splits fields instead of joining them.
bool isSpace(QChar c) {
    return c.unicode() <= u' ';
}
bool isHardSeparator(QChar c) {
    return c == u',' || c == u';';
}
bool isSeparator(QChar c) {
    return isSpace(c) || isHardSeparator(c);
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool isNameStart(QChar c) {
    return c == u'_' || c.isLetter();
}
bool isPairMark(QChar c) {
    return c == u':' || c == u'=';
}

// Decimals of up to this many digits are read without a conversion of text.
constexpr qsizetype kExactDigits = 15;
constexpr std::array<double, kExactDigits + 1> kExactPowers{
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

struct Number {
    double value = 0;
    qsizetype end = 0; // just past the number's last character
};

qsizetype skipSpaces(QStringView line, qsizetype i) {
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    return i;
}

// Up to 16 hexadecimal digits from digits on (after the sign and 0x).
std::optional<Number> readHex(QStringView line, qsizetype digits, bool negative) {
    quint64 value = 0;
    qsizetype i = digits;
    for (; i < line.size() && hexDigitValue(line[i]) >= 0; ++i) {
        if (i - digits == 16)
            return std::nullopt;
        value = value << 4 | quint64(hexDigitValue(line[i]));
    }
    const double magnitude = double(value);
    return Number{negative ? -magnitude : magnitude, i};
}

// A number starting at start: a sign, then 0x hexadecimal or a decimal with an optional
// fraction and exponent. Decimals are converted by std::from_chars, which rounds correctly, so
// the value is the double nearest to the text received.
std::optional<Number> readNumber(QStringView line, qsizetype start) {
    qsizetype i = start;
    bool negative = false;
    if (i < line.size() && (line[i] == u'+' || line[i] == u'-')) {
        negative = line[i] == u'-';
        ++i;
    }
    if (i + 2 < line.size() && line[i] == u'0' && (line[i + 1] == u'x' || line[i + 1] == u'X') &&
        hexDigitValue(line[i + 2]) >= 0)
        return readHex(line, i + 2, negative);

    // The digits are gathered into an integer on the way, for the exact quotient below.
    const qsizetype mantissa = i;
    qsizetype digits = 0;
    quint64 gathered = 0;
    auto gather = [&] {
        if (++digits <= kExactDigits)
            gathered = gathered * 10 + quint64(line[i].unicode() - u'0');
        ++i;
    };
    while (i < line.size() && isDigit(line[i]))
        gather();
    qsizetype decimals = 0;
    if (i < line.size() && line[i] == u'.') {
        ++i;
        const qsizetype fraction = i;
        while (i < line.size() && isDigit(line[i]))
            gather();
        decimals = i - fraction;
    }
    if (digits == 0)
        return std::nullopt;
    bool exponent = false;
    if (i < line.size() && (line[i] == u'e' || line[i] == u'E')) {
        qsizetype e = i + 1;
        if (e < line.size() && (line[e] == u'+' || line[e] == u'-'))
            ++e;
        if (e < line.size() && isDigit(line[e])) {
            while (e < line.size() && isDigit(line[e]))
                ++e;
            i = e;
            exponent = true;
        }
    }
    if (i - mantissa > kMaxNumberChars)
        return std::nullopt;
    // Up to 15 digits make an integer that a double holds exactly, and so is a power of ten up
    // to 10^15: their one quotient is the double nearest to the decimal, the one
    // std::from_chars gives.
    if (!exponent && digits <= kExactDigits) {
        // Whole numbers, the most common, need no division.
        const double magnitude =
            decimals == 0 ? double(gathered) : double(gathered) / kExactPowers[size_t(decimals)];
        return Number{negative ? -magnitude : magnitude, i};
    }

    std::array<char, kMaxNumberChars + 1> text{};
    qsizetype length = 0;
    if (negative)
        text[length++] = '-';
    for (qsizetype k = mantissa; k < i; ++k)
        text[length++] = char(line[k].unicode());
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + length, value);
    if (error != std::errc() || end != text.data() + length)
        return std::nullopt;
    return Number{value, i};
}

qsizetype skipToSeparator(QStringView line, qsizetype i) {
    while (i < line.size() && !isSeparator(line[i]))
        ++i;
    return i;
}

} // namespace

void parsePlotLine(QStringView line, std::vector<PlotField>& fields, PlotChannels channels) {
    fields.clear();
    // Set once the line gives a pair (from the start with NamesOnly): values by position are
    // taken no more, and the ones taken before go.
    bool named = channels == PlotChannels::NamesOnly;
    int position = 1;
    qsizetype i = 0;
    // Separators before the first field: only commas and semicolons mark empty fields.
    for (; i < line.size() && isSeparator(line[i]); ++i)
        position += isHardSeparator(line[i]) ? 1 : 0;

    while (i < line.size()) {
        const qsizetype start = i;
        // "name:value", "name = value": the mark may stand apart from the name and the value.
        // Only a field starting as a name can be one: a number is not looked through twice.
        qsizetype nameEnd = start;
        qsizetype mark = start;
        if (isNameStart(line[start])) {
            while (nameEnd < line.size() && !isSeparator(line[nameEnd]) &&
                   !isPairMark(line[nameEnd]))
                ++nameEnd;
            mark = skipSpaces(line, nameEnd);
        }
        if (nameEnd > start && mark < line.size() && isPairMark(line[mark])) {
            const qsizetype valueStart = skipSpaces(line, mark + 1);
            if (const auto number = readNumber(line, valueStart)) {
                named = true;
                fields.push_back({line.sliced(start, nameEnd - start), 0, number->value});
                i = number->end;
            } else {
                i = valueStart;
            }
        } else if (!named && position <= kMaxPositions) {
            if (const auto number = readNumber(line, start)) {
                fields.push_back({{}, position, number->value});
                i = number->end;
            }
        }
        i = skipToSeparator(line, std::max(i, start + 1));
        int hard = 0;
        for (; i < line.size() && isSeparator(line[i]); ++i)
            hard += isHardSeparator(line[i]) ? 1 : 0;
        position += std::max(hard, 1);
    }
    if (named)
        std::erase_if(fields, [](const PlotField& field) { return field.name.isEmpty(); });
}
