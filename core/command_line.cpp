// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/command_line.h"

#include "core/remote_address.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

CommandLine refused(const QString& error) {
    CommandLine result;
    result.action = CommandLine::Action::Refuse;
    result.error = error;
    return result;
}

// Sets the port of result from a --port value; gives the error, empty when accepted.
QString readPort(const QString& value, CommandLine& result) {
    static const QRegularExpression comName(QStringLiteral("^COM(\\d{1,2})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (value.isEmpty())
        return QStringLiteral("--port 需要一个设备");
    if (const QRegularExpressionMatch com = comName.match(value); com.hasMatch()) {
        const int number = com.captured(1).toInt();
        if (number < 1 || number > 16)
            return QStringLiteral("串口 %1 不在 COM1 至 COM16 之内").arg(value);
        result.comPort = number;
        return QString();
    }
    // An address stands for a port on another host, as a path does for a device.
    if (isRemoteAddress(value)) {
        const RemoteAddressResult address = parseRemoteAddress(value);
        if (!address.accepted())
            return QStringLiteral("--port: %1").arg(address.error);
        result.devicePath = address.address->text();
        return QString();
    }
    // A bare name is a device under /dev, as ttyUSB0 for /dev/ttyUSB0.
    result.devicePath = value.contains(u'/') ? value : QStringLiteral("/dev/") + value;
    return QString();
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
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
    parser.addOptions({help, version, port, settings, language});
    if (!parser.parse(arguments))
        return refused(parser.errorText());
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty())
        return refused(QStringLiteral("多余的参数: %1").arg(extra.first()));
    for (const QCommandLineOption& option : {port, settings, language}) {
        if (parser.values(option).size() > 1)
            return refused(QStringLiteral("--%1 只能给出一次").arg(option.names().last()));
    }

    CommandLine result;
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::ShowHelp;
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::ShowVersion;
        return result;
    }
    if (parser.isSet(port)) {
        if (const QString error = readPort(parser.value(port), result); !error.isEmpty())
            return refused(error);
    }
    if (parser.isSet(settings)) {
        const LineSettingsResult parsed = parseLineSettings(parser.value(settings));
        if (!parsed.accepted())
            return refused(QStringLiteral("--settings 不正确: %1").arg(parsed.error));
        result.settings = parsed.settings;
    }
    if (parser.isSet(language)) {
        const QString value = parser.value(language).toLower();
        if (value != u"zh" && value != u"en")
            return refused(
                QStringLiteral("--language 只能是 zh 或 en: %1").arg(parser.value(language)));
        result.language = value;
    }
    return result;
}

QString commandLineHelp() {
    return QStringLiteral(
        "用法: velmora [--port 设备] [--settings 115200,N,8,1] [--language zh|en]\n"
        "串口终端: 启动时打开所给的串口。\n"
        "\n"
        "  -p, --port 设备      设备路径 (/dev/ttyUSB0)、/dev 下的名称 (ttyUSB0),\n"
        "                       或 COM1 至 COM16; 设备路径由 COM1 代表\n"
        "                       远程端口: tcp://、telnet:// 或 rfc2217://主机:端口\n"
        "  -s, --settings 参数  波特率,校验位,数据位,停止位 (默认 9600,N,8,1);\n"
        "                       波特率 50 至 4000000, 校验位 N O E S M\n"
        "  -l, --language 语言  界面语言: zh 或 en\n"
        "  -h, --help           显示本帮助\n"
        "  -v, --version        显示版本\n");
}
