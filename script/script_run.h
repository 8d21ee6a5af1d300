// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "script/script_channel.h"
#include "script/script_device.h"
#include "script/script_engine.h"
#include "session/exchange.h"
#include "session/file_transfer.h"

#include <QThread>
#include <memory>

// A script's run as an exchange of the session: the script runs on a thread of its own, so
// the window never waits for it, also not for a busy loop; it hears every chunk the display
// hears while it runs, and what it does to the port is done here, on the session's thread.
// A stop (asked for, the timeout, a signal, the port going away or closed, the run's end)
// ends the script within a few milliseconds wherever it is, and cancels a file transfer it
// runs on both sides.
class ScriptRun : public Exchange, private ScriptDevice {
    Q_OBJECT
  public:
    enum class StopReason { None, Asked, Timeout, Signal, PortGone };

    explicit ScriptRun(Session& session, QObject* parent = nullptr);
    ~ScriptRun() override;

    // Starts the script; does nothing while one runs.
    void start(ScriptOptions options);
    // Ends the script where it stands; finished() follows.
    void stop(StopReason reason = StopReason::Asked);

    [[nodiscard]] bool isRunning() const { return m_running; }
    // How the last run ended, once finished() was raised.
    [[nodiscard]] const ScriptResult& result() const { return m_result; }
    [[nodiscard]] StopReason stopReason() const { return StopReason(m_channel->stopReason()); }
    // The words for a stop, as the report and the log give them.
    [[nodiscard]] static QString stopText(StopReason reason);

  signals:
    void logged(const QString& line);
    void checked(const QString& name, bool passed, const QString& message);
    void finished();

  protected:
    void receive(const ReceivedChunk& chunk) override;

  private:
    QString send(const QByteArray& bytes) override;
    QString changeLines(LineChange dataTerminalReady, LineChange requestToSend) override;
    QString sendBreak() override;
    QString applySettings(const QString& settings) override;
    void transfer(const ScriptTransfer& request, std::function<void(const QString&)> done) override;
    // Runs a change of a setting or a line, giving what the port refused or does not carry.
    QString tryOnPort(const std::function<void()>& change);
    void onFinished(const ScriptResult& result);

    std::unique_ptr<ScriptChannel> m_channel;
    std::unique_ptr<QThread> m_thread;
    ScriptResult m_result;
    bool m_running = false;
    // Why the port takes no settings, once it said so; empty before.
    QString m_notCarried;
    FileTransfer m_transfer;
    // Told the end of the transfer under way, while the script waits for it.
    std::function<void(const QString&)> m_transferDone;
};
