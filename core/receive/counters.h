// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

// A counter's caption: the prefix followed at once by the count in decimal digits.
QString counterLabel(const char* prefix, qint64 count);

// The receive counter after one more communications event: it wraps from 9999999 to 0.
uint32_t nextRxCount(uint32_t count);
