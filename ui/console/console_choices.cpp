// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/console/console_choices.h"

#include "ui/choices/offered_choice.h"
#include "ui/choices/settings_keys.h"

#include <QSettings>
#include <algorithm>

namespace {

// Loads and saves the console window's remembered choices through QSettings. The Enter and
// Backspace choices are stored as short names, and one table per enum serves both directions, so
// that a name written by save() is found again by load(). Loading starts from a default
// ConsoleChoices, whose members serve as the fallbacks for the font size and the two keys.
constexpr std::array<std::pair<EnterKey, const char*>, 3> kEnterNames{
    {{EnterKey::Cr, "cr"}, {EnterKey::Lf, "lf"}, {EnterKey::CrLf, "crlf"}}};
constexpr std::array<std::pair<BackspaceKey, const char*>, 2> kBackspaceNames{
    {{BackspaceKey::Del, "del"}, {BackspaceKey::Bs, "bs"}}};

template <typename Key, size_t N>
Key keyNamed(const std::array<std::pair<Key, const char*>, N>& names, const QString& name,
             Key fallback) {
    // A missing setting reads as an empty string, which matches no entry and so gives the
    // fallback, just as an unknown name does.
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const auto& entry) { return name == entry.second; });
    return found == names.end() ? fallback : found->first;
}

template <typename Key, size_t N>
QString nameOf(const std::array<std::pair<Key, const char*>, N>& names, Key key) {
    // The key must have an entry in names, since the result is dereferenced as it is; a new
    // enumerator therefore needs a row in its table.
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const auto& entry) { return entry.first == key; });
    return QString::fromLatin1(found->second);
}

} // namespace

ConsoleChoices ConsoleChoices::load() {
    namespace Keys = SettingsKeys::Console;
    const QSettings settings;
    ConsoleChoices choices;
    choices.geometry = settings.value(Keys::Geometry).toByteArray();
    // A missing size reads as 0, which is not among kFontSizes; the default 11 is passed as the
    // fallback.
    choices.fontSize =
        offeredChoice(kFontSizes, settings.value(Keys::FontSize).toInt(), choices.fontSize);
    choices.enterKey =
        keyNamed(kEnterNames, settings.value(Keys::EnterKey).toString(), choices.enterKey);
    choices.backspaceKey = keyNamed(kBackspaceNames, settings.value(Keys::BackspaceKey).toString(),
                                    choices.backspaceKey);
    choices.localEcho = settings.value(Keys::LocalEcho, false).toBool();
    choices.saveFile = settings.value(Keys::SaveFile, QStringLiteral("console.txt")).toString();
    return choices;
}

void ConsoleChoices::save() const {
    namespace Keys = SettingsKeys::Console;
    QSettings settings;
    settings.setValue(Keys::Geometry, geometry);
    settings.setValue(Keys::FontSize, fontSize);
    settings.setValue(Keys::EnterKey, nameOf(kEnterNames, enterKey));
    settings.setValue(Keys::BackspaceKey, nameOf(kBackspaceNames, backspaceKey));
    settings.setValue(Keys::LocalEcho, localEcho);
    settings.setValue(Keys::SaveFile, saveFile);
}
