// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/ansi_parser.h"

#include <QColor>
#include <QPalette>
#include <QTextCharFormat>
#include <optional>

// How the receive area draws text in the style that escape sequences set: the 256-colour
// palette as terminals commonly draw it, and a rule that keeps coloured text readable on its
// background. Pure functions of the style and the area's palette.

// Text must stand out this far from its background (WCAG's ratio for large text): yellow and
// white on the area's white would all but vanish.
inline constexpr double kReadableContrast = 3.0;

// A colour of the 256-colour palette: the 16 standard and bright ones, the 6x6x6 cube, the
// greys.
[[nodiscard]] QColor paletteColour(int index);
// The colour a style's foreground or background names; none for the default.
[[nodiscard]] std::optional<QColor> styleColour(std::uint32_t colour);
// The contrast ratio of two colours by their relative luminance, from 1 to 21.
[[nodiscard]] double contrastRatio(const QColor& first, const QColor& second);
// The colour darkened on a light background, or lightened on a dark one, until it has at
// least kReadableContrast against the background.
[[nodiscard]] QColor readableColour(QColor colour, const QColor& background);
// The character format that draws text in a style on the area's palette; the default style
// gives the empty format.
[[nodiscard]] QTextCharFormat styleFormat(const TextStyle& style, const QPalette& palette);
// The character format a highlight rule lays over the text: its colours where it sets them and
// bold, the rest left as the text had it.
[[nodiscard]] QTextCharFormat highlightFormat(const TextStyle& style, const QPalette& palette);
