// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_difference.h"

#include "core/plot/plot_csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Room for any double in scientific form with up to 17 digits after the point.
using Text = std::array<char, 40>;

struct Scientific {
    int fractionDigits = 0; // digits after the point
    int exponent = 0;
};

Scientific readScientific(std::string_view text) {
    const auto e = text.find('e');
    const auto point = text.find('.');
    Scientific parts;
    if (point != std::string_view::npos)
        parts.fractionDigits = int(e - point - 1);
    const std::string_view exponent = text.substr(e + (text[e + 1] == '+' ? 2 : 1));
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), parts.exponent);
    return parts;
}

// The decimal place of a value's last digit in its shortest text: 2 for 0.72, 0 for 7, -2 for
// 1200 (1.2e+03).
int lastDigitPlace(double value) {
    Text text;
    const auto end = std::to_chars(text.begin(), text.end(), value, std::chars_format::scientific);
    const Scientific parts = readScientific({text.data(), size_t(end.ptr - text.data())});
    return parts.fractionDigits - parts.exponent;
}

} // namespace

QString plotDifferenceText(double from, double to) {
    const double difference = to - from;
    if (difference == 0 || !std::isfinite(difference))
        return QString::fromLatin1(csvNumber(difference == 0 ? 0.0 : difference));
    const int place = std::max(lastDigitPlace(from), lastDigitPlace(to));
    Text text;
    auto end = std::to_chars(text.begin(), text.end(), difference, std::chars_format::scientific);
    const int exponent = readScientific({text.data(), size_t(end.ptr - text.data())}).exponent;
    // Two values' shortest texts differ by a whole number of units of the finer place, so the
    // difference keeps the digits down to that place and no more (one at least).
    const int digits = std::clamp(exponent + place, 0, 17);
    end =
        std::to_chars(text.begin(), text.end(), difference, std::chars_format::scientific, digits);
    double rounded = difference;
    std::from_chars(text.data(), end.ptr, rounded);
    return QString::fromLatin1(csvNumber(rounded));
}
