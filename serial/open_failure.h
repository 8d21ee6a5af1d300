// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/serial_port.h"

#include <QString>
#include <optional>
#include <sys/types.h>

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
// devices that are present; for a forbidden one, how to be allowed (see permissionAdvice); for
// a busy one, the program that holds it where the system tells.
[[nodiscard]] QString openFailureAdvice(SerialErrorCode code, const QString& path);

// Who owns a device and who may read and write it.
struct DevicePermissions {
    QString ownerName;
    gid_t group = 0;
    QString groupName;
    mode_t mode = 0; // the permission bits, 0660 and the like
};

// What lets a user open a device the permissions keep from them.
enum class PermissionRemedy {
    // The group may read and write it: join the group.
    JoinGroup,
    // Only the owner may (or root's group, which no one should join for it): a udev rule that
    // gives the device to the group dialout.
    UdevRule,
    // Everyone may, by the mode bits; something else refuses (an access list, a security
    // module): nothing to advise from the bits.
    Unknown,
};

[[nodiscard]] PermissionRemedy permissionRemedy(const DevicePermissions& permissions);

// The owner, group and mode of the device at path; nullopt when it cannot be looked at.
[[nodiscard]] std::optional<DevicePermissions> devicePermissions(const QString& path);

// The advice for a device at path that the user may not open, from its permissions.
[[nodiscard]] QString permissionAdvice(const QString& path, const DevicePermissions& permissions);

// The program that holds the device open: "minicom (process 1234)" from the device's lock
// file or from the open descriptors this user may see; empty when the system does not tell.
[[nodiscard]] QString deviceHolder(const QString& path);
