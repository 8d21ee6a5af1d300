// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// What the terminal's engine sends for a key and around a paste, which follow the modes the
// board set (application cursor keys, bracketed paste). The screen answers directly; the
// console's threaded terminal answers under its lock.
class ConsoleKeyEncoder {
  public:
    virtual ~ConsoleKeyEncoder() = default;
    // libvterm's key and modifier codes.
    [[nodiscard]] virtual QByteArray keyBytes(int vtermKey, int vtermModifiers) = 0;
    [[nodiscard]] virtual QByteArray pasteStart() = 0;
    [[nodiscard]] virtual QByteArray pasteEnd() = 0;
};
