// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

// A file dialog's settings and its remembered file name, which a confirmed choice replaces.
struct FileDialogState {
    QString filter;           // "Text File(*.txt)|*.txt": shown text, bar, pattern
    QString defaultExtension; // appended to a chosen name that has none; may be empty
    QString fileName;         // proposed name; after a confirmed choice, the full path
};

// What the program needs of the desktop. The real implementation shows Qt boxes and
// dialogs; the test one records and answers, so no test waits for a person.
class Platform {
  public:
    virtual ~Platform() = default;

    // A modal box with a text, a caption and one OK button, no icon; the details, when there
    // are any, are shown below the text.
    virtual void messageBox(const QString& text, const QString& caption,
                            const QString& details = QString()) = 0;
    // The default exception display: the message, an error icon and OK.
    virtual void showException(const QString& message) = 0;
    // Closes the default exception display showing message, as OK would, where one is up (a
    // failure that no longer holds); nothing otherwise.
    virtual void dismissException(const QString& message) = 0;
    // A modal box with a text and, below it, a line that the user can select and copy (an
    // address, a command); one OK button, no icon.
    virtual void showCopyableText(const QString& text, const QString& caption,
                                  const QString& copyable) = 0;
    // Modal file dialogs; true when the user confirmed, with state.fileName the chosen path.
    virtual bool executeOpenDialog(FileDialogState& state) = 0;
    virtual bool executeSaveDialog(FileDialogState& state) = 0;
    // A modal question with a button for each choice; gives the index of the button pressed
    // (Escape presses the last), or -1 when the box was closed without one.
    virtual int askChoice(const QString& text, const QString& caption,
                          const QStringList& choices) = 0;
    // A modal box asking for a whole number from minimum to maximum, proposing value; nullopt
    // when the user cancelled.
    virtual std::optional<int> askNumber(const QString& text, const QString& caption, int value,
                                         int minimum, int maximum) = 0;
    // A modal box asking for a line of text, proposing value; nullopt when the user cancelled.
    virtual std::optional<QString> askText(const QString& text, const QString& caption,
                                           const QString& value) = 0;
    // Blocks the GUI thread; dispatches nothing.
    virtual void sleepMs(int ms) = 0;
    // Keeps a window above all others, or releases it, keeping position, size, visibility.
    virtual void setStayOnTop(QWidget& window, bool onTop) = 0;
    // Hands a web address to the desktop's opener. When nothing opens it (no opener, or an
    // opener that finds no browser), calls failed from the event loop: at once, or once the
    // opener has ended.
    virtual void openUrl(const QUrl& url, std::function<void()> failed) = 0;
};
