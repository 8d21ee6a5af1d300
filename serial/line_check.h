// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/line_settings.h"

#include <QString>

struct termios;

// Which of the wanted settings a device did not keep, as read back from it after they were
// applied ("7 data bits", "even parity", "2 stop bits"); empty when it kept them all. A driver
// silently keeps what its hardware can do (a pseudo-terminal always keeps 8 data bits and no
// parity). The baud rate is left out: drivers round it to what the clock allows.
[[nodiscard]] QString unkeptLineSetting(const termios& line, const LineSettings& wanted);

// Whether the open descriptor is the device end of a pseudo-terminal.
[[nodiscard]] bool isPseudoTerminal(int fd);
