// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/transfer_presets.h"

#include <QtGlobal>
#include <array>

namespace {

// Holds the fixed list of ready protocol and check choices and hands it out as a view, in the
// order written. The labels are only marked for translation here, so whoever shows one has to
// translate it in the "TransferPresets" context.
constexpr std::array kPresets{
    TransferPreset{QT_TRANSLATE_NOOP("TransferPresets", "U-Boot loady (YMODEM)"),
                   TransferProtocol::Ymodem, ModemCheck::Crc},
    TransferPreset{QT_TRANSLATE_NOOP("TransferPresets", "U-Boot loadx (XMODEM-CRC, 128)"),
                   TransferProtocol::Xmodem, ModemCheck::Crc},
    TransferPreset{QT_TRANSLATE_NOOP("TransferPresets", "U-Boot loadb (Kermit)"),
                   TransferProtocol::Kermit, ModemCheck::Auto},
    TransferPreset{QT_TRANSLATE_NOOP("TransferPresets", "引导 ROM (XMODEM, 128, 累加和或 CRC)"),
                   TransferProtocol::Xmodem, ModemCheck::Auto},
    TransferPreset{QT_TRANSLATE_NOOP("TransferPresets", "XMODEM-1K"), TransferProtocol::Xmodem1k,
                   ModemCheck::Auto},
    TransferPreset{QT_TRANSLATE_NOOP("TransferPresets", "ZMODEM"), TransferProtocol::Zmodem,
                   ModemCheck::Auto},
};

} // namespace

// The span points into the static array, so it stays valid for the whole run.
std::span<const TransferPreset> transferPresets() {
    return kPresets;
}
