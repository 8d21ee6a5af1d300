// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/open_failure.h"

#include "serial/port_map.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name of a running process and its id, or empty when there is no such process.
QString processLabel(qint64 pid) {
    // A process that ended has no /proc entry, so the file does not open and the result is empty.
    // An id of 0 or less is turned away too: toLongLong() gives 0 for text that is not a number,
    // so a lock file without a readable id names nobody.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (pid <= 0 || !comm.open(QIODevice::ReadOnly))
        return QString();
    const QString name = QString::fromLocal8Bit(comm.readAll()).trimmed();
    return QCoreApplication::translate("OpenFailure", "%1(进程 %2)").arg(name).arg(pid);
}

// The process named in the device's lock file (UUCP style, as serial tools write it: the
// process id first, as text).
QString lockFileHolder(const QString& path) {
    QString device = path;
    // "/dev/ttyUSB0" gives LCK..ttyUSB0 and "/dev/pts/3" gives LCK..pts_3: a slash left after the
    // prefix would otherwise point into a subfolder.
    device.remove(QRegularExpression(QStringLiteral("^/dev/")));
    const QString name = QStringLiteral("LCK..") + device.replace('/', '_');
    for (const QString& folder : {QStringLiteral("/var/lock"), QStringLiteral("/run/lock")}) {
        QFile lock(folder + '/' + name);
        if (!lock.open(QIODevice::ReadOnly))
            continue;
        // The id may be padded with blanks and ends in a newline; both must go before it is read
        // as a number. The limit of 64 keeps a file of another kind from being read at length.
        const QByteArray firstLine = lock.readLine(64).trimmed();
        // A lock whose process no longer runs gives an empty label, and the search goes on in the
        // next folder.
        if (const QString holder = processLabel(firstLine.toLongLong()); !holder.isEmpty())
            return holder;
    }
    return QString();
}

// The first process with a descriptor open on the device, among those this user may look at.
QString descriptorHolder(const QString& path) {
    // The links under /proc/<pid>/fd name the real file, so a path that is itself a symlink has to
    // be resolved before the two can match. A path that does not exist resolves to an empty string
    // and has no holder.
    const QString device = QFileInfo(path).canonicalFilePath();
    if (device.isEmpty())
        return QString();
    QList<qint64> pids;
    for (const QString& process : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        // /proc also holds entries such as "self" and "sys"; only the names that are numbers are
        // processes.
        bool isNumber = false;
        if (const qint64 pid = process.toLongLong(&isNumber); isNumber)
            pids << pid;
    }
    // The oldest first: the program that opened the device rather than a child it started.
    std::sort(pids.begin(), pids.end());
    for (const qint64 pid : pids) {
        // The fd folder of a process this user may not inspect lists as empty, so that process is
        // passed over without an error.
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        // QDir::System is needed here: Qt counts a link to a device node among the system files,
        // and QDir::Files alone would leave it out.
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
            if (QFile::symLinkTarget(fds.filePath(fd)) == device)
                return processLabel(pid);
    }
    return QString();
}

// Goes through the port map rather than the bare device list, so each device appears under the COM
// number the user can choose, as in "COM1 = /dev/ttyUSB0, COM2 = /dev/ttyS0". A mapped path with
// no file behind it is left out.
QString presentDevices() {
    const QStringList paths = comPortDevicePaths();
    QStringList present;
    for (int i = 0; i < paths.size(); ++i)
        if (!paths[i].isEmpty() && QFileInfo::exists(paths[i]))
            present << QStringLiteral("COM%1 = %2").arg(kFirstComPort + i).arg(paths[i]);
    return present.join(QStringLiteral(", "));
}

// The name the kernel gives the device, as a udev rule matches it; a name a rule could not
// hold as it stands gives an example instead.
QString kernelName(const QString& path) {
    // A link such as one under /dev/serial/by-id is followed to the node's own name. For a device
    // that is gone the name is empty, which the pattern does not match, so the example is used.
    const QString name = QFileInfo(QFileInfo(path).canonicalFilePath()).fileName();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.:-]+$"));
    return plain.match(name).hasMatch() ? name : QStringLiteral("ttyUSB0");
}

} // namespace

OpenFailure openFailureOf(int error) {
    switch (error) {
    // The default code is Other even here, so success shows only in the empty reason: ask
    // failed(), not the code.
    case 0:
        return {};
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return {SerialErrorCode::NoDevice, QStringLiteral("no such device")};
    case EACCES:
    case EPERM:
        return {SerialErrorCode::PermissionDenied, QStringLiteral("permission denied")};
    case EBUSY:
        return {SerialErrorCode::Busy, QStringLiteral("in use by another program")};
    default:
        return {SerialErrorCode::Other, QString::fromLocal8Bit(std::strerror(error))};
    }
}

// The advice is worked out now, from the state of the system at this moment, so call this right
// after the failed open, while the holder or the permissions are still those that caused it.
SerialError openError(const QString& label, const QString& path, const OpenFailure& failure) {
    return SerialError(failure.code, label, failure.reason, openFailureAdvice(failure.code, path));
}

