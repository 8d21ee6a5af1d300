// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/checksum/checksum.h"
#include "core/quick_send/quick_command_list.h"
#include "core/send/file_sender.h"
#include "core/steady_clock.h"
#include "core/tick_failure_filter.h"
#include "ui/platform/platform.h"
#include "ui/quick_send/command_runs.h"

#include <QObject>
#include <QPointer>

class QuickSendWindow;
class ScriptHost;
class Session;
class QWidget;

// The ready commands: the user's list, kept in a file of its own and written after every
// change; the window that shows them ("快捷发送"), made when first opened; and Ctrl+1 to
// Ctrl+9, which send the first nine commands from any window of the program. Each command's
// run is an exchange of the session (CommandRun) that this follows through its signals.
// Commands go out by the send button's rules: nothing while the port is not wanted open,
// nothing while a file is loaded. A script command runs on the window's script host, one
// script at a time.
class QuickSend : public QObject {
    Q_OBJECT
  public:
    // keyWindow: the window whose shortcuts send the first nine commands from every window;
    // scripts: where script commands run.
    QuickSend(Session& session, Platform& platform, QWidget& keyWindow, ScriptHost& scripts,
              QObject* parent = nullptr);
    ~QuickSend() override;

    [[nodiscard]] const QuickCommandList& commands() const { return m_list; }
    // Puts these commands in place of the list, stopping every run, and keeps them.
    void replaceCommands(const QList<QuickCommand>& commands);
    // The window, once it has been opened.
    [[nodiscard]] QuickSendWindow* window() const;
    // Whether the command of the row runs now (a sequence under way, or repeating).
    [[nodiscard]] bool isRunning(int row) const;
    // The steady clock in milliseconds that the runs' waits are measured on; tests drive their
    // own.
    void setClock(SteadyClock nowMs);

  public slots:
    // Opens the window, or raises it.
    void showWindow();
    // Sends the command of the row, or stops it when it runs.
    void sendOrStop(int row);
    void setFileState(FileSender::State state);
    void setTransferRunning(bool running);
    // The checksum chosen in the send area's menu, which commands that follow it send.
    void setSendAreaChecksum(const ChecksumSetting& setting);
    // Keeps the window above all others with the main window, or releases it.
    void setStayOnTop(bool onTop);

  signals:
    // Bytes handed to the port, for the transmit counter.
    void bytesSent(qint64 count);

  private:
    void load();
    // Writes the list after a change; a failure is shown and the list stays as it is.
    void save();
    // Runs a list change: the window, the runs and the file follow it.
    void showList(int selectRow);
    void start(int row);
    // Shows how the row's run moved on.
    void showRun(int row);
    // A wait for the answer ran out: the command stopped with a message.
    void showTimeout(int row, const QString& message);
    // The port refused a command's bytes; a failure repeated run after run shows once.
    void showFailure(const QString& message);
    void edit(int row);
    void openEditor(const QuickCommand& command, int row);
    void duplicate(int row);
    void move(int from, int to);
    void remove(int row);
    void importFile();
    void exportFile();
    [[nodiscard]] bool sendingAllowed() const;

    Platform& m_platform;
    QWidget& m_keyWindow;
    QPointer<QuickSendWindow> m_window;
    QuickCommandList m_list;
    CommandRuns m_runs;
    ChecksumSetting m_sendAreaChecksum;
    bool m_fileLoaded = false;
    bool m_transferRunning = false;
    bool m_onTop = false;
    QString m_loadError; // the stored list was refused: shown when the window opens
    FileDialogState m_importDialog;
    FileDialogState m_exportDialog;
    TickFailureFilter m_failures;
};
