// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fake_serial_port.h"
#include "session/session.h"
#include "test_platform.h"
#include "ui/controls/shape.h"
#include "ui/port/port_panel.h"

#include <QWidget>

// The port column on a plain widget of its size in the window, on the test platform and the
// scripted port; started as at start-up unless told otherwise.
struct PortColumn {
    TestPlatform platform;
    FakeSerialPort port;
    Session session{port};
    QWidget column;
    PortPanel panel{session, platform, &column};

    explicit PortColumn(bool start = true) {
        column.resize(129, 324);
        panel.setGeometry(0, 0, 129, 163);
        if (start)
            panel.start();
    }
    template <typename W> [[nodiscard]] W* find(const char* name) {
        W* widget = column.findChild<W*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    [[nodiscard]] QColor lamp() { return find<Shape>("U_Status")->fill(); }
};
