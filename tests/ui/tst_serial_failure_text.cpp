// SPDX-License-Identifier: GPL-3.0-or-later
// Failures of the port as the window says them: in its own language for every kind the port
// reports, the system's words kept only where the kind says too little.
#include "serial/serial_port.h"
#include "test_platform.h"
#include "ui/language/language.h"
#include "ui/platform/guard.h"
#include "ui/platform/serial_failure_text.h"

#include <QTest>

class TestSerialFailureText : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { applyLanguage("zh"); }
    void inTheWindowsLanguage_data();
    void inTheWindowsLanguage();
    void aFailureThatLeavesTheGuardIsShownTranslated();
};

void TestSerialFailureText::inTheWindowsLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<SerialErrorCode>("code");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("expected");
    const QString com1 = "COM1 (/dev/ttyUSB0)";
    const struct {
        const char* name;
        SerialErrorCode code;
        QString device;
        QString reason;
        QString chinese;
        QString english;
    } cases[] = {
        {"missing", SerialErrorCode::NoDevice, com1, "no such device", com1 + ": 设备不存在",
         com1 + ": no such device"},
        {"forbidden", SerialErrorCode::PermissionDenied, com1, "permission denied",
         com1 + ": 没有打开设备的权限", com1 + ": permission denied"},
        {"busy", SerialErrorCode::Busy, com1, "in use by another program",
         com1 + ": 另一个程序正占用设备", com1 + ": in use by another program"},
        {"gone", SerialErrorCode::DeviceGone, com1, "the device went away", com1 + ": 设备已断开",
         com1 + ": the device went away"},
        {"not open", SerialErrorCode::NotOpen, QString(),
         "Operation valid only when the port is open", "串口没有打开", "the port is not open"},
        {"refused", SerialErrorCode::Refused, com1, "the device refuses a break (I/O)",
         com1 + ": 设备不接受这项操作 (the device refuses a break (I/O))",
         com1 + ": the device refuses a break (I/O)"},
        // No translation covers the system's own words: they stand as given.
        {"other", SerialErrorCode::Other, com1, "Input/output error", com1 + ": Input/output error",
         com1 + ": Input/output error"},
    };
    for (const auto& c : cases) {
        QTest::addRow("%s, Chinese", c.name) << "zh" << c.code << c.device << c.reason << c.chinese;
        QTest::addRow("%s, English", c.name) << "en" << c.code << c.device << c.reason << c.english;
    }
}

void TestSerialFailureText::inTheWindowsLanguage() {
    QFETCH(QString, language);
    QFETCH(SerialErrorCode, code);
    QFETCH(QString, device);
    QFETCH(QString, reason);
    QFETCH(QString, expected);
    QVERIFY(applyLanguage(language));
    QCOMPARE(serialFailureText(SerialError(code, device, reason)), expected);
}

// A handler that lets a failure of the port through reaches the default exception display in
// the window's language.
void TestSerialFailureText::aFailureThatLeavesTheGuardIsShownTranslated() {
    TestPlatform platform;
    const SerialError gone(SerialErrorCode::DeviceGone, "COM2 (/dev/ttyACM0)",
                           "the device went away");
    runGuarded(platform, [&] { throw gone; });
    QVERIFY(applyLanguage("en"));
    runGuarded(platform, [&] { throw gone; });
    QCOMPARE(platform.exceptions, QStringList({"COM2 (/dev/ttyACM0): 设备已断开",
                                               "COM2 (/dev/ttyACM0): the device went away"}));
}

QTEST_MAIN(TestSerialFailureText)
#include "tst_serial_failure_text.moc"
