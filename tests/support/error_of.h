// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/serial_port.h"

#include <QString>
#include <QVariant>

// The message of the SerialError that call raises; a null text when it raises none.
template <typename Call> QString errorOf(Call&& call) {
    try {
        call();
    } catch (const SerialError& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// The SerialError a QSignalSpy recorded as a signal's argument (it has no empty state, so
// QVariant::value() cannot make one).
inline const SerialError& recordedError(const QVariant& argument) {
    return *static_cast<const SerialError*>(argument.constData());
}
