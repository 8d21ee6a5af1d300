// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/frame_check.h"

#include "core/checksum/modbus_rtu.h"
#include "ui/choices/save_choice.h"
#include "ui/platform/guard.h"
#include "ui/receive/receive_recording.h"
#include "ui/receive/receive_view.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

FrameCheck::FrameCheck(ReceiveView& view, ReceiveRecording& recording, ReceiveChoices& choices,
                       Platform& platform, QObject* parent)
    : QObject(parent), m_view(view), m_recording(recording), m_choices(choices),
      m_platform(platform) {
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, [this] { record(m_checker.finish()); });

    // The frames menu is kept: the modbus entry lives with it, the check's submenu is made
    // anew each time it opens.
    QMenu& frames = m_recording.framesMenu();
    frames.addSeparator();
    m_modbus = frames.addAction(QString());
    m_modbus->setObjectName("modbusRtu");
    m_modbus->setCheckable(true);
    connect(m_modbus, &QAction::triggered, this, [this](bool on) { setModbusRtu(on); });
    connect(&frames, &QMenu::aboutToShow, this, &FrameCheck::addEntries);

    m_checker.setChecksum(m_choices.frameChecksum.checksum, m_choices.frameChecksum.turnedRound);
    m_checker.setModbusReading(m_choices.modbusRtu);
    m_view.setLineNotes(0, [this](qint64 time) { return note(time); });
    retranslate();
    showSetting();
}

void FrameCheck::retranslate() {
    m_modbus->setText(tr("Modbus RTU"));
    showSummary();
}

void FrameCheck::addEntries() {
    delete m_checkMenu;
    QMenu& frames = m_recording.framesMenu();
    m_checkMenu = addChecksumMenu(
        frames, tr("帧校验"), {m_checker.checksum(), m_checker.turnedRound()},
        [this](const ChecksumSetting& setting) { setChecksum(setting); },
        [this] {
            runGuarded(m_platform, [this] {
                if (const std::optional<Checksum> chosen =
                        askForChecksum(m_platform, m_checker.checksum()))
                    setChecksum({*chosen, m_checker.turnedRound()});
            });
        });
    // Placed before the Modbus entry, after the silences.
    frames.removeAction(m_checkMenu->menuAction());
    frames.insertAction(m_modbus, m_checkMenu->menuAction());
}

void FrameCheck::setChecksum(const ChecksumSetting& setting) {
    m_silence.stop();
    m_checker.setChecksum(setting.checksum, setting.turnedRound);
    m_choices.frameChecksum = setting;
    saveChoice(m_choices, &ReceiveChoices::frameChecksum);
    showSetting();
}

void FrameCheck::setModbusRtu(bool on) {
    m_choices.modbusRtu = on;
    saveChoice(m_choices, &ReceiveChoices::modbusRtu);
    m_checker.setModbusReading(on);
    if (on) {
        m_recording.setFrameGapMs(modbusSilenceMs(m_lineSettings));
        const CrcAlgorithm* modbus = crcByName(u"CRC-16/MODBUS");
        setChecksum({Checksum::crc(*modbus), false});
        return;
    }
    showSetting();
}

void FrameCheck::setLineSettings(const LineSettings& settings) {
    m_lineSettings = settings;
    if (m_checker.modbusReading())
        m_recording.setFrameGapMs(modbusSilenceMs(settings));
}

void FrameCheck::setDisplayFormat(DisplayFormat format) {
    if (format == m_format)
        return;
    m_format = format;
    if (format == DisplayFormat::Text) {
        m_silence.stop();
        m_checker.setChecksum(m_checker.checksum(), m_checker.turnedRound());
    }
    showSetting();
}

void FrameCheck::take(const ReceivedChunk& chunk) {
    if (m_format == DisplayFormat::Text || !m_checker.checking() || m_recording.frameGapMs() <= 0)
        return;
    record(m_checker.take(chunk));
    // The frame under way ends once the silence after its last byte is over.
    m_silence.start(m_recording.frameGapMs() + 1);
}

void FrameCheck::record(const std::optional<FrameChecker::Verdict>& verdict) {
    if (!verdict)
        return;
    // A frame that went on after a silence looked at late comes again with the same start.
    if (!m_verdicts.empty() && m_verdicts.back().start == verdict->start)
        m_verdicts.pop_back();
    m_verdicts.push_back(*verdict);
    if (qsizetype(m_verdicts.size()) > kKeptVerdicts)
        m_verdicts.pop_front();
    m_view.updateLineNotes();
    showSummary();
}

QString FrameCheck::note(qint64 time) const {
    const auto found = std::lower_bound(
        m_verdicts.begin(), m_verdicts.end(), time,
        [](const FrameChecker::Verdict& verdict, qint64 t) { return verdict.start < t; });
    if (found == m_verdicts.end() || found->start != time)
        return QString();
    const QString mark = found->holds ? QStringLiteral("✓") : QStringLiteral("✗");
    return found->reading.isEmpty() || !m_checker.modbusReading() ? mark
                                                                  : mark + u' ' + found->reading;
}

void FrameCheck::resetCounts() {
    m_checker.resetCounts();
    m_verdicts.clear();
    showSummary();
}

void FrameCheck::showSetting() {
    m_modbus->setChecked(m_checker.modbusReading());
    const bool shown = m_checker.checking() && m_format != DisplayFormat::Text;
    const bool reading = shown && m_checker.modbusReading();
    const int columns = !shown ? 0 : reading ? kMarkColumns + kReadingColumns : kMarkColumns;
    m_view.setLineNotes(
        columns, [this](qint64 time) { return note(time); }, reading ? kReadingWidthPercent : 0);
    showSummary();
}

void FrameCheck::showSummary() {
    if (!m_checker.checking()) {
        m_recording.setFrameSummary(QString());
        return;
    }
    m_recording.setFrameSummary(tr("帧校验 %1: ✓ %2 帧, ✗ %3 帧")
                                    .arg(m_checker.checksum().key())
                                    .arg(m_checker.good())
                                    .arg(m_checker.bad()));
}
