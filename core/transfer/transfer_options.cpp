// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/transfer_options.h"

#include <array>
#include <utility>

namespace {

// Ties each transfer protocol to the name scripts write for it. Both lookups scan this one table,
// so name and value agree in either direction. A protocol without an entry here would get an empty
// name and could not be chosen by name.
constexpr std::array<std::pair<TransferProtocol, const char*>, 6> kNames{{
    {TransferProtocol::Raw, "raw"},
    {TransferProtocol::Xmodem, "xmodem"},
    {TransferProtocol::Xmodem1k, "xmodem-1k"},
    {TransferProtocol::Ymodem, "ymodem"},
    {TransferProtocol::Zmodem, "zmodem"},
    {TransferProtocol::Kermit, "kermit"},
}};

} // namespace

QString transferProtocolName(TransferProtocol protocol) {
    for (const auto& [p, name] : kNames)
        if (p == protocol)
            return QString::fromLatin1(name);
    return {};
}

// The case is ignored but the whole name must match: "XMODEM-1K" gives Xmodem1k, "xmodem1k" gives
// nullopt.
std::optional<TransferProtocol> transferProtocolFromName(QStringView name) {
    for (const auto& [p, known] : kNames)
        if (name.compare(QLatin1StringView(known), Qt::CaseInsensitive) == 0)
            return p;
    return std::nullopt;
}

bool isModemProtocol(TransferProtocol protocol) {
    return protocol == TransferProtocol::Xmodem || protocol == TransferProtocol::Xmodem1k ||
           protocol == TransferProtocol::Ymodem;
}
