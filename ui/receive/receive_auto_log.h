// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/auto_log.h"
#include "ui/receive/auto_log_choices.h"

#include <QObject>

class Platform;
class QAction;
class QMenu;
class ReceiveView;
class Session;

// The receive area's automatic log: "自动记录…" in the area's right-click menu opens its box;
// the choices are remembered between runs. It stands apart from the capture: either may run
// without the other. A failed write is said once; the log is then off until chosen again.
class ReceiveAutoLog : public QObject {
    Q_OBJECT
  public:
    ReceiveAutoLog(ReceiveView& view, Session& session, Platform& platform,
                   QObject* parent = nullptr);

    [[nodiscard]] AutoLog& log() { return m_log; }
    // A file is being written now.
    [[nodiscard]] bool writing() const { return m_log.isWriting(); }
    // Logs into the folder for this run, whatever was remembered (--log-dir).
    void logInto(const QString& folder);
    // "自动记录…": opens the box.
    void edit();
    void retranslate();

  private:
    void apply(const AutoLogChoices& choices);
    void showState();
    void onFailed(const QString& message);

    ReceiveView& m_view;
    Platform& m_platform;
    AutoLog m_log;
    AutoLogChoices m_choices;
    QAction* m_action = nullptr;
};
