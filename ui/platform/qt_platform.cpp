// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/qt_platform.h"

#include "ui/platform/file_dialog_filter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QWindow>

QtPlatform::~QtPlatform() {
    for (QProcess* opener : m_openers.findChildren<QProcess*>())
        opener->disconnect();
}

void QtPlatform::messageBox(const QString& text, const QString& caption, const QString& details) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setInformativeText(details);
    box.exec();
}

void QtPlatform::showException(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message,
                    QMessageBox::Ok, QApplication::activeWindow());
    m_exceptionBoxes << &box;
    box.exec();
    m_exceptionBoxes.removeAll(&box);
}

void QtPlatform::dismissException(const QString& message) {
    for (const QPointer<QMessageBox>& box : std::as_const(m_exceptionBoxes))
        if (box && box->text() == message)
            box->done(QMessageBox::Ok);
}

void QtPlatform::showCopyableText(const QString& text, const QString& caption,
                                  const QString& copyable) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setInformativeText(copyable);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

bool QtPlatform::executeOpenDialog(FileDialogState& state) {
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(),
                                                      state.fileName, qtFileFilter(state.filter));
    if (path.isEmpty())
        return false;
    state.fileName = path;
    return true;
}

bool QtPlatform::executeSaveDialog(FileDialogState& state) {
    // Replacing an existing file asks nothing: saving rewrites the chosen file.
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(),
                                                      state.fileName, qtFileFilter(state.filter),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return false;
    state.fileName = path;
    return true;
}

int QtPlatform::askChoice(const QString& text, const QString& caption, const QStringList& choices) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices)
        buttons << box.addButton(choice, QMessageBox::AcceptRole);
    if (!buttons.isEmpty())
        box.setEscapeButton(buttons.last());
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

std::optional<int> QtPlatform::askNumber(const QString& text, const QString& caption, int value,
                                         int minimum, int maximum) {
    bool confirmed = false;
    const int number = QInputDialog::getInt(QApplication::activeWindow(), caption, text, value,
                                            minimum, maximum, 1, &confirmed);
    return confirmed ? std::optional<int>(number) : std::nullopt;
}

std::optional<QString> QtPlatform::askText(const QString& text, const QString& caption,
                                           const QString& value) {
    bool confirmed = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), caption, text,
                                                 QLineEdit::Normal, value, &confirmed);
    return confirmed ? std::optional<QString>(answer) : std::nullopt;
}

void QtPlatform::sleepMs(int ms) {
    QThread::msleep(static_cast<unsigned long>(ms));
}

void QtPlatform::setStayOnTop(QWidget& window, bool onTop) {
    // QWidget::setWindowFlags would re-create the window hidden (and on X11 unmap it). Hand
    // the new flags to the existing native window instead, so it keeps its place, size and
    // visibility; a window not created yet takes them when it is first shown.
    const Qt::WindowFlags flags = window.windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop);
    window.overrideWindowFlags(flags);
    if (QWindow* native = window.windowHandle())
        native->setFlags(flags);
}

// Where the desktop has xdg-open, it runs as a child of ours so that its exit status tells
// whether a browser took the page (it ends once the browser has it, or when it finds none);
// elsewhere Qt's own ways (a portal, $BROWSER, the desktop's tools) answer at once.
void QtPlatform::openUrl(const QUrl& url, std::function<void()> failed) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            QMetaObject::invokeMethod(&m_openers, failed, Qt::QueuedConnection);
        return;
    }
    auto* process = new QProcess(&m_openers);
    // The browser it starts may outlive us: it writes where we write and reads no pipe.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int exitCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exitCode != 0)
                             failed();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, failed](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         failed();
                         process->deleteLater();
                     });
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
}
