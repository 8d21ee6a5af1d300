// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/platform/platform.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

// A platform that records what the program shows and answers dialogs from queues.
class TestPlatform : public Platform {
  public:
    void messageBox(const QString& text, const QString& caption,
                    const QString& details = QString()) override;
    void showException(const QString& message) override;
    void dismissException(const QString& message) override;
    void showCopyableText(const QString& text, const QString& caption,
                          const QString& copyable) override;
    bool executeOpenDialog(FileDialogState& state) override;
    bool executeSaveDialog(FileDialogState& state) override;
    int askChoice(const QString& text, const QString& caption, const QStringList& choices) override;
    std::optional<int> askNumber(const QString& text, const QString& caption, int value,
                                 int minimum, int maximum) override;
    std::optional<QString> askText(const QString& text, const QString& caption,
                                   const QString& value) override;
    void sleepMs(int ms) override;
    void setStayOnTop(QWidget& window, bool onTop) override;
    void openUrl(const QUrl& url, std::function<void()> failed) override;

    QStringList messages;            // "caption|text" of each message box, in order
    QStringList details;             // the details of each message box, empty where it has none
    QStringList exceptions;          // messages of the default exception display, in order
    QStringList dismissedExceptions; // messages whose exception display was to close
    QList<int> sleeps;
    QStringList onTopCalls;    // "<objectName>=<0|1>"
    QStringList copyableTexts; // "caption|text|copyable" of each such box, in order
    QList<QUrl> openedUrls;
    // Whether a web page handed to the opener opens; when not, the failure comes from the
    // event loop, as the real opener's does.
    bool urlsOpen = true;
    // Answers of the next dialogs: a path confirms, nullopt cancels. An empty queue cancels.
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    QStringList dialogProposals; // the file name each dialog proposed
    QStringList dialogFilters;   // the filter each dialog offered ("All files(*)|*")
    QStringList questions;       // "caption|text" of each question and number box, in order
    // Answers of the next questions (the index of a choice, -1 closes the box) and number
    // boxes (nullopt cancels). An empty queue closes or cancels.
    std::deque<int> choiceAnswers;
    std::deque<std::optional<int>> numberAnswers;
    // Answers of the next text boxes (nullopt cancels), recorded in questions like the others.
    // An empty queue cancels.
    std::deque<std::optional<QString>> textAnswers;
    // Runs while a message box is up, as the nested message loop of a real box would.
    std::function<void()> whileMessageShown;
};
