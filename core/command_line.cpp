// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/command_line.h"

#include "core/remote_address.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using Kind = CommandLineError::Kind;

// The option an argument gives, as written without its value ("--port" of "--port=COM1");
// empty for an argument that is no option.
QString optionOf(const QString& argument) {
    if (argument.size() < 2 || !argument.startsWith(u'-'))
        return QString();
    return argument.section(u'=', 0, 0);
}

// An option's name without its dashes, as QCommandLineParser names it.
QString nameOf(const QString& option) {
    qsizetype dashes = 0;
    while (dashes < option.size() && option.at(dashes) == u'-')
        ++dashes;
    return option.mid(dashes);
}

// Why QCommandLineParser refused the arguments, found from the arguments themselves: its own
// error text is English only. It refuses an unknown option, a value given to an option that
// takes none, and a value option at the end with nothing after it.
CommandLineError parseFailure(const QCommandLineParser& parser, const QStringList& given,
                              const QStringList& flagNames) {
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
        for (const QString& argument : given)
            if (nameOf(optionOf(argument)) == unknown.first())
                return {Kind::UnknownOption, optionOf(argument)};
    }
    for (const QString& argument : given) {
        if (argument == u"--")
            break;
        if (argument.contains(u'=') && flagNames.contains(nameOf(optionOf(argument))))
            return {Kind::UnexpectedValue, optionOf(argument)};
    }
    return {Kind::MissingValue, given.isEmpty() ? QString() : optionOf(given.last())};
}

