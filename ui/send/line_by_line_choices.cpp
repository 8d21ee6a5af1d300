// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/send/line_by_line_choices.h"

#include "core/choice_names.h"
#include "ui/choices/settings_keys.h"

#include <QSettings>
#include <algorithm>

namespace {

using Wait = LinePacing::Wait;

// load() and save() both go through this table, so a name changed here makes waits stored under
// the old name unreadable.
constexpr ChoiceNames<Wait, 3> kWaitNames{{{
    {Wait::Delay, QLatin1StringView("delay")},
    {Wait::Prompt, QLatin1StringView("prompt")},
    {Wait::Echo, QLatin1StringView("echo")},
}}};

} // namespace

LineByLineChoices LineByLineChoices::load() {
    namespace Keys = SettingsKeys::LineByLine;
    const QSettings stored;
    LineByLineChoices choices;
    LinePacing& p = choices.pacing;
    p.on = stored.value(Keys::On, false).toBool();
    // toInt() gives 0 for text that is not a number, so a damaged entry means no delay; a stored
    // -5 is raised to 0 as well.
    p.charDelayMs =
        std::clamp(stored.value(Keys::CharDelayMs, 0).toInt(), 0, LinePacing::kMaxDelayMs);
    p.lineDelayMs =
        std::clamp(stored.value(Keys::LineDelayMs, 0).toInt(), 0, LinePacing::kMaxDelayMs);
    // p.wait still holds the default of LinePacing here, and keeps it when the name is missing or
    // unknown.
    p.wait = kWaitNames.valueOf(stored.value(Keys::Wait).toString()).value_or(p.wait);
    p.prompt = stored.value(Keys::Prompt).toString();
    p.promptIsRegex = stored.value(Keys::PromptIsRegex, false).toBool();
    // The fallback is the default of LinePacing, but only for a missing entry: unreadable text
    // converts to 0 and is raised to 1.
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
    stored.setValue(Keys::Wait, kWaitNames.nameOf(pacing.wait));
    stored.setValue(Keys::Prompt, pacing.prompt);
    stored.setValue(Keys::PromptIsRegex, pacing.promptIsRegex);
    stored.setValue(Keys::TimeoutMs, pacing.timeoutMs);
}
