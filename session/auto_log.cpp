// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/auto_log.h"

#include "core/receive/log_file_name.h"
#include "serial/port_map.h"
#include "session/session.h"

#include <QDateTime>

// Ties the log writer to the session's signals: opening starts a file if the log is on, raw chunks
// go to the writer with their arrival time, and closing stops it. The session's demand, keyed by
// this object, is raised while a file is written and withdrawn when it ends or fails.
AutoLog::AutoLog(Session& session, QObject* parent)
    : QObject(parent), m_session(session), m_clock(&QDateTime::currentMSecsSinceEpoch) {
    connect(&m_session, &Session::opened, this, [this] {
        if (m_on)
            startFile();
    });
    connect(&m_session, &Session::closed, this, &AutoLog::stopFile);
    connect(&m_session, &Session::rawReceived, this, [this](const ReceivedChunk& chunk) {
        m_writer.write(chunk.bytes, chunk.arrival.time);
    });
    connect(&m_writer, &AutoLogWriter::fileStarted, this, &AutoLog::fileStarted);
    connect(&m_writer, &AutoLogWriter::failed, this, &AutoLog::onFailed);
}

void AutoLog::setOn(bool on) {
    if (on == m_on)
        return;
    // Set before a file is started or stopped, as both emit changed() themselves and receivers may
    // ask isOn().
    m_on = on;
    if (on && m_session.isOpen())
        startFile();
    else if (!on)
        stopFile();
    emit changed();
}

void AutoLog::startFile() {
    const int port = m_session.portNumber();
    const QString device = devicePathForPort(port);
    const QString name = logPortName(device.isEmpty() ? QStringLiteral("COM%1").arg(port) : device);
    m_writer.start(name, QDateTime::fromMSecsSinceEpoch(m_clock()));
    // Follows the writer's state after start(), so a file that did not start leaves no demand
    // behind.
    m_session.setDemand(this, m_writer.isRunning());
    emit changed();
}

void AutoLog::stopFile() {
    m_writer.stop();
    m_session.setDemand(this, false);
    emit changed();
}

void AutoLog::onFailed(const QString& message) {
    // Off before the signals go out, so the next open starts no file.
    m_on = false;
    m_session.setDemand(this, false);
    emit failed(message);
    emit changed();
}
