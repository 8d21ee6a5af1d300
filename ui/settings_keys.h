#pragma once

#include <QLatin1StringView>

// The keys under which the window's extras remember the user's choices between runs
// (QSettings, ~/.config/velmora/velmora.conf), one group per area. The specified controls are
// never remembered: they start as specified.
namespace SettingsKeys {

// The port column's menu.
namespace Port {
inline constexpr QLatin1StringView DataTerminalReady("port/dataTerminalReady");
inline constexpr QLatin1StringView RequestToSend("port/requestToSend");
inline constexpr QLatin1StringView FlowControl("port/flowControl"); // none, rtscts, xonxoff
inline constexpr QLatin1StringView Reconnect("port/reconnect");
} // namespace Port

} // namespace SettingsKeys
