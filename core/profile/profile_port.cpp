// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profile/profile_port.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The file a path leads to, symlinks followed; the path itself when it leads nowhere.
QString canonical(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
}
} // namespace

QString resolveProfilePort(const ProfilePort& port, const QList<PortCandidate>& present) {
    if (!port.serialNumber.isEmpty()) {
        // The first port with this serial number wins, whatever its path is now.
        for (const PortCandidate& candidate : present)
            if (candidate.serialNumber == port.serialNumber)
                return candidate.systemLocation;
    }
    // exists() follows the link, so one left dangling counts as missing.
    if (!port.byIdPath.isEmpty() && QFileInfo::exists(port.byIdPath))
        return port.byIdPath;
    // Returned unchecked: the caller may get a path where nothing is plugged in.
    return port.devicePath;
}

ProfilePort describeProfilePort(const QString& path, const QList<PortCandidate>& present,
                                const QString& byIdFolder) {
    ProfilePort port{path, {}, {}};
    // Both sides are compared as real files, so a by-id link given as path still finds its
    // /dev/ttyUSB0.
    const QString device = canonical(path);
    for (const PortCandidate& candidate : present)
        if (canonical(candidate.systemLocation) == device)
            port.serialNumber = candidate.serialNumber;
    const QDir folder(byIdFolder);
    // System lets in links to device files, which Files alone leaves out. Sorting by name makes
    // the choice repeatable when several links lead to one device.
    for (const QFileInfo& link : folder.entryInfoList(QDir::System | QDir::Files, QDir::Name))
        if (link.isSymLink() && link.canonicalFilePath() == device) {
            port.byIdPath = link.absoluteFilePath();
            break;
        }
    return port;
}
