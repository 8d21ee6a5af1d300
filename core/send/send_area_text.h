// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_encoding.h"

#include <QByteArray>
#include <QString>

// The send area's text as the program sends it: bytes in the chosen encoding (GB, code page
// 936, unless the user chose another) with CR LF between lines, whatever line breaks the
// widget's text uses.
[[nodiscard]] QByteArray sendAreaBytes(const QString& shownText,
                                       TextEncoding encoding = TextEncoding::Gb);

// How bytes loaded into the send area are shown: their reading in the chosen encoding with one
// line break for each CR LF.
[[nodiscard]] QString shownSendAreaText(const QByteArray& bytes,
                                        TextEncoding encoding = TextEncoding::Gb);
