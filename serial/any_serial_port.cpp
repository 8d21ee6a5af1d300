// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/any_serial_port.h"

#include "core/remote_address.h"
#include "serial/port_map.h"

AnySerialPort::AnySerialPort(QObject* parent) : SerialPort(parent) {
    for (SerialPort* port :
         {static_cast<SerialPort*>(&m_local), static_cast<SerialPort*>(&m_remote)}) {
        connect(port, &SerialPort::failed, this, &SerialPort::failed);
        connect(port, &SerialPort::settingNotTaken, this, &SerialPort::settingNotTaken);
    }
}

SerialPort& AnySerialPort::portFor(int port) {
    if (isRemoteAddress(devicePathForPort(port)))
        return m_remote;
    return m_local;
}

void AnySerialPort::checkSettings(int port, const LineSettings& settings) {
    portFor(port).checkSettings(port, settings);
}

void AnySerialPort::open(int port, const LineSettings& settings) {
    if (m_active->isOpen())
        return;
    m_active = &portFor(port);
    m_active->open(port, settings);
}

void AnySerialPort::close() {
    m_active->close();
}

// A closed port keeps the controls for the next open, of either kind; an open one sets them
// on its device first, which may refuse them.
void AnySerialPort::setLineControls(const LineControls& controls) {
    m_active->setLineControls(controls);
    SerialPort& other = m_active == &m_local ? static_cast<SerialPort&>(m_remote)
                                             : static_cast<SerialPort&>(m_local);
    other.setLineControls(controls);
}
