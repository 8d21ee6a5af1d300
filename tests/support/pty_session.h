// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/qt_serial_port.h"
#include "session/session.h"
#include "support/pty_pair.h"

#include <QByteArray>
#include <QtGlobal>

// A session on COM1 (or the COM number given) pointed at a fresh pseudo-terminal, opened at
// 9600,N,8,1 unless the test asks to open it itself (to set the session up first).
struct PtySession {
    enum Start { Open, Closed };

    PtyPair pty;
    QtSerialPort port;
    Session session{port};

    explicit PtySession(Start start = Open, int comNumber = 1)
        : m_variable("VELMORA_COM" + QByteArray::number(comNumber)) {
        qputenv(m_variable.constData(), pty.slavePath().toLocal8Bit());
        session.setPortNumber(comNumber);
        if (start == Open)
            session.open();
    }
    ~PtySession() { qunsetenv(m_variable.constData()); }
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

  private:
    QByteArray m_variable;
};
