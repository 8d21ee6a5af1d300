// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/auto_log_choices.h"

#include "core/choice_names.h"
#include "ui/choices/settings_keys.h"

#include <QDir>
#include <QSettings>
#include <algorithm>

namespace {

using Form = AutoLogWriter::Form;
using Kind = LogRotation::Kind;

constexpr ChoiceNames<Form, 2> kFormNames{{{
    {Form::Bytes, QLatin1StringView("bytes")},
    {Form::StampedText, QLatin1StringView("stampedText")},
}}};

constexpr ChoiceNames<Kind, 3> kRotationNames{{{
    {Kind::None, QLatin1StringView("none")},
    {Kind::Size, QLatin1StringView("size")},
    {Kind::Midnight, QLatin1StringView("midnight")},
}}};

constexpr qint64 kMegabyte = 1000 * 1000;

} // namespace

AutoLogChoices AutoLogChoices::load() {
    namespace Keys = SettingsKeys::AutoLog;
    const QSettings stored;
    AutoLogChoices choices;
    AutoLogWriter::Settings& s = choices.settings;
    choices.on = stored.value(Keys::On, false).toBool();
    s.folder = stored.value(Keys::Folder, QDir::home().filePath(QStringLiteral("velmora-logs")))
                   .toString();
    s.pattern = stored.value(Keys::Template, s.pattern).toString();
    s.form = kFormNames.valueOf(stored.value(Keys::Form).toString()).value_or(s.form);
    s.rotation.kind =
        kRotationNames.valueOf(stored.value(Keys::Rotation).toString()).value_or(s.rotation.kind);
    const int megabytes =
        stored.value(Keys::MaxMegabytes, int(LogRotation::kDefaultMaxBytes / kMegabyte)).toInt();
    s.rotation.maxBytes = std::clamp(megabytes, 1, kMaxMegabytes) * kMegabyte;
    s.keep = std::clamp(stored.value(Keys::Keep, 0).toInt(), 0, kMaxKeep);
    return choices;
}

void AutoLogChoices::save() const {
    namespace Keys = SettingsKeys::AutoLog;
    QSettings stored;
    stored.setValue(Keys::On, on);
    stored.setValue(Keys::Folder, settings.folder);
    stored.setValue(Keys::Template, settings.pattern);
    stored.setValue(Keys::Form, kFormNames.nameOf(settings.form));
    stored.setValue(Keys::Rotation, kRotationNames.nameOf(settings.rotation.kind));
    stored.setValue(Keys::MaxMegabytes, int(settings.rotation.maxBytes / kMegabyte));
    stored.setValue(Keys::Keep, settings.keep);
}
