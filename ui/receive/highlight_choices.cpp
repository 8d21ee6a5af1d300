// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/highlight_choices.h"

#include "ui/choices/settings_keys.h"

#include <QColor>
#include <QSettings>

namespace {

constexpr QLatin1StringView kPattern{"pattern"};
constexpr QLatin1StringView kRegularExpression{"regularExpression"};
constexpr QLatin1StringView kForeground{"foreground"};
constexpr QLatin1StringView kBackground{"background"};
constexpr QLatin1StringView kBold{"bold"};
constexpr QLatin1StringView kOnlyMatchingLines{"onlyMatchingLines"};

} // namespace

QString colourName(std::uint32_t colour) {
    if ((colour & TextStyle::kKindMask) != TextStyle::kRgbColour)
        return {};
    return QColor::fromRgb(colour & ~TextStyle::kKindMask).name();
}

std::uint32_t colourOfName(const QString& name) {
    const QColor colour = QColor::fromString(name);
    if (!name.startsWith(u'#') || !colour.isValid())
        return TextStyle::kDefaultColour;
    return TextStyle::kRgbColour | (colour.rgb() & 0xFFFFFF);
}

HighlightChoices HighlightChoices::load() {
    QSettings settings;
    return load(settings);
}

HighlightChoices HighlightChoices::load(QSettings& settings) {
    HighlightChoices choices;
    const int count = settings.beginReadArray(SettingsKeys::Receive::HighlightRules);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        HighlightRule rule;
        rule.pattern = settings.value(kPattern).toString();
        rule.regularExpression = settings.value(kRegularExpression, false).toBool();
        rule.style.foreground = colourOfName(settings.value(kForeground).toString());
        rule.style.background = colourOfName(settings.value(kBackground).toString());
        rule.style.attributes = settings.value(kBold, false).toBool() ? TextStyle::Bold : 0;
        rule.onlyMatchingLines = settings.value(kOnlyMatchingLines, false).toBool();
        choices.rules << rule;
    }
    settings.endArray();
    return choices;
}

void HighlightChoices::save() const {
    QSettings settings;
    save(settings);
}

void HighlightChoices::save(QSettings& settings) const {
    settings.remove(SettingsKeys::Receive::HighlightRules);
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
