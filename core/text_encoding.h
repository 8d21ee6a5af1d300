// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/choice_names.h"

#include <QByteArray>
#include <QString>

// The encodings the text view reads received bytes in and the send area writes its text in.
// GB (code page 936) is the default; the others are the user's choice.
enum class TextEncoding { Gb, Utf8, Latin1 };

inline constexpr ChoiceNames<TextEncoding, 3> kTextEncodingNames{{{
    {TextEncoding::Gb, QLatin1StringView("GB")},
    {TextEncoding::Utf8, QLatin1StringView("UTF-8")},
    {TextEncoding::Latin1, QLatin1StringView("Latin-1")},
}}};

[[nodiscard]] QByteArray encodeText(TextEncoding encoding, const QString& text);
[[nodiscard]] QString decodeText(TextEncoding encoding, const QByteArray& bytes);
