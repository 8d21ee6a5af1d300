// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The difference to - from as text, to the precision of the two values: rounded at the place
// of the last digit of the finer of them as the shortest text that reads back as each, so
// that 0.72 - 1.2 reads "-0.48", not the double's "-0.48000000000000004". Shown in the same
// form as the values are.
[[nodiscard]] QString plotDifferenceText(double from, double to);
