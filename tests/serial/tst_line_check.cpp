// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/line_check.h"

#include <QTest>

#include <termios.h>

class TestLineCheck : public QObject {
    Q_OBJECT

  private slots:
    void findsWhatTheDeviceDidNotKeep_data();
    void findsWhatTheDeviceDidNotKeep();
};

void TestLineCheck::findsWhatTheDeviceDidNotKeep_data() {
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<uint>("cflag"); // as read back from the device
    QTest::addColumn<QString>("unkept");

    const uint base = CREAD | CLOCAL | B9600;
    QTest::newRow("8N1 kept") << "9600,N,8,1" << (base | CS8) << "";
    QTest::newRow("no parity ignores PARODD") << "9600,N,8,1" << (base | CS8 | PARODD) << "";
    QTest::newRow("5 data bits kept") << "9600,N,5,1" << (base | CS5) << "";
    QTest::newRow("6 data bits kept") << "9600,N,6,1" << (base | CS6) << "";
    QTest::newRow("7 data bits kept") << "9600,N,7,1" << (base | CS7) << "";
    QTest::newRow("7 data bits not kept") << "9600,N,7,1" << (base | CS8) << "7 data bits";
    QTest::newRow("8 data bits not kept") << "9600,N,8,1" << (base | CS7) << "8 data bits";
    QTest::newRow("even kept") << "9600,E,7,1" << (base | CS7 | PARENB) << "";
    QTest::newRow("odd kept") << "9600,O,8,1" << (base | CS8 | PARENB | PARODD) << "";
    QTest::newRow("space kept") << "9600,S,8,1" << (base | CS8 | PARENB | CMSPAR) << "";
    QTest::newRow("mark kept") << "9600,M,8,1" << (base | CS8 | PARENB | CMSPAR | PARODD) << "";
    QTest::newRow("even dropped") << "9600,E,8,1" << (base | CS8) << "even parity";
    QTest::newRow("odd became even") << "9600,O,8,1" << (base | CS8 | PARENB) << "odd parity";
    QTest::newRow("odd kept only PARODD") << "9600,O,8,1" << (base | CS8 | PARODD) << "odd parity";
    QTest::newRow("space without CMSPAR")
        << "9600,S,8,1" << (base | CS8 | PARENB) << "space parity";
    QTest::newRow("mark became odd")
        << "9600,M,8,1" << (base | CS8 | PARENB | PARODD) << "mark parity";
    QTest::newRow("parity where none wanted")
        << "9600,N,8,1" << (base | CS8 | PARENB) << "no parity";
    QTest::newRow("2 stop bits kept") << "9600,N,8,2" << (base | CS8 | CSTOPB) << "";
    QTest::newRow("2 stop bits not kept") << "9600,N,8,2" << (base | CS8) << "2 stop bits";
    QTest::newRow("1 stop bit not kept") << "9600,N,8,1" << (base | CS8 | CSTOPB) << "1 stop bit";
}

void TestLineCheck::findsWhatTheDeviceDidNotKeep() {
    QFETCH(QString, wanted);
    QFETCH(uint, cflag);
    QFETCH(QString, unkept);

    termios line{};
    line.c_cflag = cflag;
    const LineSettingsResult settings = parseLineSettings(wanted);
    QVERIFY(settings.accepted());
    QCOMPARE(unkeptLineSetting(line, *settings.settings), unkept);
}

QTEST_APPLESS_MAIN(TestLineCheck)
#include "tst_line_check.moc"
