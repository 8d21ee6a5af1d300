// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/serial_port.h"
#include "ui/platform/platform.h"
#include "ui/platform/serial_failure_text.h"

#include <QObject>
#include <exception>
#include <utility>

// Runs one event handler. An exception it raises is shown by the default exception
// display and goes no further, so Qt's event dispatch is never unwound by one. A failure of the
// port is shown in the window's language.
template <typename Handler> void runGuarded(Platform& platform, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const SerialError& e) {
        platform.showException(serialFailureText(e));
    } catch (const std::exception& e) {
        platform.showException(QString::fromUtf8(e.what()));
    } catch (...) {
        platform.showException(QString());
    }
}

// Connects a signal to a handler of receiver, entered through the guard.
template <typename Sender, typename Signal, typename Receiver>
void connectGuarded(Platform& platform, Sender* sender, Signal signal, Receiver* receiver,
                    void (Receiver::*handler)()) {
    QObject::connect(
        sender, signal, receiver,
        [&platform, receiver, handler] {
            runGuarded(
                platform, [receiver, handler] { (receiver->*handler)(); });
        });
}
