#pragma once

#include "ui/platform.h"

#include <exception>
#include <utility>

// Runs one event handler. An exception it raises is shown by the default exception
// display and goes no further, so Qt's event dispatch is never unwound by one.
template <typename Handler> void Guarded(Platform& platform, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& e) {
        platform.showException(QString::fromUtf8(e.what()));
    } catch (...) {
        platform.showException(QString());
    }
}
