// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// How a file goes over the line: its bytes exactly as they are, the block protocols written
// here, or the two run as child processes (ZMODEM through lrzsz, Kermit through gkermit).
enum class TransferProtocol { Raw, Xmodem, Xmodem1k, Ymodem, Zmodem, Kermit };

// Which check an XMODEM block carries: the receiver chooses by asking with 'C' (CRC) or NAK
// (the 8-bit sum); a receiver of ours asks for the one chosen, and auto asks for CRC first.
enum class ModemCheck { Auto, Crc, Sum };

// The choices of a transfer, as the dialog and a script give them.
struct TransferOptions {
    TransferProtocol protocol = TransferProtocol::Xmodem;
    ModemCheck check = ModemCheck::Auto;
    // Retries of one block (or of the start) before the transfer gives up.
    int retries = 10;
    // How long an answer may take before the block is sent or asked for again.
    int timeoutMs = 10000;
    // A receiver drops the 0x1A padding at the end of an XMODEM file.
    bool trim = false;
    // A received file may replace one of the same name.
    bool replace = false;
    // A raw send waits this long after every paceBytes bytes; 0 sends as fast as the port
    // takes them.
    int delayMs = 0;
    int paceBytes = 1;

    friend bool operator==(const TransferOptions&, const TransferOptions&) = default;
};

// The protocol's name as scripts write it ("raw", "xmodem", "xmodem-1k", "ymodem", "zmodem",
// "kermit"), and back; nullopt for a name that is none of these.
[[nodiscard]] QString transferProtocolName(TransferProtocol protocol);
[[nodiscard]] std::optional<TransferProtocol> transferProtocolFromName(QStringView name);
// Whether the protocol is one of the block protocols written here.
[[nodiscard]] bool isModemProtocol(TransferProtocol protocol);
