#pragma once

#include <QLatin1StringView>

// The keys under which the window's extras remember the user's choices between runs
// (QSettings, ~/.config/velmora/velmora.conf), one group per area. The specified controls are
// never remembered: they start as specified.

// The send area's menu: the line ending, hex send and the texts last sent by hand.
namespace SettingsKeys::Send {
inline constexpr QLatin1StringView LineEnding{"send/lineEnding"};
inline constexpr QLatin1StringView HexSend{"send/hexSend"};
inline constexpr QLatin1StringView History{"send/history"};
} // namespace SettingsKeys::Send

// The port column's menu.
namespace SettingsKeys::Port {
inline constexpr QLatin1StringView DataTerminalReady{"port/dataTerminalReady"};
inline constexpr QLatin1StringView RequestToSend{"port/requestToSend"};
inline constexpr QLatin1StringView FlowControl{"port/flowControl"}; // none, rtscts, xonxoff
inline constexpr QLatin1StringView Reconnect{"port/reconnect"};
} // namespace SettingsKeys::Port

// The receive area's menu: the text display's encoding, timestamps, frames by silence, and the
// files last chosen for capture and for saving with timestamps.
namespace SettingsKeys::Receive {
inline constexpr QLatin1StringView TextEncoding{"receive/textEncoding"};
inline constexpr QLatin1StringView Timestamps{"receive/timestamps"};
inline constexpr QLatin1StringView FrameGapMs{"receive/frameGapMs"};
inline constexpr QLatin1StringView CaptureFile{"receive/captureFile"};
inline constexpr QLatin1StringView StampedSaveFile{"receive/stampedSaveFile"};
} // namespace SettingsKeys::Receive

// The plot window: its place and size, the span of its axis, the axis by time or by sample
// number, how many samples each channel keeps, and the files last exported to.
namespace SettingsKeys::Plot {
inline constexpr QLatin1StringView Geometry{"plot/geometry"};
inline constexpr QLatin1StringView TimeSpan{"plot/timeSpanSeconds"};
inline constexpr QLatin1StringView SampleSpan{"plot/sampleSpan"};
inline constexpr QLatin1StringView BySample{"plot/bySample"};
inline constexpr QLatin1StringView Limit{"plot/limit"};
inline constexpr QLatin1StringView CsvFile{"plot/csvFile"};
inline constexpr QLatin1StringView PngFile{"plot/pngFile"};
} // namespace SettingsKeys::Plot

// The window's language, chosen in the language menu (ui/language.h): "zh" or "en".
namespace SettingsKeys::Language {
inline constexpr QLatin1StringView Code{"window/language"};
} // namespace SettingsKeys::Language
