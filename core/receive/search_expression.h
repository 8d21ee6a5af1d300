// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegularExpression>
#include <QString>

// What the receive area's search looks for: the typed text as it is, except that a run of
// spaces matches any run of spaces, so "0D 0A" finds the items "0D  0A  " of the hexadecimal
// display. Empty text matches nothing.
[[nodiscard]] QRegularExpression searchExpression(const QString& typed, bool matchCase);
