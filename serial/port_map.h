// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/profile/profile_port.h"

#include <QList>
#include <QString>
#include <QStringList>

// The COM ports the program offers.
inline constexpr int kFirstComPort = 1;
inline constexpr int kLastComPort = 16;

// A serial device as the port numbering sees it.
struct SerialDevice {
    QString name;           // "ttyUSB0"
    QString systemLocation; // "/dev/ttyUSB0"
    bool usb = false;       // the device reports a USB vendor id

    friend bool operator==(const SerialDevice&, const SerialDevice&) = default;
};

// The devices in the order COM ports take them: USB and ACM adapters first (ttyUSB*, ttyACM*
// or a USB vendor id), then the rest; each group by name, numbers compared by value.
[[nodiscard]] QList<SerialDevice> orderedSerialDevices(QList<SerialDevice> devices);

// The serial devices present now, in that order.
[[nodiscard]] QList<SerialDevice> presentSerialDevices();
// The same, each with its USB serial number, for finding a profile's board again.
[[nodiscard]] QList<PortCandidate> presentPortCandidates();

// The device of COM<port>: the value of VELMORA_COM<port> when it is set and not empty,
// otherwise the port-th of the present devices; empty when there is none.
[[nodiscard]] QString devicePathForPort(int port, const QList<SerialDevice>& present);
[[nodiscard]] QString devicePathForPort(int port);

// The devices of COM1 to COM16 in order (empty where none), for the port list's tooltips.
[[nodiscard]] QStringList comPortDevicePaths();

// The first COM port that stands for no device (of the paths of COM1 to COM16 in order), or
// 0 when every one stands for one.
[[nodiscard]] int firstFreeComPort(const QStringList& paths);

// Makes COM<port> stand for the device at path, or the address, for the rest of this run (as
// VELMORA_COM<port> does).
void setComPortDevice(int port, const QString& path);

// The COM port that stands for the device at path: the port whose device it already is, or
// else COM1, made to stand for it for the rest of this run (as VELMORA_COM1 does).
[[nodiscard]] int assignComPort(const QString& path);
