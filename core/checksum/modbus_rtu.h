// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

// A short reading of a Modbus RTU frame (address, function, data, then its CRC-16/MODBUS) in
// the program's language: the address, the function or the exception with its code, and for
// the common functions the start address, the count and the values. A request and its
// response are told apart by their lengths. A frame too short to hold an address, a function
// and a CRC has no reading (an empty text).
[[nodiscard]] QString modbusReading(QByteArrayView frame);

struct LineSettings;

// The silence that ends a Modbus RTU frame, in whole milliseconds (rounded up, as received
// bytes are timed to the millisecond): 3.5 character times at the line's settings, or 1.75 ms
// above 19,200 baud.
[[nodiscard]] int modbusSilenceMs(const LineSettings& settings);
