// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/checksum/frame_checker.h"
#include "core/line_settings.h"
#include "core/receive/display_format.h"
#include "core/receive/received_chunk.h"
#include "ui/checksum/checksum_menu.h"
#include "ui/platform/platform.h"
#include "ui/receive/receive_choices.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>

class QAction;
class QMenu;
class ReceiveRecording;
class ReceiveView;

// The check of received frames: in the hexadecimal and decimal displays, where silence divides
// frames into lines of their own, each frame is checked with the chosen algorithm once it ends
// and marked ✓ or ✗ beside its first line, drawn like the arrival times (no part of the
// bytes); with Modbus RTU, a short reading follows the mark, wrapped beside the frame and
// whole in the strip's tooltip. The area's tooltip counts the good and bad frames since the
// area was last cleared. Its entries, "帧校验" and "Modbus RTU", are in the frames menu; the
// choices are remembered between runs.
class FrameCheck : public QObject {
    Q_OBJECT
  public:
    // The marks kept for the lines on show; the area never holds more lines than this.
    static constexpr qsizetype kKeptVerdicts = 8192;
    // The columns of the strip: a mark and a space, and with Modbus RTU its reading, in at
    // least this many columns or this share of the area's width in percent, wrapped beside
    // the frame.
    static constexpr int kMarkColumns = 2;
    static constexpr int kReadingColumns = 24;
    static constexpr int kReadingWidthPercent = 65;

    // Starts with the choices and saves each change of them through them.
    FrameCheck(ReceiveView& view, ReceiveRecording& recording, ReceiveChoices& choices,
               Platform& platform, QObject* parent = nullptr);

    [[nodiscard]] const FrameChecker& checker() const { return m_checker; }
    // The note beside the line whose first byte arrived at this time: a mark and the reading,
    // or nothing when no frame began then.
    [[nodiscard]] QString note(qint64 time) const;

    // Chooses the algorithm frames are checked with (none turns the check off), remembered.
    void setChecksum(const ChecksumSetting& setting);
    // "Modbus RTU": frames end after 3.5 character times at the port's settings, CRC-16/MODBUS
    // is checked and each frame read; off, the readings go (the check and the silence stay).
    void setModbusRtu(bool on);
    // Texts in the program's language.
    void retranslate();
    // The display the area shows: frames are checked in the hexadecimal and decimal ones; the
    // text display checks nothing and shows no marks, the frame under way dropped.
    void setDisplayFormat(DisplayFormat format);

  public slots:
    // Bytes were read from the port.
    void take(const ReceivedChunk& chunk);
    // The settings the port was opened with: they time a Modbus frame's end.
    void setLineSettings(const LineSettings& settings);
    // The area was cleared: the counts start again.
    void resetCounts();

  private:
    void addEntries();
    void record(const std::optional<FrameChecker::Verdict>& verdict);
    void showSetting();
    void showSummary();

    ReceiveView& m_view;
    ReceiveRecording& m_recording;
    ReceiveChoices& m_choices;
    Platform& m_platform;
    FrameChecker m_checker;
    LineSettings m_lineSettings;
    DisplayFormat m_format = DisplayFormat::Text;
    std::deque<FrameChecker::Verdict> m_verdicts; // by start time, oldest first
    QTimer m_silence;                             // ends the frame under way
    QPointer<QMenu> m_checkMenu;                  // made anew at each opening
    QAction* m_modbus = nullptr;
};
