// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/profile/profile.h"

#include <QList>
#include <QString>

// A serial device present now, as far as finding a profile's board needs it.
struct PortCandidate {
    QString systemLocation; // "/dev/ttyUSB1"
    QString serialNumber;   // the USB adapter's serial number; empty when it reports none
};

// The device to open for the profile's port: the present device with the adapter's serial
// number (wherever it was plugged in), else the by-id name while it exists, else the device
// path as saved. Empty when the profile names no port at all.
[[nodiscard]] QString resolveProfilePort(const ProfilePort& port,
                                         const QList<PortCandidate>& present);

// The port of a profile saved while the device at path is in use: the path, and from the
// present devices its serial number and, from the folder of by-id names (normally
// /dev/serial/by-id), the name that leads to it.
[[nodiscard]] ProfilePort describeProfilePort(const QString& path,
                                              const QList<PortCandidate>& present,
                                              const QString& byIdFolder);
