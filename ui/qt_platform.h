// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/platform.h"

// The desktop as Qt shows it: modal boxes and dialogs over the active window.
class QtPlatform : public Platform {
  public:
    // The details appear as a second text below the main one.
    void messageBox(const QString& text, const QString& caption,
                    const QString& details = QString()) override;
    void showException(const QString& message) override;
    // False means cancelled, with the state unchanged.
    bool executeOpenDialog(FileDialogState& state) override;
    bool executeSaveDialog(FileDialogState& state) override;
    // Returns the index of the clicked choice; Escape gives the last one.
    int askChoice(const QString& text, const QString& caption, const QStringList& choices) override;
    // Empty when cancelled, so a confirmed number equal to the starting value still counts as an
    // answer.
    std::optional<int> askNumber(const QString& text, const QString& caption, int value,
                                 int minimum, int maximum) override;
    std::optional<QString> askText(const QString& text, const QString& caption,
                                   const QString& value) override;
    void sleepMs(int ms) override;
    void setStayOnTop(QWidget& window, bool onTop) override;
    void openUrl(const QUrl& url) override;
};
