// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/receive_panel.h"

#include "core/receive/received_text_file.h"
#include "core/text_encoding.h"
#include "session/session.h"
#include "ui/choices/save_choice.h"
#include "ui/controls/check_box.h"
#include "ui/controls/panel.h"
#include "ui/controls/widget_factory.h"
#include "ui/platform/guard.h"
#include "ui/receive/frame_check.h"
#include "ui/receive/hex_dump_menu.h"
#include "ui/receive/highlight_choices.h"
#include "ui/receive/highlight_dialog.h"
#include "ui/receive/receive_auto_log.h"
#include "ui/receive/receive_recording.h"
#include "ui/receive/receive_view.h"
#include "ui/receive/text_encoding_menu.h"
#include "ui/window/colors.h"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {
// How long the note that the board seems to send UTF-8 stands in the status strip.
constexpr int kUtf8NoteMs = 20'000;
} // namespace

// Joins the serial session to the receive area. Chunks from the session go into the model, whose
// lines the view draws, while the buttons and menu entries change the model, the session, the view
// and the remembered choices. The controls are built before the events are wired, as the
// connections need them, and then the session is told whether its bytes are wanted; start() sets
// the opening state. The format passes through setFormat(), so that the model and the frame check
// agree, and followDemand() must run whenever the display is stopped or resumed or the port's
// wanted state changes.
ReceivePanel::ReceivePanel(Session& session, Platform& platform, QObject* parent)
    : QObject(parent), m_session(session), m_platform(platform), m_choices(ReceiveChoices::load()),
      m_model(ReceiveView::unitWidths(), [&session](int ms) { return session.waitForBytes(ms); }) {
    buildControls();
    wireEvents();
    followDemand();
}

ReceivePanel::~ReceivePanel() {
    // Deleted here, before the members go, since the view refers to lines inside m_model. If the
    // window that took the widgets has already deleted them, the QPointers are null and nothing
    // happens.
    delete m_view;
    delete m_controls;
}

// Builds the widgets without captions, at fixed places in pixels, then the helpers that extend the
// view. retranslate() must stay last, as it reaches into the recording, the frame check, the
// console action and the automatic log.
void ReceivePanel::buildControls() {
    m_controls = new QWidget;
    m_controls->setObjectName("ReceiveControls");
    m_controls->setFixedHeight(161);
    auto* panel = placeWidget(new Panel(Colors::kSkyBlue, Panel::Bevel::Raised, m_controls),
                              "Panel3", 1, 0, 127, 160);
    m_clear = makeButton(panel, "T_Clear", {}, 8, 8, 65, 25);
    m_stop = makeButton(panel, "T_Stop", {}, 8, 36, 65, 25);
    m_caption = makeCaptionPlate(panel, "Panel4", "Label6", {}, 76, 8);
    m_autoClear = placeWidget(new CheckBox({}, panel), "T_AutoClear", 12, 64, 73, 17);
    auto* choices = placeWidget(new Panel(Colors::kSkyBlue, Panel::Bevel::Raised, panel), "Panel5",
                                -1, 86, 129, 41);
    m_formatted = placeWidget(new CheckBox({}, choices), "T_TypeSet", 12, 3, 73, 17);
    m_hex = placeWidget(new RadioButton("Hex", choices), "T_Type_Hex", 11, 21, 44, 17);
    m_decimal = placeWidget(new RadioButton("Dec", choices), "T_Type_Dec", 75, 21, 113, 17);
    m_save = makeButton(panel, "T_Save", {}, 8, 132, 49, 25);
    m_saveAs = makeButton(panel, "T_SaveAs", {}, 67, 132, 54, 25);

    m_view = new ReceiveView(m_model.lines());
    m_view->setObjectName("DISPLAY");
    m_encodingMenu = new TextEncodingMenu(m_view);
    // Made before the frame check, which is given a reference to it.
    m_recording = new ReceiveRecording(*m_view, *m_caption, m_session, m_choices, m_platform, this);
    m_frameCheck = new FrameCheck(*m_view, *m_recording, m_choices, m_platform, this);
    m_hexDumpMenu = new HexDumpMenu(*m_view, m_choices, m_platform, this);
    m_model.setHexDumpRowBytes(m_choices.hexDumpRowBytes);
    // Kept with the area; its shortcut works wherever the main window has the keys.
    m_console = new QAction(this);
    m_console->setObjectName("console");
    m_console->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    m_console->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only for an action that belongs to a widget, so the view holds it even
    // while no menu is open.
    m_view->addAction(m_console);
    connect(m_console, &QAction::triggered, this, &ReceivePanel::consoleRequested);
    m_autoLog = new ReceiveAutoLog(*m_view, m_session, m_platform, this);
    retranslate();
}

