// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/send/line_ending.h"
#include "ui/checksum/checksum_menu.h"
#include "ui/send/send_choices.h"

#include <QObject>

class QAction;
class QActionGroup;
class QMenu;

// The right-click menu of the send area and the send button: the line ending a send puts out,
// hex send, the checksum appended to each send, the texts last sent by hand, the ready commands
// and scripts. Its choices
// are remembered between runs.
class SendMenu : public QObject {
    Q_OBJECT
  public:
    explicit SendMenu(QObject* parent = nullptr);

    [[nodiscard]] const LineEnding& lineEnding() const;
    // Chooses the line ending of the key as its entry does; an unknown key changes nothing.
    void chooseLineEnding(QStringView key);
    [[nodiscard]] bool hexSend() const;
    [[nodiscard]] const QStringList& history() const { return m_choices.history.texts(); }
    [[nodiscard]] const ChecksumSetting& checksum() const { return m_choices.checksum; }
    // Chooses and remembers the checksum.
    void setChecksum(const ChecksumSetting& setting);
    // A text the user sent by hand; it becomes the newest entry.
    void addToHistory(const QString& text);
    // Whether line-by-line sending is on, as its entry shows.
    void setLineByLine(bool on) { m_lineByLine = on; }

    // Adds the entries to a menu about to be shown. While a file send runs, the line ending and
    // hex send and the checksum stay as they are; with hex send, the text holds its line breaks
    // itself.
    void fill(QMenu& menu, bool fileSending);
    // Whether a script runs: its entry then stops it.
    void setScriptRunning(bool running) { m_scriptRunning = running; }

  signals:
    // An entry of the history was chosen.
    void historyChosen(const QString& text);
    // The window of ready commands was asked for.
    void quickSendRequested();
    // "逐行发送…" was chosen.
    void lineByLineRequested();
    // "运行脚本…" or, while a script runs, "停止脚本" was chosen.
    void scriptRequested();
    // The file transfer's window was asked for.
    void transferRequested();
    // "更多…" of the checksum entries was chosen.
    void moreChecksumsRequested();
    // Another checksum was chosen.
    void checksumChanged(const ChecksumSetting& setting);
    // The line ending, hex send or the checksum changed: a send puts out something else now.
    void sendFormChanged();

  private:
    void addHistoryMenu(QMenu& menu);

    SendChoices m_choices;
    QActionGroup* m_endings = nullptr;
    QAction* m_hex = nullptr;
    bool m_lineByLine = false;
    bool m_scriptRunning = false;
};