// Sets the port of result from a --port value; gives the error, of kind None when accepted.
CommandLineError readPort(const QString& value, CommandLine& result) {
    static const QRegularExpression comName(QStringLiteral("^COM(\\d{1,2})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (value.isEmpty())
        return {Kind::EmptyPort, QString()};
    if (const QRegularExpressionMatch com = comName.match(value); com.hasMatch()) {
        const int number = com.captured(1).toInt();
        if (number < 1 || number > 16)
            return {Kind::ComPortOutOfRange, value};
        result.comPort = number;
        return {};
    }
    // An address stands for a port on another host, as a path does for a device.
    if (isRemoteAddress(value)) {
        const RemoteAddressResult address = parseRemoteAddress(value);
        if (!address.accepted())
            return {Kind::BadAddress, value};
        result.devicePath = address.address->text();
        return {};
    }
    // A bare name is a device under /dev, as ttyUSB0 for /dev/ttyUSB0.
    result.devicePath = value.contains(u'/') ? value : QStringLiteral("/dev/") + value;
    return {};
}

} // namespace

// A whole number from min to max given to an option; nothing for another text.
std::optional<int> numberIn(const QString& text, int min, int max) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<TextEncoding> encodingNamed(const QString& name) {
    const QString key = name.toLower();
    if (key == u"gb" || key == u"gbk" || key == u"cp936")
        return TextEncoding::Gb;
    if (key == u"utf-8" || key == u"utf8")
        return TextEncoding::Utf8;
    if (key == u"latin-1" || key == u"latin1")
        return TextEncoding::Latin1;
    return std::nullopt;
}

// Reads the options of a script run into result; gives the error, of kind None when all are
// accepted.
CommandLineError readScriptOptions(const QCommandLineParser& parser,
                                   const QList<QCommandLineOption>& options, CommandLine& result) {
    const QCommandLineOption& script = options.at(0);
    const auto given = [&parser](const QCommandLineOption& option) {
        return QStringLiteral("--%1 %2").arg(option.names().last(), parser.value(option));
    };
    if (!parser.isSet(script)) {
        for (const QCommandLineOption& option : options.mid(1))
            if (parser.isSet(option))
                return {Kind::NeedsScript, QStringLiteral("--") + option.names().last()};
        return {};
    }
    result.scriptPath = parser.value(script);
    result.headless = parser.isSet(options.at(1));
    result.quiet = parser.isSet(options.at(2));
    result.junitPath = parser.value(options.at(3));
    if (parser.isSet(options.at(4))) {
        const std::optional<int> seconds = numberIn(parser.value(options.at(4)), 1, 1'000'000);
        if (!seconds)
            return {Kind::BadNumber, given(options.at(4))};
        result.timeoutSeconds = *seconds;
    }
    if (parser.isSet(options.at(5))) {
        const std::optional<int> megabytes = numberIn(parser.value(options.at(5)), 1, 4096);
        if (!megabytes)
            return {Kind::BadNumber, given(options.at(5))};
        result.scriptMemoryMb = *megabytes;
    }
    if (parser.isSet(options.at(6))) {
        const QString ending = parser.value(options.at(6)).toLower();
        if (ending != u"none" && ending != u"cr" && ending != u"lf" && ending != u"crlf")
            return {Kind::BadChoice, given(options.at(6))};
        result.lineEnding = ending;
    }
    if (parser.isSet(options.at(7))) {
        result.encoding = encodingNamed(parser.value(options.at(7)));
        if (!result.encoding)
            return {Kind::BadChoice, given(options.at(7))};
    }
    return {};
}

CommandLine parseCommandLine(const QStringList& allArguments) {
    // What follows "--" belongs to the script, untouched.
    const qsizetype dashes = allArguments.indexOf(QStringLiteral("--"), 1);
    const QStringList arguments = dashes < 0 ? allArguments : allArguments.first(dashes);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")}, QString(),
                                  QStringLiteral("device"));
    const QCommandLineOption settings({QStringLiteral("s"), QStringLiteral("settings")}, QString(),
                                      QStringLiteral("settings"));
    const QCommandLineOption language({QStringLiteral("l"), QStringLiteral("language")}, QString(),
                                      QStringLiteral("language"));
    const QCommandLineOption logFolder(QStringLiteral("log-dir"), QString(),
                                       QStringLiteral("folder"));
    const QCommandLineOption profile(QStringLiteral("profile"), QString(), QStringLiteral("name"));
    const QString file = QStringLiteral("file");
    const QList<QCommandLineOption> scriptOptions{
        {{QStringLiteral("script")}, QString(), file},
        {{QStringLiteral("headless")}, QString()},
        {{QStringLiteral("quiet")}, QString()},
        {{QStringLiteral("junit")}, QString(), file},
        {{QStringLiteral("timeout")}, QString(), QStringLiteral("seconds")},
        {{QStringLiteral("script-memory")}, QString(), QStringLiteral("mb")},
        {{QStringLiteral("line-ending")}, QString(), QStringLiteral("ending")},
        {{QStringLiteral("encoding")}, QString(), QStringLiteral("encoding")}};
    const QCommandLineOption share(QStringLiteral("share"), QString(), QStringLiteral("address"));
    parser.addOptions({help, version, port, settings, share, language, logFolder, profile});
    parser.addOptions(scriptOptions);
    const bool parsed = parser.parse(arguments);

    CommandLine result;
    if (dashes >= 0)
        result.scriptArguments = allArguments.mid(dashes + 1);
    // The language is taken even from arguments that are refused for another reason.
    const QStringList languages = parser.values(language);
    const QString asked = languages.size() == 1 ? languages.first().toLower() : QString();
    if (asked == u"zh" || asked == u"en")
        result.language = asked;
    const auto refuse = [&result](CommandLineError error) {
        result.action = CommandLine::Action::Refuse;
        result.error = std::move(error);
        return result;
    };

    if (!parsed)
        return refuse(parseFailure(parser, arguments.mid(1),
                                   help.names() + version.names() + scriptOptions.at(1).names() +
                                       scriptOptions.at(2).names()));
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty())
        return refuse({Kind::ExtraArgument, extra.first()});
    QList<QCommandLineOption> valued{port, settings, share, language, logFolder, profile};
    for (const qsizetype i : {0, 3, 4, 5, 6, 7})
        valued.append(scriptOptions.at(i));
    for (const QCommandLineOption& option : valued)
        if (parser.values(option).size() > 1)
            return refuse({Kind::RepeatedOption, QStringLiteral("--") + option.names().last()});

    if (parser.isSet(help)) {
        result.action = CommandLine::Action::ShowHelp;
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::ShowVersion;
        return result;
    }
    if (parser.isSet(port)) {
        if (CommandLineError error = readPort(parser.value(port), result); error.kind != Kind::None)
            return refuse(std::move(error));
    }
    if (parser.isSet(settings)) {
        const LineSettingsResult lineSettings = parseLineSettings(parser.value(settings));
        if (!lineSettings.accepted())
            return refuse({Kind::BadSettings, parser.value(settings)});
        result.settings = lineSettings.settings;
    }
    if (parser.isSet(share)) {
        const RemoteAddressResult address = parseRemoteAddress(parser.value(share));
        if (!address.accepted())
            return refuse({Kind::BadShareAddress, parser.value(share)});
        result.share = address.address;
    }
    if (parser.isSet(language) && result.language.isEmpty())
        return refuse({Kind::BadLanguage, parser.value(language)});
    if (parser.isSet(logFolder)) {
        if (parser.value(logFolder).trimmed().isEmpty())
            return refuse({Kind::EmptyLogFolder, QString()});
        result.logFolder = QFileInfo(parser.value(logFolder)).absoluteFilePath();
    }
    if (parser.isSet(profile)) {
        result.profile = parser.value(profile).trimmed();
        if (result.profile.isEmpty())
            return refuse({Kind::EmptyProfile, QString()});
    }
    if (CommandLineError error = readScriptOptions(parser, scriptOptions, result);
        error.kind != Kind::None)
        return refuse(std::move(error));
    // Sharing, automatic logs and profiles are the window's: a run without one would pass
    // over them unseen.
    if (result.headless) {
        for (const QCommandLineOption& option : {share, logFolder, profile})
            if (parser.isSet(option))
                return refuse({Kind::WindowOnly, QStringLiteral("--") + option.names().last()});
    }
    if (!result.scriptArguments.isEmpty() && result.scriptPath.isEmpty())
        return refuse({Kind::NeedsScript, QStringLiteral("-- ") + result.scriptArguments.first()});
    return result;
}