// Qt sends LanguageChange to the application and its widgets; this is a plain QObject, so the
// event has to be sent to it expressly.
bool ReceivePanel::event(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::event(event);
}

// Also gives the captions their first text, at the end of buildControls(). The entries that
// addMenuEntries() makes are missing here because they are named anew each time they are made.
void ReceivePanel::retranslate() {
    m_clear->setText(tr("清空接收区"));
    showStopCaption();
    m_autoClear->setText(tr("自动清空"));
    m_autoClear->setToolTip(tr("当文件长度超过62行时自动清空"));
    m_formatted->setText(tr("格式显示"));
    m_formatted->setToolTip(tr("选中将以规范的格式显示,否则将按国标码显示"));
    m_hex->setToolTip(tr("接收区以十六进制规范格式显示,如收到12,将显示为0C"));
    m_decimal->setToolTip(tr("接收区以十进制规范格式显示,如收到12,将显示为012"));
    m_save->setText(tr("保存"));
    m_saveAs->setText(tr("另存为"));
    m_view->setAccessibleName(tr("接收区"));
    m_recording->retranslate(tr("接收区:"), tr("右键菜单: 文本编码、ANSI 颜色、查找 (Ctrl+F)、"
                                               "记录到文件、时间戳、按静默分帧、带时间戳另存为"));
    m_frameCheck->retranslate();
    m_console->setText(tr("终端…"));
    m_autoLog->retranslate();
}

void ReceivePanel::showStopCaption() {
    m_stop->setText(m_displayOn ? tr("停止显示") : tr("继续显示"));
}

void ReceivePanel::wireEvents() {
    // Connected before the frame check's own connection to the same signal. Slots run in the order
    // they were connected, so the model has taken a chunk before the check gets it.
    connect(&m_session, &Session::received, this, [this](const ReceivedChunk& chunk) {
        runGuarded(m_platform, [&] { onReceived(chunk); });
    });
    connectGuarded(m_platform, &m_session, &Session::inputWaiting, this,
                   &ReceivePanel::onInputWaiting);
    connect(
        &m_session, &Session::readFailed, this,
        [this](const SerialError& error) {
            runGuarded(
                m_platform, [&] { onReadFailed(error); });
        });
    connect(m_autoClear, &QCheckBox::toggled, this, [this](bool on) { m_model.setAutoClear(on); });
    connectGuarded(m_platform, m_stop, &QPushButton::clicked, this, &ReceivePanel::stopOrResume);
    connectGuarded(m_platform, m_formatted, &CheckBox::clickEvent, this,
                   &ReceivePanel::followFormatting);
    connectGuarded(m_platform, m_hex, &RadioButton::clickEvent, this, &ReceivePanel::followRadix);
    connectGuarded(m_platform, m_decimal, &RadioButton::clickEvent, this,
                   &ReceivePanel::followRadix);
    connectGuarded(m_platform, m_clear, &QPushButton::clicked, this, &ReceivePanel::clear);
    connectGuarded(m_platform, m_save, &QPushButton::clicked, this, &ReceivePanel::save);
    connectGuarded(m_platform, m_saveAs, &QPushButton::clicked, this, &ReceivePanel::saveAs);
    connect(m_view, &ReceiveView::menuAboutToShow, this, &ReceivePanel::addMenuEntries);
    // What the program sends, shown by choice; never counted, captured or checked as received.
    connect(
        &m_session, &Session::sent, this,
        [this](const QByteArray& bytes) {
            // Looked up at every send, so switching the echo on or off applies from the next bytes
            // sent and leaves the lines already shown alone.
            if (m_choices.localEcho)
                m_model.showSent(bytes);
        });
    connect(
        m_hexDumpMenu, &HexDumpMenu::viewChosen, this,
        [this](bool on) {
            runGuarded(
                m_platform, [this, on] { showHexDump(on); });
        });
    connect(m_hexDumpMenu, &HexDumpMenu::rowBytesChosen, this,
            [this](int rowBytes) { m_model.setHexDumpRowBytes(rowBytes); });
    // The frame check listens to the received chunks.
    connect(&m_session, &Session::received, m_frameCheck, &FrameCheck::take);
    connect(&m_session, &Session::lineSettingsChanged, m_frameCheck, &FrameCheck::setLineSettings);
    // The signal tells only of changes, so the settings in force now are handed over once.
    m_frameCheck->setLineSettings(m_session.lineSettings());
    connect(
        m_encodingMenu, &TextEncodingMenu::chosen, this,
        [this](TextEncoding encoding) {
            runGuarded(
                m_platform,
                [this, encoding] {
                    // Only the session is told here; the menu's mark and the view follow from its
                    // textEncodingChanged signal.
                    m_session.setTextEncoding(encoding);
                    m_choices.textEncoding = encoding;
                    saveChoice(m_choices, &ReceiveChoices::textEncoding);
                });
        });
    // Following the session rather than the menu lets an encoding set by a profile show as well.
    // The note on UTF-8 ends too, as its advice no longer fits once the encoding has changed.
    connect(&m_session, &Session::textEncodingChanged, this, [this](TextEncoding encoding) {
        runGuarded(m_platform, [&] { showTextEncoding(encoding); });
        endUtf8Note();
    });
    // The note on UTF-8 stands a while, then gives the strip back.
    m_utf8NoteEnd.setSingleShot(true);
    m_utf8NoteEnd.setInterval(kUtf8NoteMs);
    connect(&m_utf8NoteEnd, &QTimer::timeout, this, &ReceivePanel::endUtf8Note);
    // Each open of the port may bring another board: the encoding is looked for again.
    connect(&m_session, &Session::wantedChanged, this, [this](bool wanted) {
        // Reset only when the port becomes wanted, not when it is given up; the demand is worked
        // out again in both cases.
        if (wanted)
            m_utf8.reset();
        followDemand();
    });
}

