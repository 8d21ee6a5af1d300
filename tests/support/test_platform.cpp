// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_platform.h"

#include <QCoreApplication>
#include <QWidget>

void TestPlatform::messageBox(const QString& text, const QString& caption,
                              const QString& details_) {
    messages << caption + '|' + text;
    details << details_;
    if (whileMessageShown)
        whileMessageShown();
}

void TestPlatform::showException(const QString& message) {
    exceptions << message;
}

void TestPlatform::dismissException(const QString& message) {
    dismissedExceptions << message;
}

void TestPlatform::showCopyableText(const QString& text, const QString& caption,
                                    const QString& copyable) {
    copyableTexts << caption + '|' + text + '|' + copyable;
}

namespace {
bool answer(std::deque<std::optional<QString>>& answers, FileDialogState& state,
            QStringList& proposals, QStringList& filters) {
    proposals << state.fileName;
    filters << state.filter;
    if (answers.empty())
        return false;
    const std::optional<QString> chosen = answers.front();
    answers.pop_front();
    if (!chosen)
        return false;
    state.fileName = *chosen;
    return true;
}
} // namespace

bool TestPlatform::executeOpenDialog(FileDialogState& state) {
    return answer(openAnswers, state, dialogProposals, dialogFilters);
}

bool TestPlatform::executeSaveDialog(FileDialogState& state) {
    return answer(saveAnswers, state, dialogProposals, dialogFilters);
}

int TestPlatform::askChoice(const QString& text, const QString& caption, const QStringList&) {
    questions << caption + '|' + text;
    if (choiceAnswers.empty())
        return -1;
    const int chosen = choiceAnswers.front();
    choiceAnswers.pop_front();
    return chosen;
}

std::optional<int> TestPlatform::askNumber(const QString& text, const QString& caption, int, int,
                                           int) {
    questions << caption + '|' + text;
    if (numberAnswers.empty())
        return std::nullopt;
    const std::optional<int> chosen = numberAnswers.front();
    numberAnswers.pop_front();
    return chosen;
}

std::optional<QString> TestPlatform::askText(const QString& text, const QString& caption,
                                             const QString&) {
    questions << caption + '|' + text;
    if (textAnswers.empty())
        return std::nullopt;
    const std::optional<QString> answer = textAnswers.front();
    textAnswers.pop_front();
    return answer;
}

void TestPlatform::sleepMs(int ms) {
    sleeps << ms;
}

void TestPlatform::setStayOnTop(QWidget& window, bool onTop) {
    onTopCalls << QString("%1=%2").arg(window.objectName()).arg(onTop ? 1 : 0);
}

void TestPlatform::openUrl(const QUrl& url, std::function<void()> failed) {
    openedUrls << url;
    if (!urlsOpen)
        QMetaObject::invokeMethod(QCoreApplication::instance(), failed, Qt::QueuedConnection);
}