QString commandLineErrorText(const CommandLineError& error) {
    switch (error.kind) {
    case Kind::None:
        break;
    case Kind::UnknownOption:
        return QCoreApplication::translate("CommandLine", "未知的选项: %1").arg(error.subject);
    case Kind::MissingValue:
        return QCoreApplication::translate("CommandLine", "%1 后面缺少它的值").arg(error.subject);
    case Kind::UnexpectedValue:
        return QCoreApplication::translate("CommandLine", "%1 不带值").arg(error.subject);
    case Kind::ExtraArgument:
        return QCoreApplication::translate("CommandLine", "多余的参数: %1").arg(error.subject);
    case Kind::RepeatedOption:
        return QCoreApplication::translate("CommandLine", "%1 只能给出一次").arg(error.subject);
    case Kind::EmptyPort:
        return QCoreApplication::translate("CommandLine", "--port 需要一个设备");
    case Kind::ComPortOutOfRange:
        return QCoreApplication::translate("CommandLine", "串口 %1 不在 COM1 至 COM16 之内")
            .arg(error.subject);
    case Kind::BadAddress:
        // The reason comes from the address's own check, made now in the same language.
        return QCoreApplication::translate("CommandLine", "--port 不正确: %1")
            .arg(parseRemoteAddress(error.subject).error);
    case Kind::BadShareAddress:
        return QCoreApplication::translate("CommandLine", "--share 不正确: %1")
            .arg(parseRemoteAddress(error.subject).error);
    case Kind::BadSettings:
        // The reason comes from the settings' own check, made now in the same language.
        return QCoreApplication::translate("CommandLine", "--settings 不正确: %1")
            .arg(parseLineSettings(error.subject).error);
    case Kind::BadLanguage:
        return QCoreApplication::translate("CommandLine", "--language 只能是 zh 或 en: %1")
            .arg(error.subject);
    case Kind::EmptyLogFolder:
        return QCoreApplication::translate("CommandLine", "--log-dir 需要一个文件夹");
    case Kind::EmptyProfile:
        return QCoreApplication::translate("CommandLine", "--profile 需要一个配置的名称");
    case Kind::WindowOnly:
        return QCoreApplication::translate("CommandLine", "%1 只用于窗口, 不能与 --headless 同用")
            .arg(error.subject);
    case Kind::BadNumber:
        return QCoreApplication::translate("CommandLine", "不是允许范围内的整数: %1")
            .arg(error.subject);
    case Kind::BadChoice:
        return QCoreApplication::translate("CommandLine", "不是可选的值: %1").arg(error.subject);
    case Kind::NeedsScript:
        return QCoreApplication::translate("CommandLine", "%1 只能和 --script 一起使用")
            .arg(error.subject);
    }
    return QString();
}

