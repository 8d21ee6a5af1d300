// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The encodings the text view reads received bytes in and the send area writes its text in.
// GB (code page 936) is the default; the others are the user's choice.
enum class TextEncoding { Gb, Utf8, Latin1 };

[[nodiscard]] QByteArray encodeText(TextEncoding encoding, const QString& text);
[[nodiscard]] QString decodeText(TextEncoding encoding, const QByteArray& bytes);
