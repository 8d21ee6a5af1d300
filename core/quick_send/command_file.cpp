// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/quick_send/command_file.h"

#include "core/quick_send/quick_command_list.h"
#include "core/small_file.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr QLatin1StringView kFormat{"velmora-commands"};
// The first version with script commands.
constexpr int kScriptVersion = 2;

// A refusal found inside one entry: what is wrong with it.
struct EntryError {
    QString what;
};

// The value as a whole number from minimum to maximum, or why not.
int wholeNumber(const QJsonObject& object, const QString& key, int minimum, int maximum) {
    const QJsonValue value = object.value(key);
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || std::trunc(number) != number || number < minimum || number > maximum)
        throw EntryError{QCoreApplication::translate("CommandFile", "\"%1\" 应是 %2~%3 之间的整数")
                             .arg(key)
                             .arg(minimum)
                             .arg(maximum)};
    return static_cast<int>(number);
}

QString text(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (!value.isString())
        throw EntryError{QCoreApplication::translate("CommandFile", "\"%1\" 应是文字").arg(key)};
    return value.toString();
}

bool flag(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return false;
    if (!value.isBool())
        throw EntryError{
            QCoreApplication::translate("CommandFile", "\"%1\" 应是 true 或 false").arg(key)};
    return value.toBool();
}

void refuseUnknownKeys(const QJsonObject& object, std::initializer_list<QLatin1StringView> known) {
    for (const QString& key : object.keys()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw EntryError{
                QCoreApplication::translate("CommandFile", "未知的项 \"%1\"").arg(key)};
    }
}

CommandStep stepFrom(const QJsonValue& value, qsizetype index) {
    const QString where = QCoreApplication::translate("CommandFile", "第 %1 步: ").arg(index + 1);
    if (!value.isObject())
        throw EntryError{where + QCoreApplication::translate("CommandFile", "不是一个对象")};
    const QJsonObject object = value.toObject();
    try {
        refuseUnknownKeys(object, {QLatin1StringView("send"), QLatin1StringView("waitMs"),
                                   QLatin1StringView("waitFor"), QLatin1StringView("regex"),
                                   QLatin1StringView("timeoutMs")});
        const int kinds = int(object.contains(QLatin1StringView("send"))) +
                          int(object.contains(QLatin1StringView("waitMs"))) +
                          int(object.contains(QLatin1StringView("waitFor")));
        if (kinds != 1)
            throw EntryError{QCoreApplication::translate(
                "CommandFile", "应有 \"send\"、\"waitMs\"、\"waitFor\" 其中之一")};
        CommandStep step;
        if (object.contains(QLatin1StringView("send"))) {
            step.text = text(object, QStringLiteral("send"));
        } else if (object.contains(QLatin1StringView("waitMs"))) {
            step.kind = CommandStep::Kind::Wait;
            step.ms = wholeNumber(object, QStringLiteral("waitMs"), QuickCommand::kMinMs,
                                  QuickCommand::kMaxWaitMs);
        } else {
            step.kind = CommandStep::Kind::WaitFor;
            step.text = text(object, QStringLiteral("waitFor"));
            step.regex = flag(object, QStringLiteral("regex"));
            step.ms = wholeNumber(object, QStringLiteral("timeoutMs"), QuickCommand::kMinMs,
                                  QuickCommand::kMaxWaitMs);
        }
        return step;
    } catch (const EntryError& error) {
        throw EntryError{where + error.what};
    }
}

QuickCommand scriptCommandFrom(const QJsonObject& object) {
    refuseUnknownKeys(object, {QLatin1StringView("name"), QLatin1StringView("script")});
    QuickCommand command;
    command.kind = QuickCommand::Kind::Script;
    command.name = text(object, QStringLiteral("name"));
    command.script = text(object, QStringLiteral("script"));
    if (const QString problem = commandProblem(command); !problem.isEmpty())
        throw EntryError{problem};
    return command;
}

QuickCommand commandFrom(const QJsonObject& object, int version) {
    if (version >= kScriptVersion && object.contains(QLatin1StringView("script")))
        return scriptCommandFrom(object);
    refuseUnknownKeys(object,
                      {QLatin1StringView("name"), QLatin1StringView("text"),
                       QLatin1StringView("steps"), QLatin1StringView("lineEnding"),
                       QLatin1StringView("hex"), QLatin1StringView("repeatMs"),
                       QLatin1StringView("checksum"), QLatin1StringView("checksumTurnedRound")});
    QuickCommand command;
    command.name = text(object, QStringLiteral("name"));
    const bool hasText = object.contains(QLatin1StringView("text"));
    if (hasText == object.contains(QLatin1StringView("steps")))
        throw EntryError{
            QCoreApplication::translate("CommandFile", "应有 \"text\" 或 \"steps\" 其中之一")};
    if (hasText) {
        command.steps = {
            CommandStep{CommandStep::Kind::Send, text(object, QStringLiteral("text"))}};
    } else {
        const QJsonValue steps = object.value(QLatin1StringView("steps"));
        if (!steps.isArray())
            throw EntryError{QCoreApplication::translate("CommandFile", "\"steps\" 应是一个列表")};
        const QJsonArray array = steps.toArray();
        if (array.size() > QuickCommand::kMaxSteps)
            throw EntryError{QCoreApplication::translate("CommandFile", "步骤超过 %1 个")
                                 .arg(QuickCommand::kMaxSteps)};
        command.steps.clear();
        for (qsizetype i = 0; i < array.size(); ++i)
            command.steps.append(stepFrom(array.at(i), i));
    }
    if (object.contains(QLatin1StringView("lineEnding")))
        command.lineEnding = text(object, QStringLiteral("lineEnding"));
    command.hex = flag(object, QStringLiteral("hex"));
    if (object.contains(QLatin1StringView("repeatMs")))
        command.repeatMs =
            wholeNumber(object, QStringLiteral("repeatMs"), 0, QuickCommand::kMaxRepeatMs);
    if (object.contains(QLatin1StringView("checksum")))
        command.checksum = text(object, QStringLiteral("checksum"));
    command.checksumTurnedRound = flag(object, QStringLiteral("checksumTurnedRound"));
    // What the file's structure allows may still be a command that cannot run.
    if (const QString problem = commandProblem(command); !problem.isEmpty())
        throw EntryError{problem};
    return command;
}