// Runs each time the right-click menu is about to show. Each check mark made here is set before
// its toggled signal is connected, so filling the menu neither applies nor saves a choice.
void ReceivePanel::addMenuEntries(QMenu* menu) {
    menu->addMenu(m_encodingMenu);
    m_hexDumpMenu->addEntries(menu, m_model.format());
    // Made with its menu, so that the menu's accessible entries list it every time.
    QAction* colours = menu->addAction(tr("ANSI 颜色"));
    colours->setObjectName("ansiColours");
    colours->setCheckable(true);
    colours->setChecked(m_view->ansiColours());
    connect(colours, &QAction::toggled, this, [this](bool on) {
        runGuarded(m_platform, [this, on] {
            m_view->setAnsiColours(on);
            m_choices.ansiColours = on;
            saveChoice(m_choices, &ReceiveChoices::ansiColours);
        });
    });
    // Made with the menu, so that it is named in the language of the moment and listed by
    // the menu's accessible entries.
    QAction* echo = menu->addAction(tr("本地回显"));
    echo->setObjectName("localEcho");
    echo->setCheckable(true);
    echo->setChecked(m_choices.localEcho);
    connect(echo, &QAction::toggled, this, [this](bool on) {
        m_choices.localEcho = on;
        saveChoice(m_choices, &ReceiveChoices::localEcho);
    });
    QAction* echoSaved = menu->addAction(tr("保存时包含回显"));
    echoSaved->setObjectName("echoSaved");
    echoSaved->setCheckable(true);
    echoSaved->setChecked(m_choices.echoSaved);
    connect(
        echoSaved, &QAction::toggled, this,
        [this](bool on) {
            m_choices.echoSaved = on;
            saveChoice(m_choices, &ReceiveChoices::echoSaved);
        });
    QAction* highlight = menu->addAction(tr("高亮规则…"), this, [this] {
        runGuarded(m_platform, [this] { openHighlightRules(); });
    });
    highlight->setObjectName("highlightRules");
    QAction* plot = menu->addAction(tr("绘图…"), this, &ReceivePanel::plotRequested);
    plot->setObjectName("plot");
    menu->addAction(m_console);
}

// Bytes received from now on are read in the encoding; the lines already shown are read again
// in it, their bytes unchanged.
void ReceivePanel::showTextEncoding(TextEncoding encoding) {
    m_encodingMenu->setEncoding(encoding);
    m_view->setTextEncoding(encoding);
}

// The order is binding: checking Hex runs its click handler before the format is set back to
// text.
void ReceivePanel::start() {
    m_hex->setChecked(true);
    m_autoClear->setChecked(true);
    // Matches the unchecked 格式显示: the radio buttons can be used only while that box is checked, as
    // in followFormatting().
    m_hex->setEnabled(false);
    m_decimal->setEnabled(false);
    m_model.lines().clear();
    setFormat(DisplayFormat::Text);
    m_session.setTextEncoding(m_choices.textEncoding);
    // Called directly as well, so that the menu and the view get the encoding even when the
    // session has nothing to signal because it already used it.
    showTextEncoding(m_session.textEncoding());
    m_view->setAnsiColours(m_choices.ansiColours);
    m_view->setHighlightRules(HighlightChoices::load().rules);
}

