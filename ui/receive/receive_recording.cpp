// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/receive_recording.h"

#include "core/receive/received_text_file.h"
#include "session/session.h"
#include "ui/choices/save_choice.h"
#include "ui/platform/guard.h"
#include "ui/receive/receive_view.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <algorithm>

namespace {

// What the number prompt opens with while frames are off: the stored gap is then 0, below the
// prompt's minimum of 1, so it cannot be proposed itself.
constexpr int kProposedFrameGapMs = 30;

// Listed in the order of the enumerators' values, since the actions made from this array are later
// found by int(form) as an index. A form out of place would check and name another form's entry.
constexpr std::array kTimestampForms{TimestampForm::Clock, TimestampForm::Microseconds,
                                     TimestampForm::SincePrevious, TimestampForm::SinceOpen};

} // namespace

// The actions are built first because each later step checks, names or shows one of them. The
// caption's own tooltip is kept in m_captionTip, to be put back whenever no capture runs.
ReceiveRecording::ReceiveRecording(ReceiveView& view, QLabel& caption, Session& session,
                                   ReceiveChoices& choices, Platform& platform, QObject* parent)
    : QObject(parent), m_view(view), m_caption(caption), m_session(session), m_choices(choices),
      m_platform(platform), m_captureDialog{QString(), QString(), choices.captureFile},
      m_stampedSaveDialog{QStringLiteral("Text File(*.txt)|*.txt"), QStringLiteral("txt"),
                          choices.stampedSaveFile},
      m_captionTip(m_caption.toolTip()) {
    buildActions();
    // The toggled signal is already connected, so a remembered "on" reaches the view through
    // setTimestampsShown. A remembered "off" changes nothing, as a new action is unchecked and the
    // view starts without times.
    m_timestampsAction->setChecked(m_choices.timestamps);
    m_view.setTimestampForm(m_choices.timestampForm);
    // Checking an entry from code does not emit the group's triggered signal, so restoring the
    // form does not also switch the times on.
    m_timestampForms->actions().at(int(m_choices.timestampForm))->setChecked(true);
    showFrameGap();
    connect(&m_view, &ReceiveView::menuAboutToShow, this, &ReceiveRecording::extendMenu);
    connect(&m_session, &Session::rawReceived, this, &ReceiveRecording::capture);
    connect(&m_capture, &CaptureWriter::progressed, this, &ReceiveRecording::showCaptureState);
    connect(&m_capture, &CaptureWriter::failed, this, [this](const QString& message) {
        runGuarded(m_platform, [&] { captureFailed(message); });
    });
    showCaptureState();
}

void ReceiveRecording::buildActions() {
    m_captureAction = new QAction(this);
    m_captureAction->setObjectName("captureToFile");
    connectGuarded(m_platform, m_captureAction, &QAction::triggered, this,
                   &ReceiveRecording::startOrStopCapture);

    m_timestampsAction = new QAction(this);
    m_timestampsAction->setObjectName("timestamps");
    m_timestampsAction->setCheckable(true);
    m_timestampsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    m_timestampsAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The right-click menu exists only while it is open; belonging to the view as well keeps
    // Ctrl+T working at other times, while the focus is in the area or its children.
    m_view.addAction(m_timestampsAction);
    connect(m_timestampsAction, &QAction::toggled, this, &ReceiveRecording::setTimestampsShown);

    // Both submenus belong to the view, not to the right-click menu that shows them: that one is
    // deleted on closing, and these must outlive it.
    m_timestampFormsMenu = new QMenu(&m_view);
    m_timestampFormsMenu->setObjectName("timestampForms");
    m_timestampForms = new QActionGroup(this);
    for (const TimestampForm form : kTimestampForms) {
        QAction* choice = m_timestampFormsMenu->addAction(QString());
        choice->setCheckable(true);
        choice->setData(int(form));
        m_timestampForms->addAction(choice);
    }
    connect(m_timestampForms, &QActionGroup::triggered, this, [this](QAction* action) {
        setTimestampForm(TimestampForm(action->data().toInt()));
        setTimestampsShown(true);
    });

    m_framesMenu = new QMenu(&m_view);
    m_framesMenu->setObjectName("frameGaps");
    m_frameGaps = new QActionGroup(this);
    for (const int ms : kFrameGaps) {
        QAction* gap = m_framesMenu->addAction(ms == 0 ? tr("关") : tr("%1 ms").arg(ms));
        gap->setCheckable(true);
        gap->setData(ms);
        m_frameGaps->addAction(gap);
    }
    // The custom entry comes after the presets, and its data is not fixed: showFrameGap() sets it
    // to the gap in force.
    m_customGap = m_framesMenu->addAction(QString());
    m_customGap->setCheckable(true);
    m_frameGaps->addAction(m_customGap);
    connect(m_frameGaps, &QActionGroup::triggered, this,
            [this](QAction* action) { runGuarded(m_platform, [&] { chooseFrameGap(action); }); });

    m_stampedSave = new QAction(this);
    m_stampedSave->setObjectName("saveWithTimestamps");
    connectGuarded(m_platform, m_stampedSave, &QAction::triggered, this,
                   &ReceiveRecording::saveWithTimestamps);
}

