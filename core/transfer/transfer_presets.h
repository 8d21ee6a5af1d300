// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/transfer/transfer_options.h"

#include <span>

// A ready choice of protocol and options for the boards engineers meet.
struct TransferPreset {
    const char* label; // translated in the "TransferPresets" context
    TransferProtocol protocol;
    ModemCheck check;
};

// In menu order: U-Boot's loady, loadx and loadb, a boot ROM's 128-byte XMODEM, XMODEM-1K,
// ZMODEM.
[[nodiscard]] std::span<const TransferPreset> transferPresets();