// Takes the values in force from the session, the model, the recording and the view, and the
// timestamp choices from m_choices. Other fields of the profile are left as they were.
void ReceivePanel::describeInto(Profile& profile) const {
    profile.textEncoding = m_session.textEncoding();
    profile.view = m_model.format();
    profile.timestamps = m_choices.timestamps;
    profile.timestampForm = m_choices.timestampForm;
    profile.frameGapMs = m_recording->frameGapMs();
    profile.ansiColours = m_view->ansiColours();
    profile.highlightRules = m_view->highlightRules().rules();
}

// The text, hex and decimal views go through the controls; Hex+ASCII through its entry.
void ReceivePanel::applyProfile(const Profile& profile) {
    m_session.setTextEncoding(profile.textEncoding);
    m_choices.textEncoding = profile.textEncoding;
    saveChoice(m_choices, &ReceiveChoices::textEncoding);
    // Hex+ASCII leaves this box unchecked, like text, so switching that view off later leads back
    // to text.
    m_formatted->setChecked(profile.view == DisplayFormat::Hex ||
                            profile.view == DisplayFormat::Decimal);
    if (profile.view == DisplayFormat::Hex)
        m_hex->setChecked(true);
    if (profile.view == DisplayFormat::Decimal)
        m_decimal->setChecked(true);
    // Hex+ASCII on, or off back to what the controls now choose.
    showHexDump(profile.view == DisplayFormat::HexDump);
    m_recording->setTimestampForm(profile.timestampForm);
    m_recording->setTimestampsShown(profile.timestamps);
    m_recording->setFrameGapMs(profile.frameGapMs);
    m_view->setAnsiColours(profile.ansiColours);
    m_choices.ansiColours = profile.ansiColours;
    saveChoice(m_choices, &ReceiveChoices::ansiColours);
    // The same rules are stored and handed to the view, so that the next start shows what the
    // profile set.
    const HighlightChoices rules{profile.highlightRules};
    rules.save();
    m_view->setHighlightRules(rules.rules);
}

// The dialog is window-modal and goes once it is closed.
void ReceivePanel::openHighlightRules() {
    auto* dialog = new HighlightDialog(m_view->highlightRules().rules(), m_view);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // accepted is emitted while the dialog still exists, as deletion on close is deferred, so its
    // table can still be read. A cancelled dialog emits no accepted, and the rules stay.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const HighlightChoices choices{dialog->rules()};
        choices.save();
        m_view->setHighlightRules(choices.rules);
    });
    dialog->open();
}

bool ReceivePanel::showing() const {
    return m_displayOn && m_session.wanted();
}

// The demand is registered under this panel, apart from that of others such as a capture, so
// stopping the display withdraws only the panel's own.
void ReceivePanel::followDemand() {
    m_model.setShowing(showing());
    m_session.setDemand(this, showing());
}

// Stopping reopens an open port, which discards what it had received and not yet shown;
// while a capture or an automatic log runs, the port is left open, as the reopen would lose
// bytes they must keep. Resuming shows first what was held for the display meanwhile.
void ReceivePanel::stopOrResume() {
    if (m_displayOn) {
        // The reopen comes before the flag changes: should it throw, the display still counts as
        // running and the caption stays true.
        if (m_session.isOpen() && !m_recording->capturing() && !m_autoLog->writing())
            m_session.reopen();
        m_displayOn = false;
    } else {
        m_displayOn = true;
    }
    followDemand();
    showHeld();
    showStopCaption();
}

// Setting the format here also leaves the Hex+ASCII view: with Dec checked, ticking the box goes
// from there straight to Decimal, and unticking it goes to Text.
void ReceivePanel::followFormatting() {
    const bool formatted = m_formatted->isChecked();
    m_hex->setEnabled(formatted);
    m_decimal->setEnabled(formatted);
    setFormat(formatted ? chosenRadix() : DisplayFormat::Text);
}

void ReceivePanel::followRadix() {
    setFormat(chosenRadix());
}

void ReceivePanel::showHexDump(bool on) {
    setFormat(on ? DisplayFormat::HexDump
                 : (m_formatted->isChecked() ? chosenRadix() : DisplayFormat::Text));
}

