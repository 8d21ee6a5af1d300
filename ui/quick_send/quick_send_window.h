// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/quick_send/quick_command.h"
#include "ui/quick_send/quick_send_choices.h"

#include <QList>
#include <QWidget>

class QEvent;
class QHideEvent;
class QPushButton;
class QTableWidget;

// The window of ready commands, "快捷发送": a row for each command with its send button (the
// command's name; Ctrl+1 to Ctrl+9 for the first nine), its steps and what it is doing, and
// the buttons that add, edit, duplicate, move, remove, import and export. It shows what it is
// told and reports the user's requests; the commands and their runs belong to QuickSend.
class QuickSendWindow : public QWidget {
    Q_OBJECT
  public:
    explicit QuickSendWindow(QWidget* parent = nullptr);
    ~QuickSendWindow() override;

    // Shows these commands, one row each; the row selected before stays selected if it can.
    void showCommands(const QList<QuickCommand>& commands);
    // What the command of the row is doing ("" when idle) and whether its button stops it.
    void showRun(int row, const QString& status, bool running);
    // Whether the send buttons can send now (not while a file is loaded, as the send button).
    void setSendingAllowed(bool allowed);
    void selectRow(int row);
    [[nodiscard]] int selectedRow() const;

  signals:
    void sendClicked(int row);
    void addRequested();
    void editRequested(int row);
    void duplicateRequested(int row);
    void moveRequested(int from, int to);
    void removeRequested(int row);
    void importRequested();
    void exportRequested();

  protected:
    bool event(QEvent* event) override;
    // The size and place are remembered whenever the window is put away.
    void hideEvent(QHideEvent* event) override;

  private:
    void retranslate();
    // Remembers the window's size and place.
    void saveChoices();
    void showSendButton(int row);
    // The row's buttons that act on the selected command are enabled only when one is.
    void updateButtons();

    QuickSendChoices m_choices = QuickSendChoices::load();
    QTableWidget* m_table = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_duplicate = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_export = nullptr;
    QList<QuickCommand> m_commands;
    QList<bool> m_running;
    bool m_sendingAllowed = true;
};
