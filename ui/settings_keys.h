#pragma once

#include <QLatin1StringView>

// The keys under which the window's extras remember the user's choices between runs
// (QSettings, ~/.config/velmora/velmora.conf), one group per area. The specified controls are
// never remembered: they start as specified.
namespace SettingsKeys {

// The receive area's extras for keeping what arrives: timestamps, frames by silence, and the
// files last chosen for capture and for saving with timestamps.
namespace ReceiveRecording {
constexpr QLatin1StringView timestamps("receive/timestamps");
constexpr QLatin1StringView frameGapMs("receive/frameGapMs");
constexpr QLatin1StringView captureFile("receive/captureFile");
constexpr QLatin1StringView stampedSaveFile("receive/stampedSaveFile");
} // namespace ReceiveRecording

} // namespace SettingsKeys