// Both must hear of every change. lookForUtf8() also relies on the model's format being current.
void ReceivePanel::setFormat(DisplayFormat format) {
    m_model.setFormat(format);
    m_frameCheck->setDisplayFormat(format);
}

// Both radio buttons look at Hex only.
DisplayFormat ReceivePanel::chosenRadix() const {
    return m_hex->isChecked() ? DisplayFormat::Hex : DisplayFormat::Decimal;
}

void ReceivePanel::clear() {
    m_model.lines().clear();
    m_frameCheck->resetCounts();
}

// Save asks for a name only until one was chosen; later saves rewrite that file.
void ReceivePanel::save() {
    if (!m_saveNamed) {
        // Cancelling leaves m_saveNamed false, so the next save asks again.
        if (!chooseFile())
            return;
        m_saveNamed = true;
    }
    writeFile();
}

void ReceivePanel::saveAs() {
    if (!chooseFile())
        return;
    // Settles the name for 保存 too, which from now on rewrites this file without asking. It is set
    // before the write, so the name holds even if writing throws.
    m_saveNamed = true;
    writeFile();
}

bool ReceivePanel::chooseFile() {
    if (!m_platform.executeSaveDialog(m_saveDialog))
        return false;
    // The default extension here is txt, so RXData becomes RXData.txt.
    m_saveDialog.fileName =
        withDefaultExtension(m_saveDialog.fileName, m_saveDialog.defaultExtension);
    return true;
}

void ReceivePanel::writeFile() {
    writeReceivedText(
        m_saveDialog.fileName,
        m_model.lines().text(false, nullptr, TimestampForm::Clock, m_choices.echoSaved));
}

// Hands the model a made-up chunk instead of going through the session's received signal, so
// neither the frame check nor the search for UTF-8 takes it for device data. A line "done" becomes
// "[done]" with a line break on either side. The text is encoded as the session's text is, because
// the area reads all its bytes in that encoding.
void ReceivePanel::showNotice(const QString& line) {
    ReceivedChunk chunk;
    chunk.bytes = "\r\n" + encodeText(m_session.textEncoding(), "[" + line + "]") + "\r\n";
    chunk.arrival.time = QDateTime::currentMSecsSinceEpoch();
    m_model.take(chunk);
    showHeld();
}

void ReceivePanel::onReceived(const ReceivedChunk& chunk) {
    // Reading works again, so the same failure, if it returns later, is shown anew.
    m_failures.forget();
    lookForUtf8(chunk.bytes);
    m_model.take(chunk);
    showHeld();
}

void ReceivePanel::lookForUtf8(const QByteArray& bytes) {
    // Bytes that arrive in another view or under another encoding never reach the detector. Once
    // it has found UTF-8, this also ends the search until the port is wanted again and the
    // detector is reset.
    if (m_utf8.foundUtf8() || m_model.format() != DisplayFormat::Text ||
        m_session.textEncoding() != TextEncoding::Gb)
        return;
    m_utf8.take(bytes);
    if (!m_utf8.foundUtf8())
        return;
    m_utf8NoteShown = true;
    m_utf8NoteEnd.start();
    emit noteChanged(tr("似乎是 UTF-8 文字\n见右键“文本编码”"),
                     tr("设备似乎发送 UTF-8 文字: 可在接收区右键菜单的“文本编码”中选择 UTF-8"));
}

void ReceivePanel::endUtf8Note() {
    // An encoding change calls this whether or not the note is up; without the check it would
    // clear a strip note that this panel did not put there.
    if (!m_utf8NoteShown)
        return;
    m_utf8NoteShown = false;
    m_utf8NoteEnd.stop();
    emit noteChanged(QString(), QString());
}

void ReceivePanel::onInputWaiting() {
    m_model.applyLimits();
}

void ReceivePanel::onReadFailed(const SerialError& error) {
    // Comes before the throw, so the model hears of every failure, including repeats that are not
    // shown.
    m_model.readFailed();
    // Failures are told apart by their text. The error thrown on goes to the runGuarded around
    // this handler.
    if (m_failures.shouldShow(QString::fromUtf8(error.what())))
        throw error;
}

// One pass runs now; while the model reports more to show, the next is queued with a zero timer.
// Waiting events are handled between passes, so a long backlog does not freeze the window. The
// timer is bound to this panel and does not fire once it is gone.
void ReceivePanel::showHeld() {
    if (m_model.showHeld())
        QTimer::singleShot(
            0, this,
            [this] {
                runGuarded(
                    m_platform, [this] { showHeld(); });
            });
}
