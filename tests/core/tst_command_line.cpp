// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/command_line.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(CommandLine::Action)
Q_DECLARE_METATYPE(CommandLineError::Kind)

class TestCommandLine : public QObject {
    Q_OBJECT

  private slots:
    void acceptsArguments_data();
    void acceptsArguments();
    void readsTheValueOfAnOption_data();
    void readsTheValueOfAnOption();
    void refusesArguments_data();
    void refusesArguments();
    void keepsTheLanguageOfARefusal_data();
    void keepsTheLanguageOfARefusal();
    void helpListsEveryOption();
    void readsScriptOptions_data();
    void readsScriptOptions();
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
    QTest::newRow("remote port") << QStringList{"--port", "rfc2217://[::1]:2217"} << A::Run << 0
                                 << "rfc2217://[::1]:2217"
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
    QVERIFY2(result.error.kind == CommandLineError::Kind::None,
             qPrintable(commandLineErrorText(result.error)));
    QCOMPARE(result.action, action);
    QCOMPARE(result.comPort, comPort);
    QCOMPARE(result.devicePath, devicePath);
    QCOMPARE(result.settings,
             settings.isEmpty() ? std::nullopt : parseLineSettings(settings).settings);
    QCOMPARE(result.language, language);
}

// The options that name a place or a thing: the address to share the port at (its scheme in
// lower case), the folder for the automatic log, kept as an absolute path so that a later
// change of the working folder does not move it, and the profile to load, trimmed.
void TestCommandLine::readsTheValueOfAnOption_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value"); // empty: not given

    QTest::newRow("share, not given") << QStringList{"--port", "COM2"} << "--share"
                                      << "";
    QTest::newRow("share, RFC 2217 on this host")
        << QStringList{"--share", "rfc2217://127.0.0.1:2217"} << "--share"
        << "rfc2217://127.0.0.1:2217";
    QTest::newRow("share, raw TCP on every address, with a port")
        << QStringList{"-p", "/dev/ttyUSB0", "--share=TCP://0.0.0.0:3000"} << "--share"
        << "tcp://0.0.0.0:3000";
    QTest::newRow("share, IPv6 loopback")
        << QStringList{"--share", "rfc2217://[::1]:2217"} << "--share"
        << "rfc2217://[::1]:2217";
    QTest::newRow("log folder, not given") << QStringList{} << "--log-dir"
                                           << "";
    QTest::newRow("log folder, absolute")
        << QStringList{"--log-dir", "/var/log/boards"} << "--log-dir"
        << "/var/log/boards";
    QTest::newRow("log folder, relative")
        << QStringList{"--log-dir=logs"} << "--log-dir" << QDir::current().filePath("logs");
    QTest::newRow("log folder, with the port")
        << QStringList{"--port", "ttyUSB0", "--log-dir", "/tmp/a b"} << "--log-dir"
        << "/tmp/a b";
    QTest::newRow("profile, not given") << QStringList{"--port", "ttyUSB0"} << "--profile"
                                        << "";
    QTest::newRow("profile, a name with spaces")
        << QStringList{"--profile", " STM32 板 2 "} << "--profile"
        << "STM32 板 2";
    QTest::newRow("profile, after an equals sign, beside a port")
        << QStringList{"--port", "COM2", "--profile=esp32"} << "--profile"
        << "esp32";
}

void TestCommandLine::readsTheValueOfAnOption() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, option);
    QFETCH(QString, value);

    const CommandLine result = parseCommandLine(QStringList{"velmora"} + arguments);
    QCOMPARE(result.action, CommandLine::Action::Run);
    if (option == u"--share") {
        QCOMPARE(result.share.has_value(), !value.isEmpty());
        if (result.share)
            QCOMPARE(result.share->text(), value);
    } else {
        QCOMPARE(option == u"--log-dir" ? result.logFolder : result.profile, value);
    }
}

