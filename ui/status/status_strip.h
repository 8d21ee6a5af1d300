// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/send/file_progress.h"
#include "core/send/file_sender.h"
#include "ui/controls/panel.h"

#include <QString>
#include <optional>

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
// In the maker's line's place it shows what the user needs to know now, the most pressing
// first: a note of the port, a full receive buffer, a running file send's progress, and the
// send choices that change what a send puts out.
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
    // The file send button shows the file send's state; the progress goes once it stops.
    void showFileState(FileSender::State state);
    // The running file send's progress, in the strip and in the file send button's tooltip.
    void showFileProgress(const FileProgress& progress);
    // A short note of the port (reconnecting, say); an empty note takes it away.
    // A short note, with its words for the tooltip.
    void showNote(const QString& note, const QString& words = QString());
    // The receive buffer, of this many bytes, is full and receiving paused; 0: it has room
    // again and receiving goes on.
    void showBufferFull(qsizetype bufferBytes);
    // The mark of the send choices that change what a send puts out, and its words for the
    // tooltip; an empty mark takes it away.
    void showSendMark(const QString& mark, const QString& words);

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
    // Shows the most pressing message in the maker's line's place, or the maker's line.
    void showMessage();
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
    QString m_portNote;
    QString m_noteWords;
    qsizetype m_fullBuffer = 0;
    std::optional<FileProgress> m_progress;
    QString m_sendMark;
    QString m_sendWords;
};
