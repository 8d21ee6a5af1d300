// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/script_run.h"

#include "session/session.h"

ScriptRun::ScriptRun(Session& session, QObject* parent)
    : Exchange(session, Reads::Bytes, parent), m_channel(std::make_unique<ScriptChannel>(this)),
      m_transfer(session) {
    connect(&m_transfer, &FileTransfer::finished, this, [this](bool ok, const QString& message) {
        // The script a stop ended never sees the line of the transfer it cancelled: the log
        // says where it was.
        if (m_channel->stopRequested())
            emit logged(message);
        if (const auto done = std::exchange(m_transferDone, {}))
            done(ok ? QString() : message);
    });
    connect(&m_transfer, &FileTransfer::logged, this, &ScriptRun::logged);
    connect(&m_transfer, &Exchange::bytesSent, this, &Exchange::bytesSent);
    connect(
        &session, &Session::failed, this, [this] { stop(StopReason::PortGone); });
    connect(&session, &Session::wantedChanged, this, [this](bool wanted) {
        if (!wanted)
            stop(StopReason::PortGone);
    });
}

ScriptRun::~ScriptRun() {
    if (m_thread) {
        m_channel->requestStop(int(StopReason::Asked));
        m_transfer.cancel();
        m_thread->wait();
    }
}

QString ScriptRun::stopText(StopReason reason) {
    switch (reason) {
    case StopReason::None:
        break;
    case StopReason::Asked:
        return QStringLiteral("the script was stopped");
    case StopReason::Timeout:
        return QStringLiteral("the time allowed for the script ran out");
    case StopReason::Signal:
        return QStringLiteral("the script was interrupted by a signal");
    case StopReason::PortGone:
        return QStringLiteral("the port was closed or went away");
    }
    return QString();
}

void ScriptRun::start(ScriptOptions options) {
    if (m_running)
        return;
    if (m_thread)
        m_thread->wait();
    m_channel = std::make_unique<ScriptChannel>(this);
    m_running = true;
    m_result = ScriptResult();
    m_notCarried.clear();
    listen(true);
    ScriptChannel* channel = m_channel.get();
    m_thread.reset(QThread::create([this, channel, options = std::move(options)]() mutable {
        ScriptEngine::Events events;
        events.logged = [this, channel](const QString& line) {
            channel->postOwner([this, line] { emit logged(line); });
        };
        events.checked = [this, channel](const QString& name, bool passed, const QString& message) {
            channel->postOwner(
                [this, name, passed, message] { emit checked(name, passed, message); });
        };
        events.stopMessage = [channel] { return stopText(StopReason(channel->stopReason())); };
        ScriptEngine engine(*channel, *this, std::move(options), std::move(events));
        const ScriptResult result = engine.run();
        channel->postOwner([this, result] { onFinished(result); });
    }));
    m_thread->setObjectName(QStringLiteral("script"));
    m_thread->start();
}

void ScriptRun::stop(StopReason reason) {
    if (!m_running)
        return;
    // The stop first: a transfer the script asked for that has not started yet never will.
    m_channel->requestStop(int(reason));
    m_transfer.cancel();
}

void ScriptRun::onFinished(const ScriptResult& result) {
    m_thread->wait();
    // A cancelled transfer may still wait for the other side's answer to send its CANs: the
    // run ends once they are out.
    if (m_transfer.isRunning()) {
        connect(
            &m_transfer, &FileTransfer::finished, this, [this, result] { onFinished(result); },
            Qt::SingleShotConnection);
        return;
    }
    m_transferDone = {};
    m_result = result;
    m_running = false;
    listen(false);
    emit finished();
}

void ScriptRun::receive(const ReceivedChunk& chunk) {
    m_channel->deliver(chunk.bytes);
}

// A port that carries bytes only says so once, at the first change; each later change of a
// setting or a line is refused with the same reason.
QString ScriptRun::tryOnPort(const std::function<void()>& change) {
    QString refusal;
    const QMetaObject::Connection notTaken = connect(&session(), &Session::settingNotTaken, this,
                                                     [this, &refusal](const SerialError& error) {
                                                         refusal = QString::fromUtf8(error.what());
                                                         m_notCarried = refusal;
                                                     });
    try {
        change();
    } catch (const SerialError& error) {
        refusal = QString::fromUtf8(error.what());
    }
    disconnect(notTaken);
    return refusal.isEmpty() ? m_notCarried : refusal;
}

QString ScriptRun::send(const QByteArray& bytes) {
    try {
        write(bytes);
    } catch (const SerialError& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

QString ScriptRun::changeLines(LineChange dataTerminalReady, LineChange requestToSend) {
    return tryOnPort([&] {
        LineControls controls = session().lineControls();
        const auto apply = [](LineChange change, bool& line) {
            if (change == LineChange::High || change == LineChange::Low)
                line = change == LineChange::High;
            else if (change == LineChange::Toggle)
                line = !line;
        };
        apply(dataTerminalReady, controls.dataTerminalReady);
        apply(requestToSend, controls.requestToSend);
        session().setLineControls(controls);
    });
}

QString ScriptRun::sendBreak() {
    try {
        session().sendBreak();
    } catch (const SerialError& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

QString ScriptRun::applySettings(const QString& settings) {
    const LineSettingsResult parsed = parseLineSettings(settings);
    if (!parsed.accepted())
        return parsed.error;
    return tryOnPort([this, &parsed] {
        session().checkSettings(*parsed.settings);
        const bool open = session().isOpen();
        session().setLineSettings(*parsed.settings);
        // Closed and opened again, as the port column applies new settings: the open takes
        // the settings in use.
        if (open) {
            session().close();
            session().open();
        }
    });
}

void ScriptRun::transfer(const ScriptTransfer& request, std::function<void(const QString&)> done) {
    m_transferDone = std::move(done);
    if (request.sending)
        m_transfer.send(request.paths, request.options);
    else
        m_transfer.receive(request.target, request.options);
}
