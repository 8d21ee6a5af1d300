// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fake_serial_port.h"
#include "session/session.h"
#include "test_platform.h"
#include "ui/window/contact_window.h"
#include "ui/window/main_window.h"

#include <memory>

// The main window on the test platform and the scripted port, started as at start-up. With
// contactWindow, the hidden contact window is created after the start, as at start-up.
struct WindowFixture {
    TestPlatform platform;
    FakeSerialPort port;
    Session session{port};
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ContactWindow> contact;

    explicit WindowFixture(bool start = true, bool contactWindow = false) {
        window = std::make_unique<MainWindow>(session, platform);
        if (start)
            window->start();
        if (contactWindow) {
            contact = std::make_unique<ContactWindow>();
            window->setContactWindow(contact.get());
        }
    }

    // The window's control of that name; a test without it stops at once.
    template <typename W = QWidget> [[nodiscard]] W* find(const char* name) const {
        W* widget = window->findChild<W*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
};
