// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/quick_send/quick_send.h"

#include "core/quick_send/command_file.h"
#include "ui/platform/guard.h"
#include "ui/quick_send/command_editor.h"
#include "ui/quick_send/quick_send_choices.h"
#include "ui/quick_send/quick_send_window.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QShortcut>

namespace {

// How many commands have a key of their own: Ctrl+1 to Ctrl+9.
constexpr int kKeyedCommands = 9;

} // namespace

QuickSend::QuickSend(Session& session, Platform& platform, QWidget& keyWindow, ScriptHost& scripts,
                     QObject* parent)
    : QObject(parent), m_platform(platform), m_keyWindow(keyWindow), m_runs(session, scripts) {
    connect(&m_runs, &CommandRuns::changed, this, &QuickSend::showRun);
    connect(&m_runs, &CommandRuns::timedOut, this, &QuickSend::showTimeout);
    connect(&m_runs, &CommandRuns::failed, this, &QuickSend::showFailure);
    connect(&m_runs, &CommandRuns::done, this, [this] { m_failures.forget(); });
    connect(&m_runs, &CommandRuns::bytesSent, this, &QuickSend::bytesSent);
    m_importDialog.filter = QStringLiteral("JSON(*.json)|*.json");
    m_exportDialog.filter = m_importDialog.filter;
    m_exportDialog.defaultExtension = QStringLiteral("json");
    load();
    for (int i = 0; i < kKeyedCommands; ++i) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), &keyWindow);
        shortcut->setObjectName(QStringLiteral("quickSendKey%1").arg(i + 1));
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, i] {
            if (i < m_list.size())
                sendOrStop(i);
        });
    }
}

// Defined here because deleting the runs needs the complete Run type, which only this file has.
QuickSend::~QuickSend() = default;

QuickSendWindow* QuickSend::window() const {
    return m_window;
}

void QuickSend::setClock(SteadyClock nowMs) {
    m_runs.setClock(std::move(nowMs));
}

void QuickSend::load() {
    const QString path = QuickSendChoices::commandListPath();
    if (!QFile::exists(path))
        return;
    const CommandFile::Reading reading = CommandFile::read(path);
    if (reading.ok()) {
        m_list = QuickCommandList(reading.commands);
        for (int row = 0; row < m_list.size(); ++row)
            m_runs.insert(row);
        return;
    }
    // The list is not lost to the next save: the file is kept under a name of its own.
    const QString kept = path +
                         QDateTime::currentDateTime().toString(QStringLiteral(".yyyyMMdd-HHmmss")) +
                         QStringLiteral(".bad");
    QFile::rename(path, kept);
    m_loadError = tr("快捷发送的命令文件有误, 已改名为 %1 保留。\n%2").arg(kept, reading.error);
}

// Writes the whole list, making its folder first. A failure is reported, and the list in memory
// keeps the change.
void QuickSend::save() {
    QDir().mkpath(QFileInfo(QuickSendChoices::commandListPath()).path());
    const QString error =
        CommandFile::write(QuickSendChoices::commandListPath(), m_list.commands());
    if (!error.isEmpty())
        m_platform.messageBox(error, tr("快捷发送"));
}