QString openFailureAdvice(SerialErrorCode code, const QString& path) {
    switch (code) {
    case SerialErrorCode::NoDevice: {
        const QString present = presentDevices();
        if (present.isEmpty())
            return QCoreApplication::translate(
                "OpenFailure", "本机没有串口设备。请检查连接线和转接器的驱动程序。");
        return QCoreApplication::translate(
                   "OpenFailure", "本机现有的串口设备:%1。请检查连接线,或改选其中一个串口。")
            .arg(present);
    }
    case SerialErrorCode::PermissionDenied: {
        // When the device cannot be looked at there are no bits to reason from, and only the plain
        // refusal is told.
        const std::optional<DevicePermissions> permissions = devicePermissions(path);
        if (!permissions)
            return QCoreApplication::translate("OpenFailure", "当前用户没有打开 %1 的权限。")
                .arg(path);
        return permissionAdvice(path, *permissions);
    }
    case SerialErrorCode::Busy: {
        // Empty also when the holder belongs to another user and left no lock file; the advice
        // then speaks of a program without naming it.
        const QString holder = deviceHolder(path);
        if (holder.isEmpty())
            return QCoreApplication::translate("OpenFailure",
                                               "另一个程序正占用 %1。请先关闭那个程序。")
                .arg(path);
        // Both values go in with one arg() call, so a percent sign in a process name is not taken
        // for a place marker.
        return QCoreApplication::translate("OpenFailure", "%1 正占用 %2。请先关闭那个程序。")
            .arg(holder, path);
    }
    // Nothing useful can be advised for these. They are listed instead of using a default, so a
    // compiler that checks switches can point out a code added later.
    case SerialErrorCode::Other:
    case SerialErrorCode::DeviceGone:
    case SerialErrorCode::NotOpen:
    case SerialErrorCode::Refused:
        break;
    }
    return QString();
}

// Both bits of a pair must be set, since the port is opened for reading and writing. Mode 0666
// gives Unknown, 0660 with group dialout gives JoinGroup, and 0600, 0620 or 0660 with group 0
// gives UdevRule.
PermissionRemedy permissionRemedy(const DevicePermissions& permissions) {
    constexpr mode_t groupReadWrite = S_IRGRP | S_IWGRP;
    constexpr mode_t othersReadWrite = S_IROTH | S_IWOTH;
    if ((permissions.mode & othersReadWrite) == othersReadWrite)
        return PermissionRemedy::Unknown;
    // Joining root's group would give far more than the device: never advised.
    if ((permissions.mode & groupReadWrite) == groupReadWrite && permissions.group != 0)
        return PermissionRemedy::JoinGroup;
    return PermissionRemedy::UdevRule;
}

std::optional<DevicePermissions> devicePermissions(const QString& path) {
    struct stat info {};
    // stat() follows symlinks, so the owner and mode are those of the device and not of a link to
    // it.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    DevicePermissions permissions;
    // The returned entry lies in storage that a later lookup may overwrite, so the name is copied
    // at once. An id without an entry gives null, and the number is shown in place of a name.
    const passwd* owner = ::getpwuid(info.st_uid);
    permissions.ownerName =
        owner ? QString::fromLocal8Bit(owner->pw_name) : QString::number(info.st_uid);
    permissions.group = info.st_gid;
    const group* entry = ::getgrgid(info.st_gid);
    permissions.groupName =
        entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(info.st_gid);
    // Drops the file type bits: a character device with st_mode 020660 leaves 0660.
    permissions.mode = info.st_mode & 07777;
    return permissions;
}

QString permissionAdvice(const QString& path, const DevicePermissions& permissions) {
    switch (permissionRemedy(permissions)) {
    case PermissionRemedy::JoinGroup:
        return QCoreApplication::translate(
                   "OpenFailure",
                   "当前用户没有打开 %1 的权限,该设备属于 %2 组。用下面的命令把自己加入该组:\n"
                   "    sudo usermod -aG %2 $USER\n然后注销并重新登录。")
            .arg(path, permissions.groupName);
    case PermissionRemedy::UdevRule:
        // The order of the steps matters: the rule takes effect when the device is plugged in
        // again, and the new group membership only at the next login.
        return QCoreApplication::translate(
                   "OpenFailure",
                   "%1 的权限只允许其所有者 %2 读写。要让 dialout 组也能读写它,请在 "
                   "/etc/udev/rules.d/ 下建一个规则文件(例如 99-serial.rules),写入这一行:\n"
                   "    SUBSYSTEM==\"tty\", KERNEL==\"%3\", GROUP=\"dialout\", MODE=\"0660\"\n"
                   "然后重新插上设备,再用下面的命令把自己加入 dialout 组:\n"
                   "    sudo usermod -aG dialout $USER\n然后注销并重新登录。")
            .arg(path, permissions.ownerName, kernelName(path));
    case PermissionRemedy::Unknown:
        break;
    }
    return QCoreApplication::translate("OpenFailure", "当前用户没有打开 %1 的权限。").arg(path);
}

QString deviceHolder(const QString& path) {
    // The lock file comes first because it takes two file lookups at most, while the descriptor
    // search walks through the processes in /proc.
    const QString holder = lockFileHolder(path);
    return holder.isEmpty() ? descriptorHolder(path) : holder;
}