// The caption and tip are stored before the refreshes at the end, which compose the shown texts
// from them. The custom gap's entry and the capture entry are left to those refreshes, since their
// wording depends on the current state.
void ReceiveRecording::retranslate(const QString& caption, const QString& areaTip) {
    m_captionText = caption;
    m_areaTip = areaTip;
    m_captureDialog.filter = tr("所有文件(*)|*");
    m_timestampsAction->setText(tr("时间戳"));
    m_timestampFormsMenu->setTitle(tr("时间戳格式"));
    const QList<QAction*> forms = m_timestampForms->actions();
    forms[int(TimestampForm::Clock)]->setText(tr("时:分:秒.毫秒"));
    forms[int(TimestampForm::Microseconds)]->setText(tr("时:分:秒.微秒"));
    forms[int(TimestampForm::SincePrevious)]->setText(tr("距上一行(秒)"));
    forms[int(TimestampForm::SinceOpen)]->setText(tr("距打开端口(秒)"));
    m_framesMenu->setTitle(tr("按静默分帧(Hex/Dec)"));
    // The first entry is the one for 0 in kFrameGaps, so "off" must stay first there.
    m_frameGaps->actions().constFirst()->setText(tr("关"));
    m_stampedSave->setText(tr("带时间戳另存为…"));
    showFrameGap();
    showCaptureState();
}

void ReceiveRecording::extendMenu(QMenu* menu) {
    menu->addSeparator();
    menu->addAction(m_captureAction);
    menu->addAction(m_timestampsAction);
    menu->addMenu(m_timestampFormsMenu);
    menu->addMenu(m_framesMenu);
    menu->addAction(m_stampedSave);
}

void ReceiveRecording::capture(const ReceivedChunk& chunk) {
    if (capturing())
        m_capture.write(chunk.bytes);
}

// A cancelled dialog, a cancelled question or a failed start each leave before the path is stored,
// so the remembered file is the last one a capture really started with.
void ReceiveRecording::startCapture() {
    if (!m_platform.executeSaveDialog(m_captureDialog))
        return;
    const QString path = m_captureDialog.fileName;
    const QFileInfo target(path);
    // Only a regular file is asked about; a device or a FIFO takes the bytes as they come.
    auto mode = target.exists() ? CaptureWriter::Mode::Append : CaptureWriter::Mode::Replace;
    if (target.isFile()) {
        const int choice = m_platform.askChoice(
            tr("文件 %1 已存在。把接收的数据追加到文件末尾,还是替换文件原有内容?").arg(path),
            tr("记录到文件"), {tr("追加"), tr("替换"), tr("取消")});
        // The answer is an index into the three labels: 0 appends, 1 replaces, and anything else
        // starts nothing.
        if (choice != 0 && choice != 1)
            return;
        mode = choice == 0 ? CaptureWriter::Mode::Append : CaptureWriter::Mode::Replace;
    }
    // An empty result means the capture has started; otherwise it is the message to show.
    if (const QString failure = m_capture.start(path, mode); !failure.isEmpty()) {
        m_platform.messageBox(failure, tr("记录到文件"));
        return;
    }
    m_choices.captureFile = path;
    saveChoice(m_choices, &ReceiveChoices::captureFile);
    showCaptureState();
}

void ReceiveRecording::startOrStopCapture() {
    if (capturing())
        stopCapture();
    else
        startCapture();
}

void ReceiveRecording::stopCapture() {
    m_capture.stop();
    showCaptureState();
}

void ReceiveRecording::captureFailed(const QString& message) {
    showCaptureState();
    m_platform.messageBox(tr("%1\n已停止记录,接收照常进行。").arg(message), tr("记录到文件"));
}

void ReceiveRecording::setTimestampsShown(bool shown) {
    // When this changes the check mark, toggled calls this method again. The nested call finds the
    // mark already set, so no further signal follows and the recursion ends there.
    m_timestampsAction->setChecked(shown);
    m_view.setTimestampsShown(shown);
    m_choices.timestamps = shown;
    saveChoice(m_choices, &ReceiveChoices::timestamps);
}

void ReceiveRecording::setTimestampForm(TimestampForm form) {
    m_timestampForms->actions().at(int(form))->setChecked(true);
    m_view.setTimestampForm(form);
    m_choices.timestampForm = form;
    saveChoice(m_choices, &ReceiveChoices::timestampForm);
}

