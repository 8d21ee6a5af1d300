// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/line_settings.h"
#include "core/profile/profile.h"
#include "core/receive/chunk_timing.h"
#include "core/receive/display_format.h"
#include "core/receive/receive_model.h"
#include "core/receive/received_chunk.h"
#include "core/receive/utf8_detector.h"
#include "core/text_encoding.h"
#include "core/tick_failure_filter.h"
#include "ui/platform/platform.h"
#include "ui/receive/receive_choices.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class CheckBox;
class QAction;
class QEvent;
class QLabel;
class QPushButton;
class QMenu;
class QWidget;
class RadioButton;
class ReceiveAutoLog;
class FrameCheck;
class HexDumpMenu;
class ReceiveRecording;
class ReceiveView;
class SerialError;
class Session;
class TextEncodingMenu;

// The receive area and its controls: the area's model, which takes the chunks the session hands
// on, stop and resume, clear, the display format, auto-clear and saving. It owns the model and
// two widgets that the window places: the controls (a see-through widget holding their panel,
// Panel3) and the area (DISPLAY), which draws the model's lines. It needs the session's chunks
// while the display runs and the port is wanted open, and its capture needs them while it runs.
class ReceivePanel : public QObject {
    Q_OBJECT
  public:
    ReceivePanel(Session& session, Platform& platform, QObject* parent = nullptr);
    ~ReceivePanel() override;

    // The start-up states: hex chosen for the formatted display, auto-clear on, the format
    // choices disabled, the area empty, text display.
    void start();
    // The controls, of a fixed height, to be placed at the foot of the window's left column.
    [[nodiscard]] QWidget* controls() const { return m_controls; }
    // The area, to be placed beside the column; whoever sizes it while hidden calls its
    // followWidth().
    [[nodiscard]] ReceiveView* view() const { return m_view; }

    // Whether received bytes are shown ("停止显示" toggles it).
    [[nodiscard]] bool displayOn() const { return m_displayOn; }
    [[nodiscard]] DisplayFormat format() const { return m_model.format(); }
    // The area's lines.
    [[nodiscard]] const ReceiveLines& lines() const { return m_model.lines(); }

    // The extras that keep what arrives: capture, timestamps, frames.
    [[nodiscard]] ReceiveRecording& recording() { return *m_recording; }
    // The check of received frames.
    [[nodiscard]] FrameCheck& frameCheck() { return *m_frameCheck; }
    // The automatic log.
    [[nodiscard]] ReceiveAutoLog& autoLog() { return *m_autoLog; }
    // The part of a profile the area keeps: the text encoding, the view, timestamps, frames,
    // ANSI colours and the highlight rules.
    void describeInto(Profile& profile) const;
    // Applies the profile's part as the controls and the menu's entries do, each remembered.
    void applyProfile(const Profile& profile);

    // A line of the program's own, on a line of its own after what was received (a file
    // transfer's outcome); the capture does not hear it.
    void showNotice(const QString& line);

  signals:
    // "绘图…" was chosen in the area's right-click menu.
    void plotRequested();
    // "终端…" was chosen in the area's right-click menu, or Ctrl+Shift+T pressed in the window.
    void consoleRequested();
    // A note for the status strip: the text display reads GB, but the device seems to send
    // UTF-8. Said once for each opening of the port.
    // A note for the status strip, short, with its words for the tooltip; an empty note ends
    // it.
    void noteChanged(const QString& note, const QString& words);

  protected:
    // Sets the captions again in the language the program switched to.
    bool event(QEvent* event) override;

  private:
    void buildControls();
    void wireEvents();
    // The area's right-click menu: the text encoding and the plot.
    void addMenuEntries(QMenu* menu);
    // The session's text encoding, checked in the menu and used by the area.
    void showTextEncoding(TextEncoding encoding);
    void retranslate();
    // "停止显示" while the display runs, "继续显示" while it is stopped.
    void showStopCaption();

    // "停止显示" / "继续显示".
    void stopOrResume();
    // "格式显示": the formatted display with the radix chosen, or text.
    void followFormatting();
    // "Hex" / "Dec".
    void followRadix();
    [[nodiscard]] DisplayFormat chosenRadix() const;
    // The display format for the area and the frame check.
    void setFormat(DisplayFormat format);
    // "高亮规则…": the rules' dialog; OK applies its rules and remembers them.
    void openHighlightRules();
    // "Hex+ASCII" checked, or unchecked: back to the view the controls choose.
    void showHexDump(bool on);
    void clear();
    void save();
    void saveAs();
    // Opens the save dialog; on confirmation the dialog's file name is the chosen path, with
    // the default extension when the name had none. False when the user cancelled.
    [[nodiscard]] bool chooseFile();
    void writeFile();
    // Whether the area takes the session's chunks now: while the port is not wanted open, the
    // area takes nothing.
    [[nodiscard]] bool showing() const;
    void followDemand();
    // A chunk from the session: shown, or held while the display is stopped.
    void onReceived(const ReceivedChunk& chunk);
    // Received text in the text display that reads GB: says once when it looks like UTF-8.
    void lookForUtf8(const QByteArray& bytes);
    void endUtf8Note();
    // Bytes wait at the session: while nothing is shown, the line limits still apply.
    void onInputWaiting();
    // A read failed: a begun character is lost; a failure repeated read after read shows once.
    void onReadFailed(const SerialError& error);
    // Shows the chunks held while the display was stopped, a pass now and the rest in passes
    // of their own.
    void showHeld();

    Session& m_session;
    Platform& m_platform;
    // Shared with the recording and the frame check, which save their choices through it.
    ReceiveChoices m_choices;

    // Both deleted with the panel, as the area draws the model's lines.
    QPointer<QWidget> m_controls;
    QPointer<ReceiveView> m_view;
    QPushButton* m_clear = nullptr;
    QPushButton* m_stop = nullptr;
    QLabel* m_caption = nullptr;
    CheckBox* m_autoClear = nullptr;
    CheckBox* m_formatted = nullptr;
    RadioButton* m_hex = nullptr;
    RadioButton* m_decimal = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_saveAs = nullptr;
    TextEncodingMenu* m_encodingMenu = nullptr;
    ReceiveRecording* m_recording = nullptr;
    FrameCheck* m_frameCheck = nullptr;
    HexDumpMenu* m_hexDumpMenu = nullptr;
    QAction* m_console = nullptr;
    ReceiveAutoLog* m_autoLog = nullptr;

    bool m_displayOn = true;
    ReceiveModel m_model;
    // A read failure that repeats read after read is shown once.
    TickFailureFilter m_failures;
    // Whether the device sends UTF-8, since the port was last opened.
    Utf8Detector m_utf8;
    bool m_utf8NoteShown = false;
    QTimer m_utf8NoteEnd;
    FileDialogState m_saveDialog{"Text File(*.txt)|*.txt", "txt", "RXData"};
    // Save asks for a name only until one was chosen.
    bool m_saveNamed = false;
};
