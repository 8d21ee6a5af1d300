// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pty_pair.h"
#include "serial/qt_serial_port.h"
#include "session/session.h"
#include "test_platform.h"
#include "ui/window/main_window.h"

#include <memory>

// The main window on the real port with COM1 on a fresh pseudo-terminal pair, started as at
// start-up. Destroyed window first, device last.
struct DeviceWindow {
    PtyPair pty;
    TestPlatform platform;
    std::unique_ptr<QtSerialPort> port;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;

    DeviceWindow() {
        qputenv("VELMORA_COM1", pty.slavePath().toLocal8Bit());
        port = std::make_unique<QtSerialPort>();
        session = std::make_unique<Session>(*port);
        window = std::make_unique<MainWindow>(*session, platform);
        window->start();
    }

    // The window's control of that name; a test without it stops at once.
    template <typename W = QWidget> [[nodiscard]] W* find(const char* name) const {
        W* widget = window->findChild<W*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
};