void TestCommandLine::refusesArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLineError::Kind>("kind");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("reason"); // a part of the error text that names the fault

    using K = CommandLineError::Kind;
    QTest::newRow("unknown option") << QStringList{"--baud", "9600"} << K::UnknownOption << "--baud"
                                    << "未知的选项: --baud";
    QTest::newRow("unknown short option") << QStringList{"-x"} << K::UnknownOption << "-x"
                                          << "-x";
    QTest::newRow("unknown option with a value")
        << QStringList{"--speed=9600"} << K::UnknownOption << "--speed"
        << "--speed";
    QTest::newRow("port without a value") << QStringList{"--port"} << K::MissingValue << "--port"
                                          << "--port 后面缺少它的值";
    QTest::newRow("language without a value")
        << QStringList{"-p", "COM1", "-l"} << K::MissingValue << "-l"
        << "-l";
    QTest::newRow("value after --help")
        << QStringList{"--help=yes"} << K::UnexpectedValue << "--help"
        << "--help 不带值";
    QTest::newRow("empty port") << QStringList{"--port="} << K::EmptyPort << ""
                                << "--port 需要一个设备";
    QTest::newRow("COM0") << QStringList{"--port", "COM0"} << K::ComPortOutOfRange << "COM0"
                          << "串口 COM0 不在";
    QTest::newRow("COM17") << QStringList{"--port", "COM17"} << K::ComPortOutOfRange << "COM17"
                           << "COM17";
    QTest::newRow("port given twice")
        << QStringList{"-p", "COM1", "--port", "COM2"} << K::RepeatedOption << "--port"
        << "--port 只能给出一次";
    QTest::newRow("three settings fields")
        << QStringList{"--settings", "9600,N,8"} << K::BadSettings << "9600,N,8"
        << "--settings 不正确: 设置 \"9600,N,8\" 应有四项";
    QTest::newRow("rate below 50")
        << QStringList{"--settings", "49,N,8,1"} << K::BadSettings << "49,N,8,1"
        << "波特率 \"49\"";
    QTest::newRow("rate above 4,000,000")
        << QStringList{"--settings", "4000001,N,8,1"} << K::BadSettings << "4000001,N,8,1"
        << "4000001";
    QTest::newRow("parity word") << QStringList{"--settings", "9600,NONE,8,1"} << K::BadSettings
                                 << "9600,NONE,8,1"
                                 << "校验位 \"NONE\"";
    QTest::newRow("1.5 stop bits")
        << QStringList{"--settings", "9600,N,8,1.5"} << K::BadSettings << "9600,N,8,1.5"
        << "停止位 \"1.5\"";
    QTest::newRow("settings without a value")
        << QStringList{"--settings"} << K::MissingValue << "--settings"
        << "--settings";
    QTest::newRow("unknown language") << QStringList{"--language", "de"} << K::BadLanguage << "de"
                                      << "--language 只能是 zh 或 en: de";
    QTest::newRow("remote port without a port number")
        << QStringList{"--port", "tcp://lab"} << K::BadAddress << "tcp://lab"
        << "--port 不正确: tcp://lab: 主机后面要有端口";
    QTest::newRow("share address without a port number")
        << QStringList{"--share", "rfc2217://127.0.0.1"} << K::BadShareAddress
        << "rfc2217://127.0.0.1"
        << "--share 不正确: rfc2217://127.0.0.1: 主机后面要有端口";
    QTest::newRow("share at a port beyond 65535") << QStringList{"--share", "tcp://127.0.0.1:70000"}
                                                  << K::BadShareAddress << "tcp://127.0.0.1:70000"
                                                  << "端口必须是 1 至 65535 的数字";
    QTest::newRow("share given twice")
        << QStringList{"--share", "tcp://127.0.0.1:1", "--share", "tcp://127.0.0.1:2"}
        << K::RepeatedOption << "--share"
        << "--share 只能给出一次";
    QTest::newRow("a bare device")
        << QStringList{"/dev/ttyUSB0"} << K::ExtraArgument << "/dev/ttyUSB0"
        << "多余的参数: /dev/ttyUSB0";
    QTest::newRow("log folder without a value")
        << QStringList{"--log-dir"} << K::MissingValue << "--log-dir"
        << "--log-dir 后面缺少它的值";
    QTest::newRow("empty log folder") << QStringList{"--log-dir="} << K::EmptyLogFolder << ""
                                      << "--log-dir 需要一个文件夹";
    QTest::newRow("log folder given twice")
        << QStringList{"--log-dir", "a", "--log-dir", "b"} << K::RepeatedOption << "--log-dir"
        << "--log-dir 只能给出一次";
    QTest::newRow("empty profile") << QStringList{"--profile", " "} << K::EmptyProfile << ""
                                   << "--profile 需要一个配置的名称";
    QTest::newRow("profile given twice")
        << QStringList{"--profile", "a", "--profile=b"} << K::RepeatedOption << "--profile"
        << "--profile 只能给出一次";
    QTest::newRow("profile without a window")
        << QStringList{"--script", "a.lua", "--headless", "--profile", "esp32"} << K::WindowOnly
        << "--profile"
        << "--profile 只用于窗口, 不能与 --headless 同用";
    QTest::newRow("share without a window")
        << QStringList{"--headless", "--share", "tcp://127.0.0.1:7000", "--script", "a.lua"}
        << K::WindowOnly << "--share"
        << "--share 只用于窗口, 不能与 --headless 同用";
    QTest::newRow("log folder without a window")
        << QStringList{"--script", "a.lua", "--log-dir", "logs", "--headless"} << K::WindowOnly
        << "--log-dir"
        << "--log-dir 只用于窗口, 不能与 --headless 同用";
    QTest::newRow("script without a file")
        << QStringList{"--script"} << K::MissingValue << "--script"
        << "--script";
    QTest::newRow("timeout not a number")
        << QStringList{"--script", "a.lua", "--timeout", "1m"} << K::BadNumber << "--timeout 1m"
        << "不是允许范围内的整数";
    QTest::newRow("timeout of none")
        << QStringList{"--script", "a.lua", "--timeout", "0"} << K::BadNumber << "--timeout 0"
        << "不是允许范围内的整数";
    QTest::newRow("script memory of none")
        << QStringList{"--script", "a.lua", "--script-memory", "0"} << K::BadNumber
        << "--script-memory 0"
        << "不是允许范围内的整数";
    QTest::newRow("unknown encoding") << QStringList{"--script", "a.lua", "--encoding", "big5"}
                                      << K::BadChoice << "--encoding big5"
                                      << "不是可选的值";
    QTest::newRow("unknown line ending")
        << QStringList{"--script", "a.lua", "--line-ending", "lfcr"} << K::BadChoice
        << "--line-ending lfcr"
        << "不是可选的值";
    QTest::newRow("a report without a script")
        << QStringList{"--junit", "r.xml"} << K::NeedsScript << "--junit"
        << "只能和 --script 一起使用";
    QTest::newRow("headless without a script")
        << QStringList{"--headless"} << K::NeedsScript << "--headless"
        << "只能和 --script 一起使用";
    QTest::newRow("arguments without a script")
        << QStringList{"--", "x"} << K::NeedsScript << "-- x"
        << "只能和 --script 一起使用";
    QTest::newRow("a value after --quiet")
        << QStringList{"--script", "a.lua", "--quiet=1"} << K::UnexpectedValue << "--quiet"
        << "--quiet";
}

