// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/receive_choices.h"

#include "core/receive/hex_dump_row.h"
#include "ui/checksum/checksum_menu.h"
#include "ui/choices/settings_keys.h"

#include <QSettings>
#include <algorithm>

// Moves the receive area's choices between QSettings and the struct. Loading starts from a struct
// with its defaults and replaces what the settings can answer for, so a first run gets usable
// values. Both directions must use the same keys and forms, and the checking is done on loading.
ReceiveChoices ReceiveChoices::load() {
    namespace Keys = SettingsKeys::Receive;
    const QSettings settings;
    ReceiveChoices choices;
    // Enums are stored by name; a name the table does not know yields no value, and the default
    // already in the struct stays.
    choices.textEncoding = kTextEncodingNames.valueOf(settings.value(Keys::TextEncoding).toString())
                               .value_or(choices.textEncoding);
    choices.ansiColours = settings.value(Keys::AnsiColours, false).toBool();
    choices.timestamps = settings.value(Keys::Timestamps, false).toBool();
    choices.timestampForm =
        kTimestampFormNames.valueOf(settings.value(Keys::TimestampForm).toString())
            .value_or(choices.timestampForm);
    // Text that is no number reads as 0, which is off; 90000 becomes 60000 and -5 becomes 0.
    choices.frameGapMs = std::clamp(settings.value(Keys::FrameGapMs, 0).toInt(), 0, kMaxFrameGapMs);
    choices.captureFile = settings.value(Keys::CaptureFile, choices.captureFile).toString();
    choices.stampedSaveFile =
        settings.value(Keys::StampedSaveFile, choices.stampedSaveFile).toString();
    // One setting spread over two keys, which saveChecksumSetting must be given in the same order.
    choices.frameChecksum =
        loadChecksumSetting(settings, Keys::FrameChecksum, Keys::FrameChecksumTurnedRound);
    choices.modbusRtu = settings.value(Keys::ModbusRtu, false).toBool();
    choices.localEcho = settings.value(Keys::LocalEcho, false).toBool();
    choices.echoSaved = settings.value(Keys::EchoSaved, false).toBool();
    choices.hexDumpRowBytes = HexDump::validRowBytes(
        settings.value(Keys::HexDumpRowBytes, HexDump::kDefaultRowBytes).toInt());
    return choices;
}

// Writes the whole struct, each value as it stands; one out of range is corrected only when it is
// loaded again.
void ReceiveChoices::save() const {
    namespace Keys = SettingsKeys::Receive;
    QSettings settings;
    settings.setValue(Keys::TextEncoding, kTextEncodingNames.nameOf(textEncoding));
    settings.setValue(Keys::AnsiColours, ansiColours);
    settings.setValue(Keys::Timestamps, timestamps);
    settings.setValue(Keys::TimestampForm, kTimestampFormNames.nameOf(timestampForm));
    settings.setValue(Keys::FrameGapMs, frameGapMs);
    settings.setValue(Keys::CaptureFile, captureFile);
    settings.setValue(Keys::StampedSaveFile, stampedSaveFile);
    saveChecksumSetting(settings, frameChecksum, Keys::FrameChecksum,
                        Keys::FrameChecksumTurnedRound);
    settings.setValue(Keys::ModbusRtu, modbusRtu);
    settings.setValue(Keys::HexDumpRowBytes, hexDumpRowBytes);
    settings.setValue(Keys::LocalEcho, localEcho);
    settings.setValue(Keys::EchoSaved, echoSaved);
}
