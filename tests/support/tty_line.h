// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// A tty's line as the driver holds it, read with TCGETS2 (which also gives custom rates).
struct TtyLine {
    unsigned inputSpeed = 0;
    unsigned outputSpeed = 0;
    bool twoStopBits = false;
    bool rtsCts = false;  // CRTSCTS
    bool xonXoff = false; // IXON and IXOFF
};

// Reads the line of the tty behind fd; on a pty master, that of its slave. Nothing on failure.
[[nodiscard]] std::optional<TtyLine> readTtyLine(int fd);