// A script run's options, and what is read from them.
void TestCommandLine::readsScriptOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("the script alone")
        << QStringList{"--script", "t.lua"}
        << QStringList{"t.lua", "window", "copied", "", "0", "64", "", "default", ""};
    QTest::newRow("everything") << QStringList{"--script=t.lua",
                                               "--headless",
                                               "--quiet",
                                               "--junit",
                                               "r.xml",
                                               "--timeout",
                                               "30",
                                               "--script-memory",
                                               "8",
                                               "--line-ending",
                                               "CRLF",
                                               "--encoding",
                                               "UTF-8",
                                               "--port",
                                               "COM2"}
                                << QStringList{"t.lua", "headless", "quiet", "r.xml", "30",
                                               "8",     "crlf",     "utf-8", ""};
    QTest::newRow("the script's own arguments, options among them")
        << QStringList{"--script", "t.lua", "--headless", "--", "--port", "--", "中文"}
        << QStringList{"t.lua", "headless", "copied",        "", "0", "64",
                       "",      "default",  "--port|--|中文"};
    QTest::newRow("latin-1 and none")
        << QStringList{"--script", "t.lua", "--encoding", "latin-1", "--line-ending", "none"}
        << QStringList{"t.lua", "window", "copied", "", "0", "64", "none", "latin-1", ""};
}

