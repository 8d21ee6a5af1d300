// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/choice_names.h"

// How the receive area shows received bytes: as text in code page 936, every byte as an item
// of its own, hexadecimal ("0C  ") or decimal ("012  "), or as a dump of rows with offsets,
// hexadecimal bytes and an ASCII column.
enum class DisplayFormat { Text, Hex, Decimal, HexDump };

inline constexpr ChoiceNames<DisplayFormat, 4> kDisplayFormatNames{{{
    {DisplayFormat::Text, QLatin1StringView("text")},
    {DisplayFormat::Hex, QLatin1StringView("hex")},
    {DisplayFormat::Decimal, QLatin1StringView("dec")},
    {DisplayFormat::HexDump, QLatin1StringView("hexdump")},
}}};
