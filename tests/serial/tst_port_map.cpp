// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/port_map.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Devices named as given, under /dev; those in usbNames report a USB vendor id.
QList<SerialDevice> devices(const QStringList& names, const QStringList& usbNames) {
    QList<SerialDevice> result;
    for (const QString& name : names)
        result.append({name, QStringLiteral("/dev/") + name, usbNames.contains(name)});
    return result;
}

QStringList namesOf(const QList<SerialDevice>& devices) {
    QStringList names;
    for (const SerialDevice& device : devices)
        names.append(device.name);
    return names;
}

} // namespace

class TestPortMap : public QObject {
    Q_OBJECT

  private slots:
    void cleanup();
    void ordersDevices_data();
    void ordersDevices();
    void mapsPortNumbers_data();
    void mapsPortNumbers();
    void listsSixteenPortsForTooltips();
    void assignsADeviceItsComPort();
    void findsTheFirstFreePort_data();
    void findsTheFirstFreePort();
    void addressesStandForComPorts();
};

void TestPortMap::cleanup() {
    for (int port = kFirstComPort; port <= kLastComPort; ++port)
        qunsetenv(QStringLiteral("VELMORA_COM%1").arg(port).toLatin1().constData());
}

void TestPortMap::ordersDevices_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("usbNames");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no devices") << QStringList() << QStringList() << QStringList();
    QTest::newRow("numbers by value")
        << QStringList{"ttyS10", "ttyS2", "ttyS0", "ttyS1"} << QStringList()
        << QStringList{"ttyS0", "ttyS1", "ttyS2", "ttyS10"};
    QTest::newRow("adapters first")
        << QStringList{"ttyS0", "ttyUSB1", "ttyS1", "ttyACM0", "ttyUSB0"} << QStringList()
        << QStringList{"ttyACM0", "ttyUSB0", "ttyUSB1", "ttyS0", "ttyS1"};
    QTest::newRow("adapter numbers by value")
        << QStringList{"ttyUSB10", "ttyUSB9", "ttyACM11", "ttyACM2"} << QStringList()
        << QStringList{"ttyACM2", "ttyACM11", "ttyUSB9", "ttyUSB10"};
    QTest::newRow("USB vendor id counts as adapter")
        << QStringList{"ttyS0", "ttyAMA0", "rfcomm0"} << QStringList{"rfcomm0"}
        << QStringList{"rfcomm0", "ttyAMA0", "ttyS0"};
    QTest::newRow("leading zeros by value")
        << QStringList{"ttyS010", "ttyS9", "ttyS02"} << QStringList()
        << QStringList{"ttyS02", "ttyS9", "ttyS010"};
    QTest::newRow("prefix before longer name")
        << QStringList{"ttyS1a", "ttyS1", "ttyS"} << QStringList()
        << QStringList{"ttyS", "ttyS1", "ttyS1a"};
}

void TestPortMap::ordersDevices() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, usbNames);
    QFETCH(QStringList, expected);

    QCOMPARE(namesOf(orderedSerialDevices(devices(names, usbNames))), expected);
}

void TestPortMap::mapsPortNumbers_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("environment"); // value of VELMORA_COM<port>; null: unset
    QTest::addColumn<QString>("expected");

    QTest::newRow("first present device") << 1 << QString() << "/dev/ttyUSB0";
    QTest::newRow("second present device") << 2 << QString() << "/dev/ttyS0";
    QTest::newRow("beyond the present devices") << 3 << QString() << "";
    QTest::newRow("environment wins") << 1 << "/tmp/board"
                                      << "/tmp/board";
    QTest::newRow("environment for an absent device") << 7 << "/dev/pts/9"
                                                      << "/dev/pts/9";
    QTest::newRow("empty environment value is unset") << 2 << ""
                                                      << "/dev/ttyS0";
    QTest::newRow("COM16 from environment") << 16 << "/tmp/com16"
                                            << "/tmp/com16";
    QTest::newRow("port 0") << 0 << QString() << "";
    QTest::newRow("port 17") << 17 << QString() << "";
}

