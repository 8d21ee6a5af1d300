// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/serial_port.h"

#include <QString>

// A failure of the port as the window says it, in the window's language: the device, then what
// went wrong ("COM1 (/dev/ttyUSB0): 设备已断开"). The system's own words, which no translation
// covers, are kept only where the kind alone says too little (a refusal, a failure of any
// other kind).
[[nodiscard]] QString serialFailureText(const SerialError& error);
