// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/port_map.h"

#include "core/remote_address.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

namespace {

// Only ASCII digits count; QChar::isDigit() would also accept digits of other scripts.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Compares names so that digit runs count by value: ttyS2 comes before ttyS10.
int compareNatural(const QString& a, const QString& b) {
    // Each name has its own position, because runs of equal value can differ in length ("02" and
    // "2").
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // A run of zeros alone becomes empty here and so sorts before any other number, as 0
            // should.
            while (i < a.size() && a[i] == u'0')
                ++i;
            while (j < b.size() && b[j] == u'0')
                ++j;
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            // Without leading zeros, the longer run is the larger number.
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            // With equal lengths the order of the text is the order of the numbers, so no run is
            // converted and a long one cannot overflow.
            if (const int c =
                    QStringView(a).mid(i, endA - i).compare(QStringView(b).mid(j, endB - j));
                c != 0)
                return c;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // One name is the beginning of the other: the shorter goes first, "ttyS" before "ttyS1".
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return a.compare(b); // equal by value ("ttyS02", "ttyS2"): keep a fixed order
}

// Either sign is enough, so an adapter known by its name counts even when no vendor id is
// reported.
bool isAdapter(const SerialDevice& device) {
    return device.usb || device.name.startsWith(u"ttyUSB") || device.name.startsWith(u"ttyACM");
}

} // namespace

// Sorts its own copy. For example ttyS0, ttyUSB10, ttyUSB2 become ttyUSB2, ttyUSB10, ttyS0, which
// are then COM1, COM2 and COM3.
QList<SerialDevice> orderedSerialDevices(QList<SerialDevice> devices) {
    std::sort(devices.begin(), devices.end(), [](const SerialDevice& a, const SerialDevice& b) {
        if (isAdapter(a) != isAdapter(b))
            return isAdapter(a);
        return compareNatural(a.name, b.name) < 0;
    });
    return devices;
}

QList<SerialDevice> presentSerialDevices() {
    QList<SerialDevice> devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices.append({info.portName(), info.systemLocation(), info.hasVendorIdentifier()});
    return orderedSerialDevices(devices);
}

QList<PortCandidate> presentPortCandidates() {
    QList<PortCandidate> candidates;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        candidates.append({info.systemLocation(), info.serialNumber()});
    return candidates;
}

namespace {
// Read anew at each call, so a change made by setComPortDevice() shows at the next lookup.
QString devicePathFromEnvironment(int port) {
    return qEnvironmentVariable(QStringLiteral("VELMORA_COM%1").arg(port).toLatin1().constData());
}
} // namespace

QString devicePathForPort(int port, const QList<SerialDevice>& present) {
    if (port < kFirstComPort || port > kLastComPort)
        return QString();
    const QString fromEnvironment = devicePathFromEnvironment(port);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // The position in the list counts from COM1 whatever the environment sets: a variable for COM1
    // does not move the device of COM2, and a device may stand for two ports.
    return port <= present.size() ? present[port - 1].systemLocation : QString();
}

// Listing the present devices reads much of /sys (about 20 ms): done only when needed.
QString devicePathForPort(int port) {
    // A port set in the environment is answered without listing the devices. Any other number,
    // also one out of range, is left to the overload below.
    if (port >= kFirstComPort && port <= kLastComPort) {
        if (const QString fromEnvironment = devicePathFromEnvironment(port);
            !fromEnvironment.isEmpty())
            return fromEnvironment;
    }
    return devicePathForPort(port, presentSerialDevices());
}

QStringList comPortDevicePaths() {
    // Listed once and shared by all the ports, since each listing is slow.
    const QList<SerialDevice> present = presentSerialDevices();
    QStringList paths;
    for (int port = kFirstComPort; port <= kLastComPort; ++port)
        paths.append(devicePathForPort(port, present));
    return paths;
}

int firstFreeComPort(const QStringList& paths) {
    // Index 2 gives COM3. The upper bound matters only for a list longer than the ports offered,
    // where an empty entry past COM16 is no port.
    const qsizetype free = paths.indexOf(QString());
    return free < 0 || free >= kLastComPort ? 0 : kFirstComPort + int(free);
}

void setComPortDevice(int port, const QString& path) {
    // An empty path undoes an assignment: lookups treat an empty variable as unset and go back to
    // the present devices.
    qputenv(qPrintable(QStringLiteral("VELMORA_COM%1").arg(port)), path.toLocal8Bit());
}

int assignComPort(const QString& path) {
    // An address is compared as written.
    if (isRemoteAddress(path)) {
        // An address no port stands for yet goes on to the end and is given to COM1.
        const qsizetype known = comPortDevicePaths().indexOf(path);
        if (known >= 0)
            return kFirstComPort + int(known);
    }
    // Names are compared as the files they lead to: a symlink names its device.
    if (const QString device = QFileInfo(path).canonicalFilePath(); !device.isEmpty()) {
        // Empty entries are skipped, being ports without a device. A path that leads to no file
        // never gets here and goes to COM1 directly.
        const QStringList paths = comPortDevicePaths();
        for (int i = 0; i < paths.size(); ++i)
            if (!paths[i].isEmpty() && QFileInfo(paths[i]).canonicalFilePath() == device)
                return kFirstComPort + i;
    }
    // Replaces whatever COM1 stood for until now.
    setComPortDevice(kFirstComPort, path);
    return kFirstComPort;
}
