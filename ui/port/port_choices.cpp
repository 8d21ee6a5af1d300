// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/port/port_choices.h"

#include "serial/port_map.h"
#include "ui/choices/settings_keys.h"

#include <QSettings>

// Keeps the port menu's choices in QSettings, one key per value, with load() and save() as mirror
// images: a key or format changed in one must change in the other. A missing key falls back to its
// default here, so a first run starts with DTR and RTS on and reconnecting off.
PortChoices PortChoices::load() {
    namespace Keys = SettingsKeys::Port;
    const QSettings settings;
    PortChoices choices;
    choices.controls.dataTerminalReady = settings.value(Keys::DataTerminalReady, true).toBool();
    choices.controls.requestToSend = settings.value(Keys::RequestToSend, true).toBool();
    choices.controls.flowControl =
        kFlowControlNames.valueOf(settings.value(Keys::FlowControl).toString())
            .value_or(FlowControl::None);
    choices.reconnect = settings.value(Keys::Reconnect, false).toBool();
    // Stored as "3=rfc2217://host:2000", one for each port.
    for (const QString& entry : settings.value(Keys::RemotePorts).toStringList()) {
        const qsizetype equals = entry.indexOf(u'=');
        bool number = false;
        const int port = entry.left(equals).toInt(&number);
        // The first "=" splits the entry, so an address may contain more of them. Without one,
        // indexOf gives -1 and left(-1) returns the whole text: "7" parses as port 7, and only
        // equals > 0 rejects it. For a repeated port the later entry wins.
        if (equals > 0 && number && port >= kFirstComPort && port <= kLastComPort)
            choices.remotePorts.insert(port, entry.mid(equals + 1));
    }
    choices.shareAddress = settings.value(Keys::ShareAddress).toString();
    choices.shareSettingsAllowed = settings.value(Keys::ShareSettingsAllowed, false).toBool();
    return choices;
}

void PortChoices::save() const {
    namespace Keys = SettingsKeys::Port;
    QSettings settings;
    settings.setValue(Keys::DataTerminalReady, controls.dataTerminalReady);
    settings.setValue(Keys::RequestToSend, controls.requestToSend);
    // Stored by name, so renumbering the enum leaves saved settings readable.
    settings.setValue(Keys::FlowControl, kFlowControlNames.nameOf(controls.flowControl));
    settings.setValue(Keys::Reconnect, reconnect);
    QStringList remote;
    for (auto port = remotePorts.cbegin(); port != remotePorts.cend(); ++port)
        remote << QStringLiteral("%1=%2").arg(port.key()).arg(port.value());
    settings.setValue(Keys::RemotePorts, remote);
    settings.setValue(Keys::ShareAddress, shareAddress);
    settings.setValue(Keys::ShareSettingsAllowed, shareSettingsAllowed);
}