QString commandLineHelp() {
    return QCoreApplication::translate(
        "CommandLine",
        "用法: velmora [--port 设备] [--settings 115200,N,8,1] [--share 地址]\n"
        "              [--language zh|en] [--log-dir 文件夹] [--profile 名称]\n"
        "       velmora --script 文件 [--port 设备] [--settings 参数] [--headless] [--quiet]\n"
        "               [--junit 文件] [--timeout 秒] [--script-memory MB]\n"
        "               [--line-ending none|cr|lf|crlf] [--encoding gb|utf-8|latin-1]\n"
        "               [-- 参数...]\n"
        "串口终端: 启动时打开所给的串口。\n"
        "\n"
        "  -p, --port 设备      设备路径 (/dev/ttyUSB0)、/dev 下的名称 (ttyUSB0),\n"
        "                       或 COM1 至 COM16; 设备路径用它所在的 COM 口, 否则用 COM1\n"
        "                       远程端口: tcp://、telnet:// 或 rfc2217://主机:端口\n"
        "  -s, --settings 参数  波特率,校验位,数据位,停止位 (默认 9600,N,8,1);\n"
        "                       波特率 50 至 4000000, 校验位 N O E S M,\n"
        "                       数据位 5 至 8, 停止位 1 或 2\n"
        "      --share 地址     在网络上共享打开的串口, 一次一个客户端:\n"
        "                       rfc2217://127.0.0.1:2217 (或 tcp://、telnet://);\n"
        "                       客户端的设置只在窗口里允许后才生效\n"
        "  -l, --language 语言  界面和本帮助的语言: zh 或 en\n"
        "                       (默认: 在窗口里选过的语言, 否则 zh)\n"
        "      --log-dir 文件夹 本次运行每次打开串口都记录到此文件夹里的新文件\n"
        "                       (文件名和其余选择照接收区菜单的 自动记录…)\n"
        "      --profile 名称   窗口打开串口后加载这个配置 (串口栏菜单的 配置…)\n"
        "      --script 文件    串口打开后运行这个 Lua 脚本 (参数放在 -- 之后)\n"
        "      --headless       不开窗口: 打开串口, 运行脚本, 然后结束;\n"
        "                       退出码 0 通过, 1 检查失败, 2 参数或串口出错,\n"
        "                       3 脚本出错, 124 超时, 130/143 被信号中止\n"
        "      --quiet          收到的数据不写到标准输出\n"
        "      --junit 文件     写出 JUnit XML 测试报告\n"
        "      --timeout 秒     脚本运行的最长时间\n"
        "      --script-memory MB\n"
        "                       脚本可用的内存 (默认 64)\n"
        "      --line-ending 行尾\n"
        "                       port.sendline 的行尾 (无窗口时默认 cr)\n"
        "      --encoding 编码  收发文本的编码 (无窗口时默认 gb)\n"
        "  -h, --help           显示本帮助\n"
        "  -v, --version        显示版本\n");
}
