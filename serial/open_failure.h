// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/serial_port.h"

#include <QString>

// Why a device did not open: the kind of failure and the system's reason in a few words
// ("permission denied"). An empty reason: it opened.
struct OpenFailure {
    SerialErrorCode code = SerialErrorCode::Other;
    QString reason;

    [[nodiscard]] bool failed() const { return !reason.isEmpty(); }
};

// The failure that an open(2) of a device ending with errno `error` stands for.
[[nodiscard]] OpenFailure openFailureOf(int error);

// The error for a device that did not open: "COM1 (/dev/ttyUSB0): permission denied", with
// what the user can do about it.
[[nodiscard]] SerialError openError(const QString& label, const QString& path,
                                    const OpenFailure& failure);

// What the user can do when the device at path does not open: for a missing device, the
// devices that are present; for a forbidden one, the group that owns it and the command that
// adds the user to it; for a busy one, the program that holds it where the system tells.
[[nodiscard]] QString openFailureAdvice(SerialErrorCode code, const QString& path);

// The program that holds the device open: "minicom (process 1234)" from the device's lock
// file or from the open descriptors this user may see; empty when the system does not tell.
[[nodiscard]] QString deviceHolder(const QString& path);
