// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/colour_name.h"

#include "core/receive/ansi_parser.h"

#include <algorithm>

// Turns a style's packed colour into its stored name and back, with the kind bits telling an RGB
// colour from the rest.
QString colourName(std::uint32_t colour) {
    if ((colour & TextStyle::kKindMask) != TextStyle::kRgbColour)
        return {};
    return u'#' + QStringLiteral("%1").arg(colour & ~TextStyle::kKindMask, 6, 16, QLatin1Char('0'));
}

std::optional<std::uint32_t> colourOfName(const QString& name) {
    if (name.isEmpty())
        return TextStyle::kDefaultColour;
    const QStringView digits = QStringView(name).mid(1);
    const auto isHexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    // These checks leave toUInt nothing it could fail on; "#00FF00" passes too, though colourName
    // writes lower-case digits.
    if (name.size() != 7 || !name.startsWith(u'#') ||
        !std::all_of(digits.begin(), digits.end(), isHexDigit))
        return std::nullopt;
    return TextStyle::kRgbColour | digits.toUInt(nullptr, 16);
}
