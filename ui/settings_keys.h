#pragma once

#include <QLatin1StringView>

// The keys under which the window's extras remember the user's choices between runs
// (QSettings, ~/.config/velmora/velmora.conf), one group per area. The specified controls are
// never remembered: they start as specified.
namespace SettingsKeys {

// The receive area's text display.
namespace Receive {
inline constexpr QLatin1StringView kTextEncoding("receive/textEncoding");
} // namespace Receive

} // namespace SettingsKeys
