// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/capture_writer.h"
#include "core/receive/received_chunk.h"
#include "ui/platform/platform.h"
#include "ui/receive/receive_choices.h"

#include <QObject>
#include <array>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class ReceiveView;
class Session;

// The receive area's extras for keeping what arrives: capture of every received byte to a
// file, the arrival time of each line (shown, and saved on request) and frames divided by
// silence in the hexadecimal and decimal displays. Their actions live in the area's
// right-click menu; the choices are remembered between runs. The capture listens to the
// session's chunks and needs them while it runs, whether the display shows them or not.
class ReceiveRecording : public QObject {
    Q_OBJECT
  public:
    // The silences offered for frames, in milliseconds; 0 is off.
    static constexpr std::array kFrameGaps{0, 5, 10, 20, 50, 100};

    // Starts with the choices and saves each change of them through them.
    ReceiveRecording(ReceiveView& view, QLabel& caption, Session& session, ReceiveChoices& choices,
                     Platform& platform, QObject* parent = nullptr);

    [[nodiscard]] bool capturing() const { return m_capture.isRunning(); }

    // "记录到文件…": asks for a file (append or replace when it exists) and starts a capture.
    void startCapture();
    // "停止记录到文件".
    void stopCapture();
    void setTimestampsShown(bool shown);
    // The form of the times; choosing one shows them.
    void setTimestampForm(TimestampForm form);
    void setFrameGapMs(int ms);
    [[nodiscard]] int frameGapMs() const { return m_choices.frameGapMs; }
    // The frames entries of the area's menu, kept and shown again at each opening; the frame
    // check adds its entries.
    [[nodiscard]] QMenu& framesMenu() { return *m_framesMenu; }
    // A line the area's tooltip shows below its own (the frame check's counts); empty: none.
    void setFrameSummary(const QString& summary);
    // "带时间戳另存为…": asks for a file and writes the area's text with each line's time.
    void saveWithTimestamps();
    // The texts in the program's language: the caption plate's caption and the area's tooltip,
    // each shown with the capture's state, and the menu's entries.
    void retranslate(const QString& caption, const QString& areaTip);

  private:
    void buildActions();
    // Received bytes, in order, for the capture file.
    void capture(const ReceivedChunk& chunk);
    // Adds the actions to the area's right-click menu as it opens.
    void extendMenu(QMenu* menu);
    void startOrStopCapture();
    void captureFailed(const QString& message);
    void chooseFrameGap(QAction* action);
    // Frames by the chosen silence, and the menu showing it.
    void showFrameGap();
    // The capture mark on the caption plate and the tooltips.
    void showCaptureState();

    ReceiveView& m_view;
    QLabel& m_caption;
    Session& m_session;
    ReceiveChoices& m_choices;
    Platform& m_platform;
    CaptureWriter m_capture;
    FileDialogState m_captureDialog;
    FileDialogState m_stampedSaveDialog;
    QString m_areaTip;
    QString m_captionText;
    QString m_captionTip;
    QString m_frameSummary;

    QAction* m_captureAction = nullptr;
    QAction* m_timestampsAction = nullptr;
    QMenu* m_timestampFormsMenu = nullptr;
    QActionGroup* m_timestampForms = nullptr;
    QMenu* m_framesMenu = nullptr;
    QActionGroup* m_frameGaps = nullptr;
    QAction* m_customGap = nullptr;
    QAction* m_stampedSave = nullptr;
};
