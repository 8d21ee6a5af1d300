#pragma once

#include <QByteArrayView>
#include <QString>

// A short reading of a Modbus RTU frame (address, function, data, then its CRC-16/MODBUS) in
// the program's language: the address, the function or the exception with its code, and for
// the common functions the start address, the count and the values. A request and its
// response are told apart by their lengths. A frame too short to hold an address, a function
// and a CRC has no reading (an empty text).
[[nodiscard]] QString modbusReading(QByteArrayView frame);
