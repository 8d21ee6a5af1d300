// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_encoding.h"
#include "ui/console/console_choices.h"
#include "ui/console/console_keyboard.h"
#include "ui/console/console_terminal.h"
#include "ui/platform/platform.h"

#include <QWidget>

class ConsoleView;
class QMenu;
class Session;

// A window of its own with the board's shell as a terminal: the session's received bytes drawn
// by the emulator on a thread of its own (see ConsoleTerminal), typed keys written to the port
// at once, the engine's answers to the board's queries written back. One more listener of the
// session: the receive area and the other listeners go on alongside. Its right-click menu copies,
// pastes, saves the text, clears and resets, and holds the choices (local echo, Enter, Backspace,
// font size), which are remembered with the window's place and size. Closing it deletes it.
class ConsoleWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr qsizetype kPasteAskBytes = 4096;

    ConsoleWindow(Session& session, Platform& platform, QWidget* parent = nullptr);
    ~ConsoleWindow() override;

    [[nodiscard]] ConsoleTerminal& screen() { return m_terminal; }
    [[nodiscard]] ConsoleView& view() const { return *m_view; }

    // The right-click menu's actions, in a menu built anew at each opening.
    void fillMenu(QMenu* menu);
    void copySelection();
    void paste();
    void saveText();
    // While a file transfer holds the port, keys and pastes are not sent (they would land in
    // the middle of the file's bytes): the view flashes instead.
    void setTransferRunning(bool running);

  signals:
    // Bytes written to the port: keys, pastes and answers (for the TX counter).
    void bytesSent(qsizetype count);

  protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void retranslate();
    // Writes to the port while it is open; a closed port takes nothing.
    void send(const QByteArray& bytes);
    void typed(const QByteArray& bytes);
    void applyChoices();
    void saveChoices();

    Session& m_session;
    Platform& m_platform;
    ConsoleChoices m_choices;
    bool m_transferRunning = false;
    ConsoleTerminal m_terminal;
    ConsoleKeyboard m_keyboard{m_terminal};
    ConsoleView* m_view;
    FileDialogState m_saveDialog;
};
