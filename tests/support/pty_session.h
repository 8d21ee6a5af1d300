// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/qt_serial_port.h"
#include "session/session.h"
#include "support/pty_pair.h"

#include <QtGlobal>

// A session on COM1 pointed at a fresh pseudo-terminal, opened at 9600,N,8,1 unless the test
// asks to open it itself (to set the session up first).
struct PtySession {
    enum Start { Open, Closed };

    PtyPair pty;
    QtSerialPort port;
    Session session{port};

    explicit PtySession(Start start = Open) {
        qputenv("VELMORA_COM1", pty.slavePath().toLocal8Bit());
        if (start == Open)
            session.open();
    }
    ~PtySession() { qunsetenv("VELMORA_COM1"); }
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;
};
