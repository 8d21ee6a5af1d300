// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/send/file_sender.h"
#include "ui/controls/panel.h"

#include <QString>

class LinkLabel;
class Platform;
class QEvent;
class QLabel;
class QPoint;
class QPushButton;

// The status strip along the bottom of the window: keep-on-top, the receive and transmit
// counters and their clear button, the file buttons, the contact and update links, the
// maker's line and the close button. It is the strip's panel (PANEL7), which the window places
// at the foot of the bottom band, and owns its widgets, the counters and the keep-on-top choice.
class StatusStrip : public Panel {
    Q_OBJECT
  public:
    explicit StatusStrip(Platform& platform, QWidget* parent = nullptr);

    // The start-up states: the maker's line, no file to send.
    void start();

  public slots:
    // The port announced received bytes: one more event, however many bytes it brings.
    void countReceiveEvent();
    // Bytes handed to the port.
    void countSent(qint64 bytes);
    // The file send button shows the file send's state.
    void showFileState(FileSender::State state);
    // A short note in place of the maker's line (reconnecting the port, say); an empty note
    // brings the maker's line back.
    void showNote(const QString& note);

  signals:
    // The windows are to stay above all others, or no longer.
    void stayOnTopChanged(bool onTop);
    void openFileClicked();
    void fileSendClicked();
    // The contact window is to show, with the maker's line.
    void contactRequested(const QString& makerLine);
    // The maker's line reads differently now (start-up, a switch of language).
    void makerLineChanged(const QString& makerLine);
    void closeRequested();

  protected:
    // Sets the captions again in the language the program switched to.
    bool event(QEvent* event) override;

  private:
    void onTopClicked();
    void onClearCountersClicked();
    void onUpdateClicked();
    void onContactClicked();
    void showCounters();
    void retranslate();
    void showMakerLine();
    void showFileButtonCaption();
    // The strip's right-click menu: the window's language.
    void showMenu(const QPoint& position);

    Platform& m_platform;
    Panel* m_onTop;
    Panel* m_receiveCount;
    Panel* m_transmitCount;
    QPushButton* m_sendFileButton;
    QLabel* m_makerLine;
    QLabel* m_note;
    QPushButton* m_clearCounters;
    QPushButton* m_openFile;
    LinkLabel* m_contact;
    LinkLabel* m_update;
    QPushButton* m_close;

    bool m_stayOnTop = false;
    uint32_t m_receiveEvents = 0;
    int32_t m_transmitted = 0;
    FileSender::State m_fileState = FileSender::State::Idle;
    bool m_started = false;
};