void QuickSend::showWindow() {
    if (!m_window) {
        m_window = new QuickSendWindow(&m_keyWindow);
        connect(m_window, &QuickSendWindow::sendClicked, this, &QuickSend::sendOrStop);
        const auto guarded = [this](auto handler) {
            return [this, handler](auto... args) {
                runGuarded(
                    m_platform, [&] { (this->*handler)(args...); });
            };
        };
        connect(m_window, &QuickSendWindow::addRequested, this,
                [this] { openEditor(QuickCommand{}, -1); });
        connect(m_window, &QuickSendWindow::editRequested, this, guarded(&QuickSend::edit));
        connect(m_window, &QuickSendWindow::duplicateRequested, this,
                guarded(&QuickSend::duplicate));
        connect(m_window, &QuickSendWindow::moveRequested, this, guarded(&QuickSend::move));
        connect(m_window, &QuickSendWindow::removeRequested, this, guarded(&QuickSend::remove));
        connect(m_window, &QuickSendWindow::importRequested, this, guarded(&QuickSend::importFile));
        connect(m_window, &QuickSendWindow::exportRequested, this, guarded(&QuickSend::exportFile));
        m_window->setSendingAllowed(sendingAllowed());
        showList(0);
        if (m_onTop)
            m_platform.setStayOnTop(*m_window, true);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    if (!m_loadError.isEmpty())
        m_platform.messageBox(std::exchange(m_loadError, QString()), tr("快捷发送"));
}

void QuickSend::showList(int selectRow) {
    if (!m_window)
        return;
    m_window->showCommands(m_list.commands());
    for (int row = 0; row < m_list.size(); ++row)
        showRun(row);
    m_window->selectRow(selectRow);
}

bool QuickSend::isRunning(int row) const {
    return m_runs.isRunning(row);
}

bool QuickSend::sendingAllowed() const {
    return !m_fileLoaded && !m_transferRunning;
}

void QuickSend::sendOrStop(int row) {
    if (row < 0 || row >= m_list.size())
        return;
    if (isRunning(row)) {
        m_runs.stop(row);
        return;
    }
    runGuarded(m_platform, [&] { start(row); });
}

// As the send button: nothing goes out while a file is loaded (nor, as the run knows, while
// the port is not wanted open).
void QuickSend::start(int row) {
    if (!sendingAllowed())
        return;
    const QuickCommand& command = m_list.at(row);
    if (command.isScript() && m_runs.isScriptRunning()) {
        m_platform.messageBox(tr("已有脚本在运行, 先停止它再运行 \"%1\"。").arg(command.name),
                              tr("快捷发送"));
        return;
    }
    m_failures.forget();
    m_runs.start(row, m_list.at(row), m_sendAreaChecksum);
}

void QuickSend::showRun(int row) {
    if (m_window && row >= 0 && row < m_list.size())
        m_window->showRun(row, m_runs.status(row, m_list.at(row)), isRunning(row));
}

// Shown from the event loop: this may run inside the session's hand-over of a chunk.
void QuickSend::showTimeout(int row, const QString& message) {
    const QString shown = tr("命令 \"%1\" 已停止: %2").arg(m_list.at(row).name, message);
    QMetaObject::invokeMethod(
        this, [this, shown] { m_platform.messageBox(shown, tr("快捷发送")); },
        Qt::QueuedConnection);
}

// A repeating command goes on as the auto-send does; its failure is shown once.
void QuickSend::showFailure(const QString& message) {
    if (m_failures.shouldShow(message))
        QMetaObject::invokeMethod(
            this, [this, message] { m_platform.showException(message); }, Qt::QueuedConnection);
}

// Loading a file stops every command, as it stops the auto-send.
void QuickSend::setFileState(FileSender::State state) {
    m_fileLoaded = state != FileSender::State::Idle;
    if (m_fileLoaded)
        m_runs.stopAll();
    if (m_window)
        m_window->setSendingAllowed(sendingAllowed());
}

// A file transfer holds the port: the commands wait, greyed, until it ends.
void QuickSend::setTransferRunning(bool running) {
    m_transferRunning = running;
    if (running)
        m_runs.stopAll();
    if (m_window)
        m_window->setSendingAllowed(sendingAllowed());
}

void QuickSend::setSendAreaChecksum(const ChecksumSetting& setting) {
    m_sendAreaChecksum = setting;
}

void QuickSend::setStayOnTop(bool onTop) {
    // Remembered even without a window; showWindow applies it when it makes one.
    m_onTop = onTop;
    if (m_window)
        m_platform.setStayOnTop(*m_window, onTop);
}

void QuickSend::edit(int row) {
    if (row >= 0 && row < m_list.size())
        openEditor(m_list.at(row), row);
}

void QuickSend::openEditor(const QuickCommand& command, int row) {
    QuickCommand shown = command;
    if (row < 0)
        shown.name = tr("命令 %1").arg(m_list.size() + 1);
    auto* editor = new CommandEditor(shown, m_platform, m_window);
    // The row is found again when the box is confirmed: it holds the command it was opened on.
    connect(editor, &CommandEditor::commandAccepted, this,
            [this, row, original = command](const QuickCommand& edited) {
                if (row < 0) {
                    if (!m_list.append(edited)) {
                        m_platform.messageBox(
                            tr("最多 %1 条命令。").arg(QuickCommandList::kCapacity),
                            tr("快捷发送"));
                        return;
                    }
                    m_runs.insert(int(m_list.size()) - 1);
                    showList(int(m_list.size()) - 1);
                } else {
                    if (row >= m_list.size() || m_list.at(row) != original)
                        return;
                    m_runs.stop(row);
                    m_list.replace(row, edited);
                    showList(row);
                }
                save();
            });
    editor->open();
}

void QuickSend::replaceCommands(const QList<QuickCommand>& commands) {
    m_runs.stopAll();
    for (int row = int(m_list.size()) - 1; row >= 0; --row)
        m_runs.remove(row);
    m_list = QuickCommandList(commands);
    for (int row = 0; row < m_list.size(); ++row)
        m_runs.insert(row);
    showList(0);
    save();
}

void QuickSend::duplicate(int row) {
    if (!m_list.duplicate(row))
        return;
    m_runs.insert(row + 1);
    showList(row + 1);
    save();
}

void QuickSend::move(int from, int to) {
    if (!m_list.move(from, to))
        return;
    m_runs.move(from, to);
    showList(to);
    save();
}

void QuickSend::remove(int row) {
    if (row < 0 || row >= m_list.size())
        return;
    const int answer = m_platform.askChoice(tr("删除命令 \"%1\"?").arg(m_list.at(row).name),
                                            tr("快捷发送"), {tr("删除"), tr("取消")});
    if (answer != 0 || row >= m_list.size())
        return;
    m_runs.stop(row);
    m_list.remove(row);
    m_runs.remove(row);
    showList(row);
    save();
}

// The commands of a file are added after those in the list; a refused file adds none.
void QuickSend::importFile() {
    if (!m_platform.executeOpenDialog(m_importDialog))
        return;
    const CommandFile::Reading reading = CommandFile::read(m_importDialog.fileName);
    if (!reading.ok()) {
        m_platform.messageBox(reading.error, tr("导入失败"));
        return;
    }
    if (!m_list.appendAll(reading.commands)) {
        m_platform.messageBox(
            tr("导入后将超过 %1 条命令, 未导入。").arg(QuickCommandList::kCapacity),
            tr("导入失败"));
        return;
    }
    const int first = int(m_list.size() - reading.commands.size());
    for (int row = first; row < m_list.size(); ++row)
        m_runs.insert(row);
    showList(first);
    save();
}

void QuickSend::exportFile() {
    if (!m_platform.executeSaveDialog(m_exportDialog))
        return;
    const QString error = CommandFile::write(m_exportDialog.fileName, m_list.commands());
    if (!error.isEmpty())
        m_platform.messageBox(error, tr("导出失败"));
}
