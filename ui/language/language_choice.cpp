// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/language/language_choice.h"

#include "ui/choices/settings_keys.h"

#include <QSettings>

// Keeps the language code under one QSettings key; load() falls back to the member's default,
// "zh", when nothing is stored.
LanguageChoice LanguageChoice::load() {
    LanguageChoice choice;
    choice.code = QSettings().value(SettingsKeys::Language::Code, choice.code).toString();
    return choice;
}

void LanguageChoice::save() const {
    QSettings().setValue(SettingsKeys::Language::Code, code);
}
