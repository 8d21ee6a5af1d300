// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/serial_port.h"

#include <QString>

// The message of the SerialError that call raises; a null text when it raises none.
template <typename Call> QString errorOf(Call&& call) {
    try {
        call();
    } catch (const SerialError& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}
