// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/style_format.h"

#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The 16 standard and bright colours as terminals commonly draw them.
constexpr std::array<QRgb, 16> kStandardColours = {
    0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
    0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
// Both format functions below draw bold with this pen width, so styled and highlighted text gain
// the same weight.
constexpr double kBoldStroke = 0.7; // pixels

// Undoes the sRGB gamma of each channel before weighting. The weights add up to 1, so black gives
// 0 and white gives 1.
double luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

QColor blend(const QColor& colour, const QColor& background) {
    return QColor((colour.red() + background.red()) / 2, (colour.green() + background.green()) / 2,
                  (colour.blue() + background.blue()) / 2);
}

} // namespace

// The index must be 0 to 255, as the table lookup does not check it; styleColour() masks to 8 bits
// before calling.
QColor paletteColour(int index) {
    if (index < 16)
        return QColor::fromRgb(kStandardColours[size_t(index)]);
    if (index < 232) {
        const auto level = [](int step) { return step == 0 ? 0 : 55 + step * 40; };
        // Red is the most significant base-6 digit, blue the least: index 208 gives cube 192,
        // digits 5, 2, 0 and the colour 255, 135, 0.
        const int cube = index - 16;
        return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
    }
    // Runs from 8 at index 232 to 238 at index 255.
    const int grey = 8 + (index - 232) * 10;
    return {grey, grey, grey};
}

std::optional<QColor> styleColour(std::uint32_t colour) {
    switch (colour & TextStyle::kKindMask) {
    case TextStyle::kPaletteColour:
        return paletteColour(int(colour & 0xFF));
    case TextStyle::kRgbColour:
        return QColor::fromRgb(QRgb(colour & 0xFFFFFF));
    default:
        return std::nullopt;
    }
}

// The order of the arguments does not matter. The 0.05 keeps the divisor above zero: white against
// black gives 1.05 / 0.05 = 21.
double contrastRatio(const QColor& first, const QColor& second) {
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableColour(QColor colour, const QColor& background) {
    const bool lightBackground = luminance(background) > 0.5;
    // A colour that already contrasts enough comes back unchanged, and 20 steps bound the loop.
    // Yellow on white starts near 1.07 and passes 3 after four steps.
    for (int step = 0; step < 20 && contrastRatio(colour, background) < kReadableContrast; ++step) {
        colour = lightBackground ? colour.darker(115) : colour.lighter(125);
        // Black does not lighten: start again from a dark grey.
        if (!lightBackground && colour.value() == 0)
            colour = QColor(64, 64, 64);
    }
    return colour;
}

QTextCharFormat styleFormat(const TextStyle& style, const QPalette& palette) {
    QTextCharFormat format;
    if (style.isDefault())
        return format;
    const QColor base = palette.color(QPalette::Base);
    QColor foreground = styleColour(style.foreground).value_or(palette.color(QPalette::Text));
    std::optional<QColor> background = styleColour(style.background);
    if (style.has(TextStyle::Inverse)) {
        // The base colour stands in for a missing background, so a swap of two defaults still
        // gives base-coloured text on a text-coloured fill.
        const QColor under = background.value_or(base);
        background = foreground;
        foreground = under;
    }
    const QColor behind = background.value_or(base);
    if (background)
        format.setBackground(*background);
    // Contrast is settled before the faint blend, which then halves the distance to the background
    // on purpose; the other way round, the correction could undo the fainter look.
    foreground = readableColour(foreground, behind);
    if (style.has(TextStyle::Faint))
        foreground = blend(foreground, behind);
    format.setForeground(foreground);
    // Bold strokes the glyphs' outlines: a bold face advances further than the plain one and
    // would draw past where the lines wrap.
    if (style.has(TextStyle::Bold))
        format.setTextOutline(QPen(foreground, kBoldStroke));
    format.setFontItalic(style.has(TextStyle::Italic));
    format.setFontUnderline(style.has(TextStyle::Underline));
    return format;
}

// Sets only the properties the rule names, so merging leaves the others alone. Colours are used as
// given, without the contrast correction of styleFormat().
QTextCharFormat highlightFormat(const TextStyle& style, const QPalette& palette) {
    QTextCharFormat format;
    const std::optional<QColor> foreground = styleColour(style.foreground);
    const std::optional<QColor> background = styleColour(style.background);
    if (foreground)
        format.setForeground(*foreground);
    if (background)
        format.setBackground(*background);
    if (style.has(TextStyle::Bold))
        format.setTextOutline(
            QPen(foreground.value_or(palette.color(QPalette::Text)), kBoldStroke));
    return format;
}
