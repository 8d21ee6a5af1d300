// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/send/send_choices.h"

#include "ui/checksum/checksum_menu.h"
#include "ui/choices/settings_keys.h"

#include <QSettings>

SendChoices SendChoices::load() {
    namespace Keys = SettingsKeys::Send;
    const QSettings settings;
    SendChoices choices;
    choices.lineEnding = &lineEndingByKey(settings.value(Keys::LineEnding).toString());
    choices.hexSend = settings.value(Keys::HexSend, false).toBool();
    choices.checksum = loadChecksumSetting(settings, Keys::Checksum, Keys::ChecksumTurnedRound);
    choices.history = SendHistory(settings.value(Keys::History).toStringList());
    return choices;
}

void SendChoices::save() const {
    namespace Keys = SettingsKeys::Send;
    QSettings settings;
    settings.setValue(Keys::LineEnding, QLatin1StringView(lineEnding->key));
    settings.setValue(Keys::HexSend, hexSend);
    saveChecksumSetting(settings, checksum, Keys::Checksum, Keys::ChecksumTurnedRound);
    settings.setValue(Keys::History, history.texts());
}
