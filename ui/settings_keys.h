#pragma once

#include <QLatin1StringView>

// The keys under which the window's extras remember the user's choices between runs
// (QSettings, ~/.config/velmora/velmora.conf), one group per area. The specified controls are
// never remembered: they start as specified.
namespace SettingsKeys {

// The window's language, chosen in the language menu (ui/language.h): "zh" or "en".
namespace Language {
inline constexpr QLatin1StringView Code{"window/language"};
} // namespace Language

} // namespace SettingsKeys
