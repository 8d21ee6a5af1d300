// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/auto_log_choices.h"

#include "ui/choices/settings_keys.h"

#include <QDir>
#include <QSettings>
#include <algorithm>
#include <array>
#include <utility>

namespace {

using Form = AutoLogWriter::Form;
using Kind = LogRotation::Kind;

constexpr std::array<std::pair<Form, QLatin1StringView>, 2> kFormNames{{
    {Form::Bytes, QLatin1StringView("bytes")},
    {Form::StampedText, QLatin1StringView("stampedText")},
}};

constexpr std::array<std::pair<Kind, QLatin1StringView>, 3> kRotationNames{{
    {Kind::None, QLatin1StringView("none")},
    {Kind::Size, QLatin1StringView("size")},
    {Kind::Midnight, QLatin1StringView("midnight")},
}};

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
    const QString form = stored.value(Keys::Form).toString();
    for (const auto& [known, name] : kFormNames)
        if (form == name)
            s.form = known;
    const QString rotation = stored.value(Keys::Rotation).toString();
    for (const auto& [known, name] : kRotationNames)
        if (rotation == name)
            s.rotation.kind = known;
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
    for (const auto& [known, name] : kFormNames)
        if (known == settings.form)
            stored.setValue(Keys::Form, name);
    for (const auto& [known, name] : kRotationNames)
        if (known == settings.rotation.kind)
            stored.setValue(Keys::Rotation, name);
    stored.setValue(Keys::MaxMegabytes, int(settings.rotation.maxBytes / kMegabyte));
    stored.setValue(Keys::Keep, settings.keep);
}
