// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/quick_send/quick_send_choices.h"

#include "ui/choices/settings_keys.h"

#include <QFileInfo>
#include <QSettings>

QuickSendChoices QuickSendChoices::load() {
    QuickSendChoices choices;
    choices.geometry = QSettings().value(SettingsKeys::QuickSend::Geometry).toByteArray();
    return choices;
}

void QuickSendChoices::save() const {
    QSettings().setValue(SettingsKeys::QuickSend::Geometry, geometry);
}

QString QuickSendChoices::commandListPath() {
    return QFileInfo(QSettings().fileName()).path() + QStringLiteral("/quick-commands.json");
}
