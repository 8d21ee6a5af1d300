// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/highlight_choices.h"

#include "core/receive/colour_name.h"
#include "ui/choices/settings_keys.h"

#include <QSettings>

namespace {

// Writes the highlight rules to a QSettings array, one entry per rule in list order, and reads
// them back. The overloads without an argument open the default settings and call the others, so
// both ways share one format. Loading and saving use the same key names, so a renamed key makes
// values stored under the old name read as missing.
constexpr QLatin1StringView kPattern{"pattern"};
constexpr QLatin1StringView kRegularExpression{"regularExpression"};
constexpr QLatin1StringView kForeground{"foreground"};
constexpr QLatin1StringView kBackground{"background"};
constexpr QLatin1StringView kBold{"bold"};
constexpr QLatin1StringView kOnlyMatchingLines{"onlyMatchingLines"};

// A colour stored in a form not known reads as the default.
std::uint32_t storedColour(const QString& name) {
    return colourOfName(name).value_or(TextStyle::kDefaultColour);
}

} // namespace

HighlightChoices HighlightChoices::load() {
    QSettings settings;
    return load(settings);
}

HighlightChoices HighlightChoices::load(QSettings& settings) {
    HighlightChoices choices;
    // An array that was never written has size 0, which gives an empty list of rules.
    const int count = settings.beginReadArray(SettingsKeys::Receive::HighlightRules);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        HighlightRule rule;
        rule.pattern = settings.value(kPattern).toString();
        rule.regularExpression = settings.value(kRegularExpression, false).toBool();
        rule.style.foreground = storedColour(settings.value(kForeground).toString());
        rule.style.background = storedColour(settings.value(kBackground).toString());
        // Bold is the one attribute stored; other attribute bits do not survive saving and
        // loading.
        rule.style.attributes = settings.value(kBold, false).toBool() ? TextStyle::Bold : 0;
        rule.onlyMatchingLines = settings.value(kOnlyMatchingLines, false).toBool();
        choices.rules << rule;
    }
    // Leaves the array's group, so a caller's settings object is back at the prefix it came with.
    settings.endArray();
    return choices;
}

void HighlightChoices::save() const {
    QSettings settings;
    save(settings);
}

void HighlightChoices::save(QSettings& settings) const {
    // Writing two rules over five would otherwise leave the entries of the last three in the
    // store.
    settings.remove(SettingsKeys::Receive::HighlightRules);
    // Passing the size records it even for an empty list, where the loop writes nothing.
    settings.beginWriteArray(SettingsKeys::Receive::HighlightRules, int(rules.size()));
    for (int i = 0; i < rules.size(); ++i) {
        const HighlightRule& rule = rules[i];
        settings.setArrayIndex(i);
        settings.setValue(kPattern, rule.pattern);
        settings.setValue(kRegularExpression, rule.regularExpression);
        settings.setValue(kForeground, colourName(rule.style.foreground));
        settings.setValue(kBackground, colourName(rule.style.background));
        settings.setValue(kBold, rule.style.has(TextStyle::Bold));
        settings.setValue(kOnlyMatchingLines, rule.onlyMatchingLines);
    }
    settings.endArray();
}
