#include "serial/line_check.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>

namespace {

tcflag_t sizeFlag(QSerialPort::DataBits bits) {
    switch (bits) {
    case QSerialPort::Data5:
        return CS5;
    case QSerialPort::Data6:
        return CS6;
    case QSerialPort::Data7:
        return CS7;
    default:
        return CS8;
    }
}

// PARENB, PARODD and CMSPAR as the parity needs them.
tcflag_t parityFlags(QSerialPort::Parity parity) {
    switch (parity) {
    case QSerialPort::EvenParity:
        return PARENB;
    case QSerialPort::OddParity:
        return PARENB | PARODD;
    case QSerialPort::SpaceParity:
        return PARENB | CMSPAR;
    case QSerialPort::MarkParity:
        return PARENB | CMSPAR | PARODD;
    default:
        return 0;
    }
}

QString parityName(QSerialPort::Parity parity) {
    switch (parity) {
    case QSerialPort::EvenParity:
        return QStringLiteral("even parity");
    case QSerialPort::OddParity:
        return QStringLiteral("odd parity");
    case QSerialPort::SpaceParity:
        return QStringLiteral("space parity");
    case QSerialPort::MarkParity:
        return QStringLiteral("mark parity");
    default:
        return QStringLiteral("no parity");
    }
}

} // namespace

QString unkeptLineSetting(const termios& line, const LineSettings& wanted) {
    if ((line.c_cflag & CSIZE) != sizeFlag(wanted.dataBits))
        return QStringLiteral("%1 data bits").arg(static_cast<int>(wanted.dataBits));
    const tcflag_t parity = parityFlags(wanted.parity);
    // Without parity, PARODD and CMSPAR mean nothing.
    const tcflag_t parityMask = parity != 0 ? PARENB | PARODD | CMSPAR : PARENB;
    if ((line.c_cflag & parityMask) != parity)
        return parityName(wanted.parity);
    const bool twoStopBits = wanted.stopBits == QSerialPort::TwoStop;
    if (((line.c_cflag & CSTOPB) != 0) != twoStopBits)
        return twoStopBits ? QStringLiteral("2 stop bits") : QStringLiteral("1 stop bit");
    return QString();
}

bool isPseudoTerminal(int fd) {
    // Unix98 pseudo-terminal device ends have majors 136 to 143.
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode))
        return false;
    const unsigned int deviceMajor = major(status.st_rdev);
    return deviceMajor >= 136 && deviceMajor <= 143;
}
