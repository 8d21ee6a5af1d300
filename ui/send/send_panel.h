// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/checksum/checksum.h"
#include "core/send/file_sender.h"
#include "core/send/history_recall.h"
#include "core/send/line_ending.h"
#include "core/steady_clock.h"
#include "core/tick_failure_filter.h"
#include "ui/controls/timer.h"
#include "ui/platform/platform.h"

#include <QWidget>
#include <optional>

class CheckBox;
class LineEdit;
class Memo;
class QEvent;
class QLabel;
class QPushButton;
class SendLineByLine;
class SendMenu;
class Session;
class QMenu;
class QPoint;
class QResizeEvent;

// The send area and its controls: the manual send, the periodic auto-send with its period
// field, and the file send (loaded into the send area, sent one position per millisecond).
// It is a see-through widget that the window places in the bottom band, holding Panel6 and
// Send_Box; it owns them and the timer the
// auto-send and the file send share (Timer2). The right-click menu of the area and the send
// button holds the line ending, hex send, the checksum and the texts last sent by hand. In the
// area, Ctrl+Enter sends as the send button does and Ctrl+Up and Ctrl+Down step through the
// texts last sent by hand.
class SendPanel : public QWidget {
    Q_OBJECT
  public:
    SendPanel(Session& session, Platform& platform, QWidget* parent = nullptr);
    ~SendPanel() override;

    // The start-up states: the send area empty, the period field "1000", no file loaded.
    void start();
    // The steady clock in milliseconds that paces a file send; tests drive their own.
    void setClock(SteadyClock nowMs);

  public slots:
    // "打开文件": chooses a file and loads it into the send area.
    void openFile();
    // "发送文件" / "终止发送": starts or stops the file send.
    void startOrStopFileSend();
    // A file transfer holds the port: 发送 and 自动发送 wait, greyed, until it ends (an
    // auto-send that runs sends nothing meanwhile).
    void setTransferRunning(bool running);

    // Whether a script runs: the menu's script entry then stops it.
    void setScriptRunning(bool running);

  public:
    // Line-by-line sending, its choices and its run.
    [[nodiscard]] SendLineByLine& lineByLine() { return *m_lineByLine; }
    // The checksum chosen in the menu.
    [[nodiscard]] const ChecksumSetting& checksum() const;
    // The line ending chosen in the menu.
    [[nodiscard]] const LineEnding& lineEnding() const;
    // Chooses the line ending of the key (a key of lineEndings()) as the menu's entry does.
    void chooseLineEnding(QStringView key);
    // The bytes of a send with the checksum chosen in the menu: after the bytes, before the
    // line ending that ends them (empty for a send without one). Every send of a text or of
    // hex bytes goes through here.
    [[nodiscard]] QByteArray withChosenChecksum(const QByteArray& sendBytes,
                                                QByteArrayView lineEnding) const;

  signals:
    // Bytes handed to the port, for the transmit counter.
    void bytesSent(qint64 count);
    // The file send's state changed; the file send button shows it.
    void fileStateChanged(FileSender::State state);
    // The window of ready commands was asked for in the menu of the area or the send button.
    void quickSendRequested();
    // The menu's script entry was chosen: run a script, or stop the one that runs.
    void scriptRequested();
    // The file transfer's window was asked for in the same menu.
    void transferRequested();
    // Another checksum was chosen in the menu; ready commands that follow it send it too.
    void checksumChanged(const ChecksumSetting& setting);
    // The choices that change what a send puts out, as a short mark and in words; both empty
    // while every one is off. Raised at start-up, on each change and on a switch of language.
    void sendMarkChanged(const QString& mark, const QString& words);
    // How far the running file send has come: at its start, then a few times a second.
    void fileProgressChanged(const FileProgress& progress);

  protected:
    // Sets the captions again in the language the program switched to.
    bool event(QEvent* event) override;
    // The send area takes the added width.
    void resizeEvent(QResizeEvent* event) override;
    // The send area's keys: Ctrl+Enter, Ctrl+Up, Ctrl+Down.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void connectEvents();
    void retranslate();

    // The handlers of the controls' events and of Timer2.
    void onSendClicked();
    void onAutoSendClicked();
    void onPeriodChanged();
    void onTimerTick();
    void onSendAreaChanged();
    void onClearClicked();
    // Adds the send entries to a new menu of the area or the send button and shows it; it
    // deletes itself when closed.
    void showMenu(QMenu* menu, const QPoint& globalPos);
    // Puts a text of the history back into the send area, leaving file mode first.
    void putBack(const QString& text);
    // Ctrl+Up (older) and Ctrl+Down: the next text of the history in the area.
    void recall(bool older);
    // Sets the area's tooltip for the choices and announces their mark.
    void showSendMark();

    // Reads the chosen file into the send area and the file sender.
    void loadChosenFile();
    void toggleFileSend();
    // Leaves file mode, if a file is loaded: the area is emptied, the controls come back.
    void cancelFileMode();
    // The manual send: the whole area in one write, its line breaks as the chosen ending, or
    // the bytes it writes in hex. Returns how many bytes were handed to the port.
    qsizetype sendWholeArea();
    // Sends the text line by line with the pacing chosen; false when nothing went out.
    bool sendLineByLine(const QString& text);
    // The area's text read as hex; a malformed item is shown once, after a running auto-send
    // has been stopped.
    std::optional<QByteArray> hexBytes();
    // The positions the file send owes now. Returns true when a byte was handed to the port.
    bool takeOwedFileSteps();
    // The file send's state as the button shows it.
    [[nodiscard]] FileSender::State fileState() const;
    // Announces the file send's state when it differs from the one last announced.
    void showFileState();
    // Announces the running file send's progress: at once, or when it was last announced a
    // while ago.
    void showFileProgress(bool now);

    Session& m_session;
    Platform& m_platform;

    QPushButton* m_clear = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_periodLabel = nullptr;
    QLabel* m_unitLabel = nullptr;
    CheckBox* m_autoSend = nullptr;
    LineEdit* m_period = nullptr;
    QPushButton* m_sendButton = nullptr;
    Memo* m_sendBox = nullptr;
    SendMenu* m_menu = nullptr;
    SendLineByLine* m_lineByLine = nullptr;
    // The line-by-line run under way sends the loaded file.
    bool m_fileLineByLine = false;

    Timer m_timer;
    FileSender m_sender;
    FileSender::State m_shownFileState = FileSender::State::Idle;
    qint64 m_progressShownMs = 0;
    HistoryRecall m_recall;
    // The area's text is being replaced by a recalled one: no edit of the user's.
    bool m_recalling = false;
    bool m_transferRunning = false;
    FileDialogState m_openDialog;
    // Shows a serial failure that repeats on every tick of Timer2 only once.
    TickFailureFilter m_tickFailures;
    SteadyClock m_nowMs;
};
