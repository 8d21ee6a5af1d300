// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/serial_port.h"

#include <QMap>

// What the port column's menu remembers between runs, loaded and saved in one place.
struct PortChoices {
    LineControls controls; // DTR, RTS and the flow control
    bool reconnect = false;
    // The remote ports chosen in the menu: COM number and address.
    QMap<int, QString> remotePorts;
    // The address the port was last shared at, and whether the client may change settings.
    QString shareAddress;
    bool shareSettingsAllowed = false;

    // A flow control stored under a name no longer known reads as none.
    [[nodiscard]] static PortChoices load();
    void save() const;
};
