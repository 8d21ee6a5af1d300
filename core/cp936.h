// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Conversion between the program's byte texts (code page 936) and Unicode for display.
QByteArray toCp936(const QString& text);
QString fromCp936(const QByteArray& bytes);

// The character of one double-byte pair, for drawing received bytes one unit at a time;
// 0 when the two bytes are no character of the code page.
char16_t cp936PairToUnicode(uint8_t lead, uint8_t trail);