void TestPortMap::mapsPortNumbers() {
    QFETCH(int, port);
    QFETCH(QString, environment);
    QFETCH(QString, expected);

    if (!environment.isNull())
        qputenv(QStringLiteral("VELMORA_COM%1").arg(port).toLatin1().constData(),
                environment.toLocal8Bit());
    const QList<SerialDevice> present =
        orderedSerialDevices(devices({"ttyS0", "ttyUSB0"}, QStringList()));
    QCOMPARE(devicePathForPort(port, present), expected);
}

void TestPortMap::listsSixteenPortsForTooltips() {
    qputenv("VELMORA_COM3", "/tmp/velmora-com3");
    qputenv("VELMORA_COM16", "/tmp/velmora-com16");

    const QStringList paths = comPortDevicePaths();
    QCOMPARE(paths.size(), 16);
    QCOMPARE(paths[2], QStringLiteral("/tmp/velmora-com3"));
    QCOMPARE(paths[15], QStringLiteral("/tmp/velmora-com16"));
    // The other ports show the present devices in order, as opening them would use.
    const QList<SerialDevice> present = presentSerialDevices();
    QCOMPARE(paths[0], present.isEmpty() ? QString() : present[0].systemLocation);
    for (int port : {1, 2, 4, 5, 15})
        QCOMPARE(paths[port - 1], devicePathForPort(port));
}

// A device named at start is the COM port that already stands for it, by any of its names;
// any other device becomes COM1.
void TestPortMap::assignsADeviceItsComPort() {
    QTemporaryDir dir;
    const QString device = dir.filePath("device");
    const QString link = dir.filePath("link");
    const QString other = dir.filePath("other");
    for (const QString& path : {device, other}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(device, link));
    qputenv("VELMORA_COM5", device.toLocal8Bit());

    QCOMPARE(assignComPort(link), 5);
    QCOMPARE(assignComPort(device), 5);
    QVERIFY(qEnvironmentVariableIsEmpty("VELMORA_COM1"));

    QCOMPARE(assignComPort(other), 1);
    QCOMPARE(devicePathForPort(1), other);
    const QString missing = dir.filePath("missing");
    QCOMPARE(assignComPort(missing), 1);
    QCOMPARE(devicePathForPort(1), missing);
}

void TestPortMap::findsTheFirstFreePort_data() {
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<int>("free");

    QStringList all;
    for (int port = kFirstComPort; port <= kLastComPort; ++port)
        all << QStringLiteral("/dev/ttyS%1").arg(port);
    QStringList third = all;
    third[2].clear();
    QStringList last = all;
    last[15].clear();
    QTest::newRow("none in use") << QStringList(16, QString()) << 1;
    QTest::newRow("a gap") << third << 3;
    QTest::newRow("only the last") << last << 16;
    QTest::newRow("all in use") << all << 0;
}

void TestPortMap::findsTheFirstFreePort() {
    QFETCH(QStringList, paths);
    QFETCH(int, free);
    QCOMPARE(firstFreeComPort(paths), free);
}

// An address stands for a COM port as a device path does, and shows in its tooltip.
void TestPortMap::addressesStandForComPorts() {
    setComPortDevice(4, QStringLiteral("tcp://10.0.0.2:3001"));
    QCOMPARE(devicePathForPort(4), QStringLiteral("tcp://10.0.0.2:3001"));
    QCOMPARE(comPortDevicePaths().at(3), QStringLiteral("tcp://10.0.0.2:3001"));
    QCOMPARE(assignComPort(QStringLiteral("tcp://10.0.0.2:3001")), 4);
    QCOMPARE(assignComPort(QStringLiteral("rfc2217://board:2000")), 1);
    QCOMPARE(devicePathForPort(1), QStringLiteral("rfc2217://board:2000"));
}

QTEST_APPLESS_MAIN(TestPortMap)
#include "tst_port_map.moc"
