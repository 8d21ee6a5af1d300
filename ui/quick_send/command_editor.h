// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/quick_send/quick_command.h"

#include <QDialog>

class Platform;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

// The box in which a ready command is written: its name and kind; for steps, its steps (send
// a text, wait, wait for received text), its line ending, hex and repeat period; for a Lua
// script, the script's text. It does not block: it reports
// the command with accepted(command) once the command is one that can be kept; a command that
// cannot is named in a message and the box stays open.
class CommandEditor : public QDialog {
    Q_OBJECT
  public:
    CommandEditor(const QuickCommand& command, Platform& platform, QWidget* parent);

    // The command as the box shows it now.
    [[nodiscard]] QuickCommand command() const;

  signals:
    void commandAccepted(const QuickCommand& command);

  private:
    void addStepRow(const CommandStep& step);
    void removeCurrentStep();
    // The content and the milliseconds column mean something for some kinds of step only.
    void showStepKind(int row);
    void onOkClicked();
    // The key of the checksum shown, or the text typed; empty: the send area's.
    [[nodiscard]] QString chosenChecksum() const;

    Platform& m_platform;
    QLineEdit* m_name = nullptr;
    QComboBox* m_kind = nullptr;
    QStackedWidget* m_pages = nullptr;
    QPlainTextEdit* m_script = nullptr;
    QTableWidget* m_steps = nullptr;
    QComboBox* m_lineEnding = nullptr;
    QCheckBox* m_hex = nullptr;
    QComboBox* m_checksum = nullptr;
    QCheckBox* m_checksumTurnedRound = nullptr;
    QSpinBox* m_repeat = nullptr;
};
