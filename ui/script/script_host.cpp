// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/script/script_host.h"

#include "script/script_run.h"
#include "session/session.h"
#include "ui/script/script_log_window.h"

#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QWidget>
#include <algorithm>

// Starts, stops and reports one script run at a time. Every start passes through runSource(),
// which gathers the options, prepares the log window and then starts the run object. That object's
// signals come back here: log lines and checks go through addLine() to the window and the status
// signal, and the end goes through onFinished(), which builds the verdict. The log window's button
// leads back to runOrStop().
ScriptHost::ScriptHost(Session& session, Platform& platform, QWidget& mainWindow,
                       std::function<QByteArray()> lineEnding, QObject* parent)
    : QObject(parent), m_session(session), m_platform(platform), m_mainWindow(mainWindow),
      m_lineEnding(std::move(lineEnding)), m_run(new ScriptRun(session, this)) {
    m_dialog.filter = tr("Lua 脚本(*.lua)|*.lua");
    m_dialog.defaultExtension = QStringLiteral("lua");
    connect(m_run, &ScriptRun::logged, this, &ScriptHost::addLine);
    connect(m_run, &ScriptRun::checked, this,
            [this](const QString& name, bool passed, const QString& message) {
                addLine(passed ? tr("✔ %1").arg(name) : tr("✘ %1").arg(message));
            });
    connect(m_run, &ScriptRun::bytesSent, this, &ScriptHost::bytesSent);
    connect(m_run, &ScriptRun::finished, this, &ScriptHost::onFinished);
}

// The run, and its thread, end before the window's session does.
ScriptHost::~ScriptHost() {
    // Deleted by hand to fix the order: left to QObject, the run would go only after this
    // destructor's body and the members.
    delete m_run;
    // The window is a child of the main window, not of this object. If the main window has already
    // deleted it, the QPointer is null and the delete does nothing.
    delete m_window;
}

ScriptLogWindow* ScriptHost::window() const {
    return m_window;
}

bool ScriptHost::isRunning() const {
    return m_run->isRunning();
}

void ScriptHost::runOrStop() {
    if (m_run->isRunning()) {
        stop();
        return;
    }
    // Set again on each use, so the filter follows a language switch since construction.
    m_dialog.filter = tr("Lua 脚本(*.lua)|*.lua");
    if (m_platform.executeOpenDialog(m_dialog))
        runFile(m_dialog.fileName);
}

void ScriptHost::stop() {
    m_run->stop();
}

void ScriptHost::runFile(const QString& path, const QStringList& arguments) {
    if (m_run->isRunning())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_platform.messageBox(tr("无法读取脚本 %1: %2").arg(path, file.errorString()),
                              tr("运行脚本"));
        return;
    }
    runSource(file.readAll(), QFileInfo(path).fileName(), arguments);
}

void ScriptHost::runSource(const QByteArray& source, const QString& name,
                           const QStringList& arguments) {
    // Checked here too, because this slot can be called without going through runFile().
    if (m_run->isRunning())
        return;
    ScriptOptions options;
    options.source = source;
    options.fileName = name;
    options.arguments = arguments;
    options.encoding = m_session.textEncoding();
    // A send area that sends no line break: Enter's CR, as a terminal sends it.
    options.lineEnding = m_lineEnding();
    if (options.lineEnding.isEmpty())
        options.lineEnding = QByteArrayLiteral("\r");
    // The window must exist before begin() uses it, and begin() clears the log, so it comes before
    // the start lest it wipe the run's first lines. It also reads the file name before the options
    // are moved away.
    showWindow();
    m_window->begin(options.fileName);
    m_run->start(std::move(options));
    m_window->setRunning(true);
    emit runningChanged(true);
}

void ScriptHost::showWindow() {
    if (!m_window) {
        m_window = new ScriptLogWindow(&m_mainWindow);
        connect(m_window, &ScriptLogWindow::runOrStopClicked, this, &ScriptHost::runOrStop);
        // Beside the main window, which it would otherwise cover, as far as the screen allows.
        const QRect screen = m_mainWindow.screen()->availableGeometry();
        const QRect main = m_mainWindow.frameGeometry();
        // The left and top bounds are applied last, so they win on a small screen. With a main
        // window ending at x 1500, a screen ending at 1919 and a width of 560, x is min(1508,
        // 1359) = 1359.
        m_window->move(
            std::max(screen.left(), std::min(main.right() + 8, screen.right() - m_window->width())),
            std::max(screen.top(), main.top()));
    }
    m_window->show();
    m_window->raise();
}

void ScriptHost::addLine(const QString& line) {
    if (m_window)
        m_window->addLine(line);
    emit lastLineChanged(line);
}

// A stop outranks a script error, which outranks a failed check, so a stopped run is reported as
// stopped whatever else went wrong.
void ScriptHost::onFinished() {
    const ScriptResult& result = m_run->result();
    const TestReport& report = result.report;
    QString verdict;
    if (result.stopped)
        verdict = tr("已停止");
    else if (result.scriptError)
        verdict = tr("脚本出错");
    else if (result.checkFailed)
        verdict = tr("检查失败");
    else
        verdict = tr("通过");
    verdict = tr("%1: %2 个测试, %3 个失败, %4 个出错")
                  .arg(verdict)
                  .arg(report.cases.size())
                  .arg(report.failures())
                  .arg(report.errors());
    // Goes out before the verdict, so the verdict remains the last line the status signal carries.
    if (!result.message.isEmpty())
        addLine(result.message);
    if (m_window) {
        m_window->showVerdict(verdict,
                              !result.stopped && !result.scriptError && !result.checkFailed);
        m_window->setRunning(false);
    }
    emit lastLineChanged(verdict);
    // Listeners learn that the run is over before finished() hands them the verdict.
    emit runningChanged(false);
    emit finished(verdict);
}
