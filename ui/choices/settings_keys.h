// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>

// The keys under which the window's extras remember the user's choices between runs
// (QSettings, ~/.config/velmora/velmora.conf), one group per area. Each area's choices struct
// (PortChoices, ReceiveChoices, SendChoices, QuickSendChoices, PlotChoices, LanguageChoice) is
// the one place that reads and writes its group. The specified controls are never remembered:
// they start as specified.

// The send area's menu: the line ending, hex send, the checksum and the texts last sent by hand.
namespace SettingsKeys::Send {
inline constexpr QLatin1StringView LineEnding{"send/lineEnding"};
inline constexpr QLatin1StringView HexSend{"send/hexSend"};
inline constexpr QLatin1StringView History{"send/history"};
inline constexpr QLatin1StringView Checksum{"send/checksum"}; // as parseChecksum reads it
inline constexpr QLatin1StringView ChecksumTurnedRound{"send/checksumTurnedRound"};
} // namespace SettingsKeys::Send

// The send area's line-by-line sending: on or off, the delays, what to wait for and how long.
namespace SettingsKeys::LineByLine {
inline constexpr QLatin1StringView On{"lineByLine/on"};
inline constexpr QLatin1StringView CharDelayMs{"lineByLine/charDelayMs"};
inline constexpr QLatin1StringView LineDelayMs{"lineByLine/lineDelayMs"};
inline constexpr QLatin1StringView Wait{"lineByLine/wait"}; // delay, prompt, echo
inline constexpr QLatin1StringView Prompt{"lineByLine/prompt"};
inline constexpr QLatin1StringView PromptIsRegex{"lineByLine/promptIsRegex"};
inline constexpr QLatin1StringView TimeoutMs{"lineByLine/timeoutMs"};
} // namespace SettingsKeys::LineByLine

// The port column's menu.
namespace SettingsKeys::Port {
inline constexpr QLatin1StringView DataTerminalReady{"port/dataTerminalReady"};
inline constexpr QLatin1StringView RequestToSend{"port/requestToSend"};
inline constexpr QLatin1StringView FlowControl{"port/flowControl"}; // none, rtscts, xonxoff
inline constexpr QLatin1StringView Reconnect{"port/reconnect"};
inline constexpr QLatin1StringView RemotePorts{"port/remotePorts"}; // "3=rfc2217://host:2000"
// Where the port was last shared ("rfc2217://127.0.0.1:2217"), and whether its client may change
// the port's settings.
inline constexpr QLatin1StringView ShareAddress{"port/shareAddress"};
inline constexpr QLatin1StringView ShareSettingsAllowed{"port/shareSettingsAllowed"};
} // namespace SettingsKeys::Port

// The receive area's menu: the text display's encoding, ANSI colours, timestamps, frames by
// silence and their check, and the files last chosen for capture and for saving with timestamps.
namespace SettingsKeys::Receive {
inline constexpr QLatin1StringView TextEncoding{"receive/textEncoding"};
inline constexpr QLatin1StringView AnsiColours{"receive/ansiColours"};
inline constexpr QLatin1StringView Timestamps{"receive/timestamps"};
// clock, microseconds, sincePrevious, sinceOpen
inline constexpr QLatin1StringView TimestampForm{"receive/timestampForm"};
inline constexpr QLatin1StringView FrameGapMs{"receive/frameGapMs"};
inline constexpr QLatin1StringView CaptureFile{"receive/captureFile"};
inline constexpr QLatin1StringView StampedSaveFile{"receive/stampedSaveFile"};
inline constexpr QLatin1StringView FrameChecksum{
    "receive/frameChecksum"}; // as parseChecksum reads it
inline constexpr QLatin1StringView FrameChecksumTurnedRound{"receive/frameChecksumTurnedRound"};
inline constexpr QLatin1StringView ModbusRtu{"receive/modbusRtu"};
// An array of rules, each with pattern, regularExpression, foreground, background ("#rrggbb" or
// empty), bold and onlyMatchingLines.
inline constexpr QLatin1StringView HighlightRules{"receive/highlightRules"};
inline constexpr QLatin1StringView LocalEcho{"receive/localEcho"};
inline constexpr QLatin1StringView EchoSaved{"receive/echoSaved"};
inline constexpr QLatin1StringView HexDumpRowBytes{"receive/hexDumpRowBytes"}; // 8, 16 or 32
} // namespace SettingsKeys::Receive

// The receive area's automatic log: on or off, its folder, the file-name template, bytes or
// text with times, the rotation and how many files are kept.
namespace SettingsKeys::AutoLog {
inline constexpr QLatin1StringView On{"autoLog/on"};
inline constexpr QLatin1StringView Folder{"autoLog/folder"};
inline constexpr QLatin1StringView Template{"autoLog/template"};
inline constexpr QLatin1StringView Form{"autoLog/form"};         // bytes, stampedText
inline constexpr QLatin1StringView Rotation{"autoLog/rotation"}; // none, size, midnight
inline constexpr QLatin1StringView MaxMegabytes{"autoLog/maxMB"};
inline constexpr QLatin1StringView Keep{"autoLog/keep"};
} // namespace SettingsKeys::AutoLog

// The plot window: its place and size, the span of its axis, the axis by time or by sample
// number, how many samples each channel keeps and the memory they may take, whether channels
// come from names only, and the files last exported to.
namespace SettingsKeys::Plot {
inline constexpr QLatin1StringView Geometry{"plot/geometry"};
inline constexpr QLatin1StringView TimeSpan{"plot/timeSpanSeconds"};
inline constexpr QLatin1StringView SampleSpan{"plot/sampleSpan"};
inline constexpr QLatin1StringView BySample{"plot/bySample"};
inline constexpr QLatin1StringView Limit{"plot/limit"};
inline constexpr QLatin1StringView MemoryLimit{"plot/memoryLimitMB"};
inline constexpr QLatin1StringView NamesOnly{"plot/namesOnly"};
inline constexpr QLatin1StringView CsvFile{"plot/csvFile"};
inline constexpr QLatin1StringView PngFile{"plot/pngFile"};
} // namespace SettingsKeys::Plot
// The ready commands' window: its size and place.
namespace SettingsKeys::QuickSend {
inline constexpr QLatin1StringView Geometry{"quickSend/geometry"};
} // namespace SettingsKeys::QuickSend

// The window's language, chosen in the language menu (ui/language.h): "zh" or "en".
namespace SettingsKeys::Language {
inline constexpr QLatin1StringView Code{"window/language"};
} // namespace SettingsKeys::Language

// The console window: its place and size, font size, what Enter and Backspace send, local echo.
namespace SettingsKeys::Console {
inline constexpr QLatin1StringView Geometry{"console/geometry"};
inline constexpr QLatin1StringView FontSize{"console/fontSize"};
inline constexpr QLatin1StringView EnterKey{"console/enterKey"};         // cr, lf, crlf
inline constexpr QLatin1StringView BackspaceKey{"console/backspaceKey"}; // del, bs
inline constexpr QLatin1StringView LocalEcho{"console/localEcho"};
inline constexpr QLatin1StringView SaveFile{"console/saveFile"};
} // namespace SettingsKeys::Console
