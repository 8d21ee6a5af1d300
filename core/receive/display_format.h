// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the receive area shows received bytes: as text in code page 936, or every byte as an
// item of its own, hexadecimal ("0C  ") or decimal ("012  ").
enum class DisplayFormat { Text, Hex, Decimal };
