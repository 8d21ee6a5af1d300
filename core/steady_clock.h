// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <functional>

// A steady clock in milliseconds: it never goes back, whatever the wall clock does. Periods,
// paces and deadlines are measured on it; tests pass a clock of their own.
using SteadyClock = std::function<qint64()>;

// A steady clock that counts from the moment it is made.
[[nodiscard]] SteadyClock steadyClock();
