// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/platform/platform.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QMessageBox;

// The desktop as Qt shows it: modal boxes and dialogs over the active window.
class QtPlatform : public Platform {
  public:
    QtPlatform() = default;
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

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

  private:
    // The exception displays up, the innermost last.
    QList<QPointer<QMessageBox>> m_exceptionBoxes;
    // The web page openers still running; those left at the end are let go unheard.
    QObject m_openers;
};
