// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/remote_address.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace {

struct Scheme {
    QLatin1StringView name;
    RemoteAddress::Kind kind;
};

constexpr std::array<Scheme, 3> kSchemes{{
    {QLatin1StringView("tcp"), RemoteAddress::Kind::Raw},
    {QLatin1StringView("telnet"), RemoteAddress::Kind::Telnet},
    {QLatin1StringView("rfc2217"), RemoteAddress::Kind::ComPortControl},
}};

RemoteAddressResult refused(const QString& error) {
    return {std::nullopt, error};
}

// A host name: labels of letters, digits and inner hyphens, separated by dots. Dotted digits
// alone must make an IPv4 address.
bool isHostName(const QString& host) {
    static const QRegularExpression label(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression dottedDigits(QStringLiteral("^[0-9.]+$"));
    if (host.isEmpty() || host.size() > 253)
        return false;
    if (dottedDigits.match(host).hasMatch()) {
        const QStringList parts = host.split(u'.');
        if (parts.size() != 4)
            return false;
        for (const QString& part : parts) {
            bool number = false;
            if (part.isEmpty() || part.size() > 3 || part.toInt(&number) > 255 || !number)
                return false;
        }
        return true;
    }
    const QStringList labels = host.split(u'.');
    return std::all_of(labels.begin(), labels.end(),
                       [](const QString& part) { return label.match(part).hasMatch(); });
}

// The inside of brackets: hexadecimal groups and colons, with at most one "::", or an IPv4
// address at the end.
bool isIpv6(const QString& host) {
    static const QRegularExpression shape(QStringLiteral("^[0-9A-Fa-f:.]+$"));
    if (!shape.match(host).hasMatch() || !host.contains(u':'))
        return false;
    return host.count(QStringLiteral("::")) <= 1 && !host.contains(QStringLiteral(":::"));
}

} // namespace

QString RemoteAddress::text() const {
    QString scheme;
    for (const Scheme& each : kSchemes)
        if (each.kind == kind)
            scheme = each.name;
    const QString shownHost = host.contains(u':') ? u'[' + host + u']' : host;
    return QStringLiteral("%1://%2:%3").arg(scheme, shownHost).arg(port);
}

bool isRemoteAddress(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(text).hasMatch();
}

RemoteAddressResult parseRemoteAddress(const QString& text) {
    const qsizetype separator = text.indexOf(QStringLiteral("://"));
    if (separator < 0)
        return refused(
            QCoreApplication::translate("RemoteAddress",
                                        "%1 不是地址: 主机前要写 tcp://、telnet:// 或 rfc2217://")
                .arg(text));
    const QString schemeName = text.left(separator).toLower();
    const auto scheme = std::find_if(kSchemes.begin(), kSchemes.end(),
                                     [&](const Scheme& each) { return each.name == schemeName; });
    if (scheme == kSchemes.end())
        return refused(
            QCoreApplication::translate(
                "RemoteAddress", "未知的地址种类 %1://: 请用 tcp://、telnet:// 或 rfc2217://")
                .arg(text.left(separator)));
    const QString rest = text.mid(separator + 3);
    QString host;
    QString portText;
    if (rest.startsWith(u'[')) {
        const qsizetype close = rest.indexOf(u']');
        if (close < 0)
            return refused(QCoreApplication::translate("RemoteAddress", "%1: IPv6 地址缺少右括号 ]")
                               .arg(text));
        host = rest.mid(1, close - 1);
        if (!isIpv6(host))
            return refused(QCoreApplication::translate("RemoteAddress", "%1: [%2] 不是 IPv6 地址")
                               .arg(text, host));
        if (rest.mid(close + 1, 1) != u":")
            return refused(
                QCoreApplication::translate("RemoteAddress", "%1: 主机后面要有端口 (主机:端口)")
                    .arg(text));
        portText = rest.mid(close + 2);
    } else {
        const qsizetype colon = rest.lastIndexOf(u':');
        if (colon < 0)
            return refused(
                QCoreApplication::translate("RemoteAddress", "%1: 主机后面要有端口 (主机:端口)")
                    .arg(text));
        host = rest.left(colon);
        portText = rest.mid(colon + 1);
        if (host.contains(u':'))
            return refused(QCoreApplication::translate("RemoteAddress",
                                                       "%1: IPv6 地址要写在方括号里 ([::1]:端口)")
                               .arg(text));
        if (host.isEmpty())
            return refused(QCoreApplication::translate("RemoteAddress", "%1: 缺少主机").arg(text));
        if (!isHostName(host))
            return refused(QCoreApplication::translate("RemoteAddress", "%1: %2 不是主机名或地址")
                               .arg(text, host));
    }
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const int port = portText.toInt();
    if (!digits.match(portText).hasMatch() || port < 1 || port > 65535)
        return refused(
            QCoreApplication::translate("RemoteAddress", "%1: 端口必须是 1 至 65535 的数字")
                .arg(text));
    return {RemoteAddress{scheme->kind, host, quint16(port)}, QString()};
}
