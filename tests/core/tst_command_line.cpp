// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/command_line.h"

#include <QTest>

Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT

  private slots:
    void acceptsArguments_data();
    void acceptsArguments();
    void refusesArguments_data();
    void refusesArguments();
};

void TestCommandLine::acceptsArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<int>("comPort");
    QTest::addColumn<QString>("devicePath");
    QTest::addColumn<QString>("settings"); // empty: not given
    QTest::addColumn<QString>("language");

    using A = CommandLine::Action;
    QTest::newRow("nothing") << QStringList{} << A::Run << 0 << ""
                             << ""
                             << "";
    QTest::newRow("--help") << QStringList{"--help"} << A::ShowHelp << 0 << ""
                            << ""
                            << "";
    QTest::newRow("-h with other options")
        << QStringList{"--port", "COM2", "-h"} << A::ShowHelp << 0 << ""
        << ""
        << "";
    QTest::newRow("--version") << QStringList{"--version"} << A::ShowVersion << 0 << ""
                               << ""
                               << "";
    QTest::newRow("-v") << QStringList{"-v"} << A::ShowVersion << 0 << ""
                        << ""
                        << "";
    QTest::newRow("device path") << QStringList{"--port", "/dev/ttyUSB0"} << A::Run << 0
                                 << "/dev/ttyUSB0"
                                 << ""
                                 << "";
    QTest::newRow("relative path kept") << QStringList{"--port=./board"} << A::Run << 0 << "./board"
                                        << ""
                                        << "";
    QTest::newRow("name under /dev")
        << QStringList{"-p", "ttyACM0"} << A::Run << 0 << "/dev/ttyACM0"
        << ""
        << "";
    QTest::newRow("COM port") << QStringList{"--port", "COM3"} << A::Run << 3 << ""
                              << ""
                              << "";
    QTest::newRow("COM port in lower case") << QStringList{"--port", "com16"} << A::Run << 16 << ""
                                            << ""
                                            << "";
    QTest::newRow("settings") << QStringList{"--settings", "115200,N,8,1"} << A::Run << 0 << ""
                              << "115200,N,8,1"
                              << "";
    QTest::newRow("custom rate, even, 7, 2")
        << QStringList{"-s", "250000,e,7,2"} << A::Run << 0 << ""
        << "250000,E,7,2"
        << "";
    QTest::newRow("everything") << QStringList{"--port", "/dev/ttyS1", "--settings=9600,O,8,1",
                                               "--language", "en"}
                                << A::Run << 0 << "/dev/ttyS1"
                                << "9600,O,8,1"
                                << "en";
    QTest::newRow("language zh") << QStringList{"-l", "ZH"} << A::Run << 0 << ""
                                 << ""
                                 << "zh";
}

void TestCommandLine::acceptsArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(int, comPort);
    QFETCH(QString, devicePath);
    QFETCH(QString, settings);
    QFETCH(QString, language);

    const CommandLine result = parseCommandLine(QStringList{"velmora"} + arguments);
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(result.action, action);
    QCOMPARE(result.comPort, comPort);
    QCOMPARE(result.devicePath, devicePath);
    QCOMPARE(result.settings,
             settings.isEmpty() ? std::nullopt : parseLineSettings(settings).settings);
    QCOMPARE(result.language, language);
}

void TestCommandLine::refusesArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason"); // a part of the error that names the fault

    QTest::newRow("unknown option") << QStringList{"--baud", "9600"} << "baud";
    QTest::newRow("port without a value") << QStringList{"--port"} << "port";
    QTest::newRow("empty port") << QStringList{"--port="} << "--port";
    QTest::newRow("COM0") << QStringList{"--port", "COM0"} << "COM0";
    QTest::newRow("COM17") << QStringList{"--port", "COM17"} << "COM17";
    QTest::newRow("port given twice") << QStringList{"-p", "COM1", "--port", "COM2"} << "--port";
    QTest::newRow("three settings fields")
        << QStringList{"--settings", "9600,N,8"} << "four fields";
    QTest::newRow("rate below 50") << QStringList{"--settings", "49,N,8,1"} << "49";
    QTest::newRow("rate above 4,000,000")
        << QStringList{"--settings", "4000001,N,8,1"} << "4000001";
    QTest::newRow("parity word") << QStringList{"--settings", "9600,NONE,8,1"} << "NONE";
    QTest::newRow("1.5 stop bits") << QStringList{"--settings", "9600,N,8,1.5"} << "1.5";
    QTest::newRow("settings without a value") << QStringList{"--settings"} << "settings";
    QTest::newRow("unknown language") << QStringList{"--language", "de"} << "de";
    QTest::newRow("a bare device") << QStringList{"/dev/ttyUSB0"} << "/dev/ttyUSB0";
}

void TestCommandLine::refusesArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);

    const CommandLine result = parseCommandLine(QStringList{"velmora"} + arguments);
    QCOMPARE(result.action, CommandLine::Action::Refuse);
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    QVERIFY2(!result.error.contains(u'\n'), qPrintable(result.error));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
