// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/line_check.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>

namespace {

// Gives the value of the CSIZE field for unkeptLineSetting() to compare with; sizes other than 5,
// 6 and 7 count as 8.
tcflag_t sizeFlag(int dataBits) {
    switch (dataBits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

// PARENB, PARODD and CMSPAR as the parity needs them.
tcflag_t parityFlags(Parity parity) {
    switch (parity) {
    case Parity::Even:
        return PARENB;
    case Parity::Odd:
        return PARENB | PARODD;
    case Parity::Space:
        // CMSPAR makes the parity bit constant: 1 with PARODD, which is mark, and 0 without it,
        // which is space.
        return PARENB | CMSPAR;
    case Parity::Mark:
        return PARENB | CMSPAR | PARODD;
    default:
        return 0;
    }
}

QString parityName(Parity parity) {
    switch (parity) {
    case Parity::Even:
        return QStringLiteral("even parity");
    case Parity::Odd:
        return QStringLiteral("odd parity");
    case Parity::Space:
        return QStringLiteral("space parity");
    case Parity::Mark:
        return QStringLiteral("mark parity");
    default:
        return QStringLiteral("no parity");
    }
}

} // namespace

// Reports only the first difference, in the order data bits, parity, stop bits. If 7 bits with
// even parity were wanted and the line has 8 without parity, the result is "7 data bits".
QString unkeptLineSetting(const termios& line, const LineSettings& wanted) {
    if ((line.c_cflag & CSIZE) != sizeFlag(wanted.dataBits))
        return QStringLiteral("%1 data bits").arg(wanted.dataBits);
    const tcflag_t parity = parityFlags(wanted.parity);
    // Without parity, PARODD and CMSPAR mean nothing.
    const tcflag_t parityMask = parity != 0 ? PARENB | PARODD | CMSPAR : PARENB;
    // The wide mask also catches extra flags: a line with PARENB and PARODD does not pass for even
    // parity, although PARENB is set.
    if ((line.c_cflag & parityMask) != parity)
        return parityName(wanted.parity);
    const bool twoStopBits = wanted.stopBits == 2;
    // Any wanted value other than 2 is treated as one stop bit.
    if (((line.c_cflag & CSTOPB) != 0) != twoStopBits)
        return twoStopBits ? QStringLiteral("2 stop bits") : QStringLiteral("1 stop bit");
    return QString();
}

bool isPseudoTerminal(int fd) {
    // Unix98 pseudo-terminal device ends have majors 136 to 143.
    struct stat status {};
    // The device number read below has a meaning only for a device file, so failures and other
    // file types end here.
    if (::fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode))
        return false;
    const unsigned int deviceMajor = major(status.st_rdev);
    return deviceMajor >= 136 && deviceMajor <= 143;
}
