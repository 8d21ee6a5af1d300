// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// A serial port on another host, reached over the network: raw bytes over TCP (tcp://), telnet
// without port control (telnet://), or telnet with the COM-port option that carries line
// settings, modem lines and break (rfc2217://).
struct RemoteAddress {
    enum class Kind { Raw, Telnet, ComPortControl };

    Kind kind = Kind::Raw;
    QString host; // a name, an IPv4 address, or an IPv6 address without its brackets
    quint16 port = 0;

    // Whether line settings, modem lines and break reach the device.
    [[nodiscard]] bool carriesSettings() const { return kind == Kind::ComPortControl; }
    // The address as the user writes it: "rfc2217://[::1]:2000".
    [[nodiscard]] QString text() const;

    friend bool operator==(const RemoteAddress&, const RemoteAddress&) = default;
};

// The outcome of reading an address: the address, or why the text is refused.
struct RemoteAddressResult {
    std::optional<RemoteAddress> address; // set when the text is accepted
    QString error;                        // the reason for a refusal; empty when accepted

    [[nodiscard]] bool accepted() const { return address.has_value(); }
};

// Whether text names a remote port rather than a device path: it starts with a scheme ("xyz://").
[[nodiscard]] bool isRemoteAddress(const QString& text);

// Reads "SCHEME://HOST:PORT": the scheme tcp, telnet or rfc2217 (either case), a host name, an
// IPv4 address or an IPv6 address in brackets, and a port from 1 to 65535.
[[nodiscard]] RemoteAddressResult parseRemoteAddress(const QString& text);