QJsonObject stepJson(const CommandStep& step) {
    switch (step.kind) {
    case CommandStep::Kind::Send:
        return {{QStringLiteral("send"), step.text}};
    case CommandStep::Kind::Wait:
        return {{QStringLiteral("waitMs"), step.ms}};
    case CommandStep::Kind::WaitFor: {
        QJsonObject object{{QStringLiteral("waitFor"), step.text},
                           {QStringLiteral("timeoutMs"), step.ms}};
        if (step.regex)
            object.insert(QStringLiteral("regex"), true);
        return object;
    }
    }
    return {};
}

QJsonObject commandJson(const QuickCommand& command) {
    if (command.isScript())
        return {{QStringLiteral("name"), command.name}, {QStringLiteral("script"), command.script}};
    QJsonObject object{{QStringLiteral("name"), command.name},
                       {QStringLiteral("lineEnding"), command.lineEnding}};
    if (command.isSequence()) {
        QJsonArray steps;
        for (const CommandStep& step : command.steps)
            steps.append(stepJson(step));
        object.insert(QStringLiteral("steps"), steps);
    } else {
        object.insert(QStringLiteral("text"), command.steps.front().text);
    }
    if (command.hex)
        object.insert(QStringLiteral("hex"), true);
    if (command.repeatMs != 0)
        object.insert(QStringLiteral("repeatMs"), command.repeatMs);
    if (!command.checksum.isEmpty())
        object.insert(QStringLiteral("checksum"), command.checksum);
    if (command.checksumTurnedRound)
        object.insert(QStringLiteral("checksumTurnedRound"), true);
    return object;
}

CommandFile::Reading refused(const QString& error) {
    return {{}, error};
}

} // namespace

namespace CommandFile {

int versionFor(const QList<QuickCommand>& commands) {
    const bool anyScript =
        std::any_of(commands.begin(), commands.end(),
                    [](const QuickCommand& command) { return command.isScript(); });
    return anyScript ? kScriptVersion : 1;
}

QByteArray toJson(const QList<QuickCommand>& commands) {
    QJsonArray array;
    for (const QuickCommand& command : commands)
        array.append(commandJson(command));
    const QJsonObject root{{QStringLiteral("format"), kFormat},
                           {QStringLiteral("version"), versionFor(commands)},
                           {QStringLiteral("commands"), array}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Reading fromJson(const QByteArray& json) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    const QJsonObject root = document.object();
    if (parseError.error != QJsonParseError::NoError || !document.isObject() ||
        root.value(QLatin1StringView("format")).toString() != kFormat)
        return refused(QCoreApplication::translate("CommandFile", "这不是快捷发送命令的文件。"));
    const QJsonValue version = root.value(QLatin1StringView("version"));
    if (!version.isDouble() || version.toDouble() < 1 ||
        std::trunc(version.toDouble()) != version.toDouble())
        return refused(QCoreApplication::translate("CommandFile", "文件的版本号有误。"));
    if (version.toDouble() > kVersion)
        return refused(QCoreApplication::translate(
                           "CommandFile", "文件的版本 %1 比本程序能读的版本 %2 新,请更新程序。")
                           .arg(version.toDouble())
                           .arg(kVersion));
    const QJsonValue commands = root.value(QLatin1StringView("commands"));
    if (!commands.isArray())
        return refused(
            QCoreApplication::translate("CommandFile", "文件中没有命令列表 \"commands\"。"));
    const QJsonArray array = commands.toArray();
    if (array.size() > QuickCommandList::kCapacity)
        return refused(QCoreApplication::translate("CommandFile", "文件中的命令超过 %1 条。")
                           .arg(QuickCommandList::kCapacity));
    Reading reading;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue entry = array.at(i);
        const QString name = entry.toObject().value(QLatin1StringView("name")).toString();
        const QString where =
            name.isEmpty() ? QCoreApplication::translate("CommandFile", "第 %1 条命令").arg(i + 1)
                           : QCoreApplication::translate("CommandFile", "第 %1 条命令 \"%2\"")
                                 .arg(i + 1)
                                 .arg(name);
        if (!entry.isObject())
            return refused(where + QCoreApplication::translate("CommandFile", ": 不是一个对象。"));
        try {
            reading.commands.append(commandFrom(entry.toObject(), int(version.toDouble())));
        } catch (const EntryError& error) {
            return refused(where + QStringLiteral(": ") + error.what);
        }
    }
    return reading;
}

Reading read(const QString& path) {
    const SmallFileReading file = readSmallFile(path, kMaxFileBytes);
    return file.error.isEmpty() ? fromJson(file.bytes) : refused(file.error);
}

QString write(const QString& path, const QList<QuickCommand>& commands) {
    return writeSmallFile(path, toJson(commands), kMaxFileBytes);
}

} // namespace CommandFile
