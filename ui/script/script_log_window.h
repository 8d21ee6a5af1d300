// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// A script's window, "脚本": the script's log lines and checks as they come, its verdict, and
// a button that stops it while it runs or runs another. It shows what it is told and reports
// the user's request; the run belongs to ScriptHost.
class ScriptLogWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ScriptLogWindow(QWidget* parent = nullptr);

    // A run of the named script begins: the log starts empty.
    void begin(const QString& fileName);
    void addLine(const QString& line);
    // How the run ended, in the window's language; empty while it runs.
    void showVerdict(const QString& verdict, bool passed);
    void setRunning(bool running);

  signals:
    void runOrStopClicked();

  protected:
    bool event(QEvent* event) override;

  private:
    void retranslate();

    QPlainTextEdit* m_log = nullptr;
    QLabel* m_verdict = nullptr;
    QPushButton* m_runOrStop = nullptr;
    QString m_fileName;
    bool m_running = false;
};
