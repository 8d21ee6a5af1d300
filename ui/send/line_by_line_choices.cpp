// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/send/line_by_line_choices.h"

#include "ui/choices/settings_keys.h"

#include <QSettings>
#include <algorithm>
#include <array>
#include <utility>

namespace {

using Wait = LinePacing::Wait;

constexpr std::array<std::pair<Wait, QLatin1StringView>, 3> kWaitNames{{
    {Wait::Delay, QLatin1StringView("delay")},
    {Wait::Prompt, QLatin1StringView("prompt")},
    {Wait::Echo, QLatin1StringView("echo")},
}};

} // namespace

LineByLineChoices LineByLineChoices::load() {
    namespace Keys = SettingsKeys::LineByLine;
    const QSettings stored;
    LineByLineChoices choices;
    LinePacing& p = choices.pacing;
    p.on = stored.value(Keys::On, false).toBool();
    p.charDelayMs =
        std::clamp(stored.value(Keys::CharDelayMs, 0).toInt(), 0, LinePacing::kMaxDelayMs);
    p.lineDelayMs =
        std::clamp(stored.value(Keys::LineDelayMs, 0).toInt(), 0, LinePacing::kMaxDelayMs);
    const QString wait = stored.value(Keys::Wait).toString();
    for (const auto& [known, name] : kWaitNames)
        if (wait == name)
            p.wait = known;
    p.prompt = stored.value(Keys::Prompt).toString();
    p.promptIsRegex = stored.value(Keys::PromptIsRegex, false).toBool();
    p.timeoutMs = std::clamp(stored.value(Keys::TimeoutMs, p.timeoutMs).toInt(), 1,
                             LinePacing::kMaxTimeoutMs);
    return choices;
}

void LineByLineChoices::save() const {
    namespace Keys = SettingsKeys::LineByLine;
    QSettings stored;
    stored.setValue(Keys::On, pacing.on);
    stored.setValue(Keys::CharDelayMs, pacing.charDelayMs);
    stored.setValue(Keys::LineDelayMs, pacing.lineDelayMs);
    for (const auto& [known, name] : kWaitNames)
        if (known == pacing.wait)
            stored.setValue(Keys::Wait, name);
    stored.setValue(Keys::Prompt, pacing.prompt);
    stored.setValue(Keys::PromptIsRegex, pacing.promptIsRegex);
    stored.setValue(Keys::TimeoutMs, pacing.timeoutMs);
}