void TestCommandLine::readsScriptOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    const CommandLine result = parseCommandLine(QStringList{"velmora"} + arguments);
    QCOMPARE(result.action, CommandLine::Action::Run);
    const auto encodingName = [](std::optional<TextEncoding> encoding) {
        if (!encoding)
            return QStringLiteral("default");
        return *encoding == TextEncoding::Gb     ? QStringLiteral("gb")
               : *encoding == TextEncoding::Utf8 ? QStringLiteral("utf-8")
                                                 : QStringLiteral("latin-1");
    };
    const QStringList read{result.scriptPath,
                           result.headless ? QStringLiteral("headless") : QStringLiteral("window"),
                           result.quiet ? QStringLiteral("quiet") : QStringLiteral("copied"),
                           result.junitPath,
                           QString::number(result.timeoutSeconds),
                           QString::number(result.scriptMemoryMb),
                           result.lineEnding,
                           encodingName(result.encoding),
                           result.scriptArguments.join(u'|')};
    QCOMPARE(read, expected);
}

// Each refusal names its fault, and its text (Chinese, with no translation installed) is one
// line with no English in it: what is left once the arguments quoted in it are taken out has
// no Latin word.
void TestCommandLine::refusesArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(CommandLineError::Kind, kind);
    QFETCH(QString, subject);
    QFETCH(QString, reason);

    const CommandLine result = parseCommandLine(QStringList{"velmora"} + arguments);
    QCOMPARE(result.action, CommandLine::Action::Refuse);
    QCOMPARE(result.error.kind, kind);
    QCOMPARE(result.error.subject, subject);
    const QString text = commandLineErrorText(result.error);
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(!text.contains(u'\n'), qPrintable(text));
    static const QRegularExpression quoted(
        QStringLiteral("\"[^\"]*\"|--?[a-z][a-z-]*|COM\\d+|\\b(zh|en)\\b"));
    QString rest = text;
    rest.remove(subject).remove(quoted);
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QVERIFY2(!rest.contains(word), qPrintable(text));
}

// The language asked for is kept when other arguments are refused, so that the refusal is
// printed in it; a language given twice or not known is not taken.
void TestCommandLine::keepsTheLanguageOfARefusal_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");

    QTest::newRow("English, then a bad port")
        << QStringList{"--language", "en", "--port", "COM99"} << "en";
    QTest::newRow("an unknown option, then English") << QStringList{"--bogus", "-l", "EN"} << "en";
    QTest::newRow("Chinese, then a bad setting") << QStringList{"-l=zh", "-s", "1,N,8,1"} << "zh";
    QTest::newRow("English, then a missing value") << QStringList{"-l", "en", "--settings"} << "en";
    QTest::newRow("given twice") << QStringList{"-l", "en", "-l", "zh"} << "";
    QTest::newRow("unknown language") << QStringList{"-l", "de"} << "";
}

void TestCommandLine::keepsTheLanguageOfARefusal() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);

    const CommandLine result = parseCommandLine(QStringList{"velmora"} + arguments);
    QCOMPARE(result.action, CommandLine::Action::Refuse);
    QCOMPARE(result.language, language);
}

// The help names every option, in Chinese when no translation is installed.
void TestCommandLine::helpListsEveryOption() {
    const QString help = commandLineHelp();
    QVERIFY2(help.startsWith("用法: velmora "), qPrintable(help));
    for (const char* option :
         {"-p, --port", "-s, --settings", "--share", "-l, --language", "--log-dir", "--profile",
          "-h, --help", "-v, --version", "--script", "--headless", "--quiet", "--junit",
          "--timeout", "--script-memory", "--line-ending", "--encoding"})
        QVERIFY2(help.contains(QLatin1StringView(option)), option);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
