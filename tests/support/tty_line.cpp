// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/tty_line.h"

// The kernel's termios2 lives in <asm/termbits.h>, which clashes with glibc's <termios.h>;
// this file therefore includes nothing that pulls the latter in.
#include <asm/termbits.h>
#include <sys/ioctl.h>

std::optional<TtyLine> readTtyLine(int fd) {
    termios2 line{};
    if (::ioctl(fd, TCGETS2, &line) != 0)
        return std::nullopt;
    return TtyLine{line.c_ispeed, line.c_ospeed, (line.c_cflag & CSTOPB) != 0,
                   (line.c_cflag & CRTSCTS) != 0,
                   (line.c_iflag & (IXON | IXOFF)) == (IXON | IXOFF)};
}
