// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/platform.h"

#include <QObject>
#include <exception>
#include <utility>

// Runs one event handler. An exception it raises is shown by the default exception
// display and goes no further, so Qt's event dispatch is never unwound by one.
template <typename Handler> void runGuarded(Platform& platform, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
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
    QObject::connect(sender, signal, receiver, [&platform, receiver, handler] {
        runGuarded(platform, [receiver, handler] { (receiver->*handler)(); });
    });
}
