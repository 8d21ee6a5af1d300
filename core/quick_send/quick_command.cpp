// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/quick_send/quick_command.h"

#include "core/send/hex_text.h"
#include "core/send/line_ending.h"
#include "core/send/send_area_text.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

bool knownLineEnding(const QString& key) {
    for (const LineEnding& ending : lineEndings())
        if (key == QLatin1StringView(ending.key))
            return true;
    return false;
}

// Why the step cannot be kept; empty when it can.
QString stepProblem(const QuickCommand& command, const CommandStep& step) {
    switch (step.kind) {
    case CommandStep::Kind::Send: {
        if (step.text.isEmpty())
            return QCoreApplication::translate("QuickCommand", "发送的内容为空");
        if (step.text.size() > QuickCommand::kMaxTextLength)
            return QCoreApplication::translate("QuickCommand", "发送的内容超过 %1 个字符")
                .arg(QuickCommand::kMaxTextLength);
        if (!command.hex)
            return {};
        const HexVerdict verdict = parseHexText(step.text);
        return verdict.valid ? QString() : hexErrorMessage(verdict);
    }
    case CommandStep::Kind::Wait:
        if (step.ms < QuickCommand::kMinMs || step.ms > QuickCommand::kMaxWaitMs)
            return QCoreApplication::translate("QuickCommand", "等待时间不在 1~%1 毫秒之内")
                .arg(QuickCommand::kMaxWaitMs);
        return {};
    case CommandStep::Kind::WaitFor:
        if (step.text.isEmpty())
            return QCoreApplication::translate("QuickCommand", "等待的内容为空");
        if (step.text.size() > QuickCommand::kMaxTextLength)
            return QCoreApplication::translate("QuickCommand", "等待的内容超过 %1 个字符")
                .arg(QuickCommand::kMaxTextLength);
        if (step.ms < QuickCommand::kMinMs || step.ms > QuickCommand::kMaxWaitMs)
            return QCoreApplication::translate("QuickCommand", "超时不在 1~%1 毫秒之内")
                .arg(QuickCommand::kMaxWaitMs);
        if (step.regex) {
            const QRegularExpression expression(step.text);
            if (!expression.isValid())
                return QCoreApplication::translate("QuickCommand", "正则表达式有误: %1")
                    .arg(expression.errorString());
        }
        return {};
    }
    return {};
}

} // namespace

QString oneLine(const QString& text) {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("↵"));
    line.replace(u'\n', u'↵');
    line.replace(u'\r', u'↵');
    return line;
}

QString commandProblem(const QuickCommand& command) {
    if (command.name.trimmed().isEmpty())
        return QCoreApplication::translate("QuickCommand", "名称为空");
    if (command.name.size() > QuickCommand::kMaxNameLength)
        return QCoreApplication::translate("QuickCommand", "名称超过 %1 个字符")
            .arg(QuickCommand::kMaxNameLength);
    if (command.isScript()) {
        if (command.script.trimmed().isEmpty())
            return QCoreApplication::translate("QuickCommand", "脚本为空");
        if (command.script.size() > QuickCommand::kMaxScriptLength)
            return QCoreApplication::translate("QuickCommand", "脚本超过 %1 个字符")
                .arg(QuickCommand::kMaxScriptLength);
        return {};
    }
    if (command.steps.isEmpty())
        return QCoreApplication::translate("QuickCommand", "没有步骤");
    if (command.steps.size() > QuickCommand::kMaxSteps)
        return QCoreApplication::translate("QuickCommand", "步骤超过 %1 个")
            .arg(QuickCommand::kMaxSteps);
    if (!knownLineEnding(command.lineEnding))
        return QCoreApplication::translate("QuickCommand", "未知的行尾 \"%1\"")
            .arg(command.lineEnding);
    if (!command.checksum.isEmpty()) {
        if (const ChecksumVerdict verdict = parseChecksum(command.checksum); !verdict.checksum)
            return QCoreApplication::translate("QuickCommand", "校验: %1").arg(verdict.error);
    }
    if (command.repeatMs != 0 &&
        (command.repeatMs < QuickCommand::kMinMs || command.repeatMs > QuickCommand::kMaxRepeatMs))
        return QCoreApplication::translate("QuickCommand", "重复周期不在 1~%1 毫秒之内")
            .arg(QuickCommand::kMaxRepeatMs);
    for (qsizetype i = 0; i < command.steps.size(); ++i) {
        const QString problem = stepProblem(command, command.steps[i]);
        if (!problem.isEmpty())
            return QCoreApplication::translate("QuickCommand", "第 %1 步: %2")
                .arg(i + 1)
                .arg(problem);
    }
    return {};
}

ChecksumSetting commandChecksum(const QuickCommand& command,
                                const ChecksumSetting& sendAreaChecksum) {
    if (command.checksum.isEmpty())
        return sendAreaChecksum;
    return {parseChecksum(command.checksum).checksum.value_or(Checksum()),
            command.checksumTurnedRound};
}

QByteArray sendStepBytes(const QuickCommand& command, const CommandStep& step,
                         TextEncoding encoding, const ChecksumSetting& sendAreaChecksum) {
    const ChecksumSetting checksum = commandChecksum(command, sendAreaChecksum);
    // Hex text writes its line breaks itself: no line ending follows the checksum.
    if (command.hex)
        return withChecksum(parseHexText(step.text).bytes, {}, checksum.checksum,
                            checksum.turnedRound);
    const QByteArrayView ending = lineEndingByKey(command.lineEnding).bytes;
    return withChecksum(withLineEnding(sendAreaBytes(step.text, encoding), ending), ending,
                        checksum.checksum, checksum.turnedRound);
}

QString describeCommand(const QuickCommand& command) {
    if (command.isScript()) {
        const QString firstLine = command.script.trimmed().section(u'\n', 0, 0).trimmed();
        return QCoreApplication::translate("QuickCommand", "Lua 脚本: %1").arg(firstLine);
    }
    QStringList steps;
    for (const CommandStep& step : command.steps)
        steps << describeStep(step);
    return steps.join(QStringLiteral(" → "));
}

QString describeStep(const CommandStep& step) {
    switch (step.kind) {
    case CommandStep::Kind::Send:
        return QCoreApplication::translate("QuickCommand", "发送 %1").arg(oneLine(step.text));
    case CommandStep::Kind::Wait:
        return QCoreApplication::translate("QuickCommand", "等待 %1 毫秒").arg(step.ms);
    case CommandStep::Kind::WaitFor:
        return (step.regex
                    ? QCoreApplication::translate("QuickCommand", "等待匹配 /%1/ (超时 %2 毫秒)")
                    : QCoreApplication::translate("QuickCommand", "等待 \"%1\" (超时 %2 毫秒)"))
            .arg(oneLine(step.text))
            .arg(step.ms);
    }
    return {};
}
