// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/platform/platform.h"

#include <QObject>
#include <QPointer>
#include <functional>

class ScriptLogWindow;
class ScriptRun;
class Session;
class QWidget;

// Scripts in the window: "运行脚本…" chooses a .lua file and runs it on the window's port with
// the window's choices (the port's text encoding, the send area's line ending); while it runs
// the same entry stops it. The run is an exchange of the session on a thread of its own
// (ScriptRun), so the window answers whatever the script does; its log, checks and verdict go
// to a window of their own, made when first needed, and each line to the status strip. The
// run ends with the window.
class ScriptHost : public QObject {
    Q_OBJECT
  public:
    // lineEnding: the send area's line ending at the moment a script starts.
    ScriptHost(Session& session, Platform& platform, QWidget& mainWindow,
               std::function<QByteArray()> lineEnding, QObject* parent = nullptr);
    ~ScriptHost() override;

    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] ScriptLogWindow* window() const;

  public slots:
    // Chooses a script and runs it, or stops the one that runs.
    void runOrStop();
    // Runs the script of the file with these arguments (arg[1]...); one that cannot be read is
    // said in a box.
    void runFile(const QString& path, const QStringList& arguments = {});
    // Runs a script held elsewhere (a ready command's), named in its window and messages as
    // name; nothing when one runs already.
    void runSource(const QByteArray& source, const QString& name,
                   const QStringList& arguments = {});
    // Stops the script that runs; finished() follows once it has ended.
    void stop();

  signals:
    void runningChanged(bool running);
    // The verdict of a run that ended, as its window shows it.
    void finished(const QString& verdict);
    // The script's last line (a log line, a check or the verdict), for the status strip.
    void lastLineChanged(const QString& line);
    void bytesSent(qint64 count);

  private:
    void showWindow();
    void addLine(const QString& line);
    void onFinished();

    Session& m_session;
    Platform& m_platform;
    QWidget& m_mainWindow;
    std::function<QByteArray()> m_lineEnding;
    ScriptRun* m_run;
    QPointer<ScriptLogWindow> m_window;
    FileDialogState m_dialog;
};
