// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The rows that a note beside a line of the receive area is drawn in: wrapped between words
// (or anywhere in a word too long for a row) to width pixels in the font, each row after the
// first indent pixels narrower, as it starts under the text after the note's mark. At most
// maxRows: when the note needs more, the last row ends with "…" where the note is cut.
[[nodiscard]] QStringList noteRows(const QString& note, const QFont& font, int width, int indent,
                                   int maxRows);
