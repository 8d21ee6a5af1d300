// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/receive_choices.h"

#include "core/receive/hex_dump_row.h"
#include "ui/checksum/checksum_menu.h"
#include "ui/choices/settings_keys.h"

#include <QSettings>
#include <algorithm>
#include <array>
#include <utility>

namespace {

// Stored by name, so that a later order of the encodings reads the same file.
constexpr std::array<std::pair<TextEncoding, QLatin1StringView>, 3> kEncodingNames{{
    {TextEncoding::Gb, QLatin1StringView("GB")},
    {TextEncoding::Utf8, QLatin1StringView("UTF-8")},
    {TextEncoding::Latin1, QLatin1StringView("Latin-1")},
}};

constexpr std::array<std::pair<TimestampForm, QLatin1StringView>, 4> kTimestampFormNames{{
    {TimestampForm::Clock, QLatin1StringView("clock")},
    {TimestampForm::Microseconds, QLatin1StringView("microseconds")},
    {TimestampForm::SincePrevious, QLatin1StringView("sincePrevious")},
    {TimestampForm::SinceOpen, QLatin1StringView("sinceOpen")},
}};

} // namespace

ReceiveChoices ReceiveChoices::load() {
    namespace Keys = SettingsKeys::Receive;
    const QSettings settings;
    ReceiveChoices choices;
    const QString encoding = settings.value(Keys::TextEncoding).toString();
    for (const auto& [known, name] : kEncodingNames)
        if (encoding == name)
            choices.textEncoding = known;
    choices.ansiColours = settings.value(Keys::AnsiColours, false).toBool();
    choices.timestamps = settings.value(Keys::Timestamps, false).toBool();
    const QString form = settings.value(Keys::TimestampForm).toString();
    for (const auto& [known, name] : kTimestampFormNames)
        if (form == name)
            choices.timestampForm = known;
    choices.frameGapMs = std::clamp(settings.value(Keys::FrameGapMs, 0).toInt(), 0, kMaxFrameGapMs);
    choices.captureFile = settings.value(Keys::CaptureFile, choices.captureFile).toString();
    choices.stampedSaveFile =
        settings.value(Keys::StampedSaveFile, choices.stampedSaveFile).toString();
    choices.frameChecksum =
        loadChecksumSetting(settings, Keys::FrameChecksum, Keys::FrameChecksumTurnedRound);
    choices.modbusRtu = settings.value(Keys::ModbusRtu, false).toBool();
    choices.localEcho = settings.value(Keys::LocalEcho, false).toBool();
    choices.echoSaved = settings.value(Keys::EchoSaved, false).toBool();
    choices.hexDumpRowBytes = HexDump::validRowBytes(
        settings.value(Keys::HexDumpRowBytes, HexDump::kDefaultRowBytes).toInt());
    return choices;
}

void ReceiveChoices::save() const {
    namespace Keys = SettingsKeys::Receive;
    QSettings settings;
    for (const auto& [known, name] : kEncodingNames)
        if (known == textEncoding)
            settings.setValue(Keys::TextEncoding, name);
    settings.setValue(Keys::AnsiColours, ansiColours);
    settings.setValue(Keys::Timestamps, timestamps);
    for (const auto& [known, name] : kTimestampFormNames)
        if (known == timestampForm)
            settings.setValue(Keys::TimestampForm, name);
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