void ReceiveRecording::setFrameGapMs(int ms) {
    // Stored first, because showFrameGap() takes the gap from the choices.
    m_choices.frameGapMs = ms;
    saveChoice(m_choices, &ReceiveChoices::frameGapMs);
    showFrameGap();
}

void ReceiveRecording::showFrameGap() {
    const int ms = m_choices.frameGapMs;
    m_session.setFrameGapMs(ms);
    const auto preset = std::find(kFrameGaps.begin(), kFrameGaps.end(), ms);
    m_customGap->setText(preset == kFrameGaps.end() ? tr("自定义(%1 ms)…").arg(ms) : tr("自定义…"));
    m_customGap->setData(ms);
    for (QAction* action : m_frameGaps->actions()) {
        // The second condition decides between entries with equal data. At 20 ms both the preset
        // and the custom entry hold 20, and only the preset is checked; at 35 ms no preset
        // matches, and only the custom entry is.
        action->setChecked(action->data().toInt() == ms &&
                           (action == m_customGap) == (preset == kFrameGaps.end()));
    }
}

void ReceiveRecording::chooseFrameGap(QAction* action) {
    if (action != m_customGap) {
        setFrameGapMs(action->data().toInt());
        return;
    }
    const int current = m_choices.frameGapMs;
    const std::optional<int> typed = m_platform.askNumber(
        tr("一段静默超过多少毫秒,下一个字节就开始新的一帧(新的一行):"), tr("按静默分帧"),
        current > 0 ? current : kProposedFrameGapMs, 1, ReceiveChoices::kMaxFrameGapMs);
    // On cancel the current gap is set again, not skipped: the click has already moved the check
    // mark to the custom entry, and this moves it back, for example to 20 ms.
    setFrameGapMs(typed.value_or(current));
}

void ReceiveRecording::saveWithTimestamps() {
    if (!m_platform.executeSaveDialog(m_stampedSaveDialog))
        return;
    // Completed before it is remembered and written, so that the stored name and the written file
    // agree.
    m_stampedSaveDialog.fileName =
        withDefaultExtension(m_stampedSaveDialog.fileName, m_stampedSaveDialog.defaultExtension);
    m_choices.stampedSaveFile = m_stampedSaveDialog.fileName;
    saveChoice(m_choices, &ReceiveChoices::stampedSaveFile);
    const TextEncoding encoding = m_view.lines().encoding();
    // Turns a line's time into its note in the file's encoding, with a space to part it from what
    // follows. The first character is encoded and decoded again; if it comes back changed, the
    // encoding lacks it.
    const auto note = [&](qint64 time) {
        QString text = m_view.lineNote(time);
        // A mark the file's encoding cannot hold is written as the nearest that it can.
        if (!text.isEmpty() &&
            decodeText(encoding, encodeText(encoding, text.left(1))) != text.left(1))
            text.replace(u'✓', u'√').replace(u'✗', u'×');
        return text.isEmpty() ? QByteArray() : encodeText(encoding, text + u' ');
    };
    writeReceivedText(m_stampedSaveDialog.fileName,
                      m_view.lines().text(true, note, m_view.timestampForm()));
}

// An unchanged summary returns early, sparing the view and caption a needless refresh.
void ReceiveRecording::setFrameSummary(const QString& summary) {
    if (summary == m_frameSummary)
        return;
    m_frameSummary = summary;
    showCaptureState();
}

// Derives everything from capturing(), so it must run after each start, stop or failure. It also
// tells the session whether this object needs the chunks; without that demand a capture would
// depend on others wanting them.
void ReceiveRecording::showCaptureState() {
    const bool running = capturing();
    m_session.setDemand(this, running);
    m_captureAction->setText(running ? tr("停止记录到文件") : tr("记录到文件…"));
    QString state;
    if (running) {
        state = tr("正在记录到文件 %1,已写入 %2 字节")
                    .arg(m_capture.path())
                    .arg(m_capture.bytesWritten());
    }
    // Up to three parts, each on its own line: the area's tip, the capture's state while one runs,
    // then the frame summary if there is one.
    QString areaTip = running ? m_areaTip + '\n' + state : m_areaTip;
    if (!m_frameSummary.isEmpty())
        areaTip += '\n' + m_frameSummary;
    m_view.setToolTip(areaTip);
    m_caption.setToolTip(running ? state : m_captionTip);
    // The plate has room for the caption's three characters and a red dot in place of its
    // colon.
    m_caption.setText(running ? m_captionText.chopped(1).toHtmlEscaped() +
                                    QStringLiteral("<span style=\"color:#e00000\">●</span>")
                              : m_captionText);
}
