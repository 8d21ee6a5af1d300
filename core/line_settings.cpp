// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/line_settings.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

LineSettingsResult refused(const QString& why) {
    return {std::nullopt, why};
}

// A field of ASCII digits only, as a number; nothing for anything else or an overflow.
std::optional<qint64> wholeNumber(const QString& field) {
    if (field.isEmpty() || field.size() > 10)
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : field) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

std::optional<Parity> parityFromLetter(const QString& field) {
    if (field.size() != 1)
        return std::nullopt;
    switch (field.at(0).toUpper().unicode()) {
    case u'N':
        return Parity::None;
    case u'O':
        return Parity::Odd;
    case u'E':
        return Parity::Even;
    case u'S':
        return Parity::Space;
    case u'M':
        return Parity::Mark;
    default:
        return std::nullopt;
    }
}

} // namespace

LineSettingsResult parseLineSettings(const QString& text) {
    const QStringList fields = text.split(u',');
    if (fields.size() != 4)
        return refused(QCoreApplication::translate(
                           "LineSettings", "设置 \"%1\" 应有四项: 波特率,校验位,数据位,停止位")
                           .arg(text));
    const QString& baud = fields[0];
    const QString& parity = fields[1];
    const QString& dataBits = fields[2];
    const QString& stopBits = fields[3];
    if (baud.isEmpty())
        return refused(
            QCoreApplication::translate("LineSettings", "设置 \"%1\": 缺少波特率").arg(text));
    if (parity.isEmpty())
        return refused(
            QCoreApplication::translate("LineSettings", "设置 \"%1\": 缺少校验位").arg(text));
    if (dataBits.isEmpty())
        return refused(
            QCoreApplication::translate("LineSettings", "设置 \"%1\": 缺少数据位").arg(text));
    if (stopBits.isEmpty())
        return refused(
            QCoreApplication::translate("LineSettings", "设置 \"%1\": 缺少停止位").arg(text));

    LineSettings settings;
    const auto rate = wholeNumber(baud);
    if (!rate || *rate < MinBaudRate || *rate > MaxBaudRate)
        return refused(
            QCoreApplication::translate("LineSettings", "波特率 \"%1\" 不是 %2 至 %3 之间的整数")
                .arg(baud)
                .arg(MinBaudRate)
                .arg(MaxBaudRate));
    settings.baudRate = static_cast<qint32>(*rate);

    const auto parityValue = parityFromLetter(parity);
    if (!parityValue)
        return refused(
            QCoreApplication::translate("LineSettings", "校验位 \"%1\" 不是 N、O、E、S、M 之一")
                .arg(parity));
    settings.parity = *parityValue;

    const auto bits = wholeNumber(dataBits);
    if (!bits || *bits < 5 || *bits > 8)
        return refused(
            QCoreApplication::translate("LineSettings", "数据位 \"%1\" 不是 5、6、7 或 8")
                .arg(dataBits));
    settings.dataBits = int(*bits);

    // The line takes 1 or 2 stop bits; 1.5 has no setting on this system.
    if (stopBits == u"1")
        settings.stopBits = 1;
    else if (stopBits == u"2")
        settings.stopBits = 2;
    else
        return refused(
            QCoreApplication::translate("LineSettings", "停止位 \"%1\" 不是 1 或 2").arg(stopBits));

    return {settings, QString()};
}

QString formatSettingsText(const QString& baudRate, const QString& parity, const QString& dataBits,
                           const QString& stopBits) {
    return baudRate + u',' + parity.left(1) + u',' + dataBits + u',' + stopBits;
}

QStringList settingsBoxTexts(const LineSettings& settings) {
    return {QString::number(settings.baudRate), parityItems().at(int(settings.parity)),
            QString::number(settings.dataBits), QString::number(settings.stopBits)};
}

const QStringList& baudRateItems() {
    static const QStringList items{"110",   "300",   "600",   "1200",  "2400",  "4800",  "9600",
                                   "14400", "19200", "38400", "56000", "57600", "115200"};
    return items;
}

const QStringList& parityItems() {
    static const QStringList items{"NONE", "ODD", "EVEN", "SPACE", "MARK"};
    return items;
}

const QStringList& dataBitsItems() {
    static const QStringList items{"5", "6", "7", "8"};
    return items;
}

const QStringList& stopBitsItems() {
    static const QStringList items{"1", "2"};
    return items;
}
