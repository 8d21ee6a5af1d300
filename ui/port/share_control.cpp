// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/port/share_control.h"

#include "serial/share_server.h"
#include "ui/choices/save_choice.h"
#include "ui/platform/platform.h"
#include "ui/platform/serial_failure_text.h"

namespace {
// How long a note of a client that left or was turned away stays.
constexpr int kNoteMs = 5000;
// Proposed the first time: RFC 2217 on this machine only.
const QString kFirstAddress = QStringLiteral("rfc2217://127.0.0.1:2217");
} // namespace

// Drives one PortShare from the user's choices and turns its signals into notes for the status
// strip. Two kinds of note take turns there: a lasting one, worked out from the sharing state and
// m_client, and a passing one, which m_noteEnd replaces with the lasting one after kNoteMs.
// m_client is set when a client connects and cleared when it leaves or when sharing starts or
// stops, so while the port is shared an empty m_client means that it waits for a client.
ShareControl::ShareControl(Session& session, Platform& platform, QObject* parent)
    : QObject(parent), m_platform(platform), m_share(session), m_choices(PortChoices::load()) {
    m_share.setSettingsAllowed(m_choices.shareSettingsAllowed);
    m_noteEnd.setSingleShot(true);
    m_noteEnd.setInterval(kNoteMs);
    connect(&m_noteEnd, &QTimer::timeout, this, &ShareControl::showLastingNote);
    connect(&m_share, &PortShare::bytesSent, this, &ShareControl::bytesSent);
    connect(&m_share, &PortShare::clientConnected, this, [this](const QString& peer) {
        m_client = peer;
        m_noteEnd.stop();
        showLastingNote();
    });
    connect(
        &m_share, &PortShare::clientLeft, this,
        [this](const QString& peer) {
            // Cleared before the passing note, so that the lasting note that follows gives the
            // waiting address and not the client that left.
            m_client.clear();
            showPassingNote(tr("共享: 客户端已离开"), tr("%1 已离开共享端口").arg(peer));
        });
    connect(&m_share, &PortShare::clientRefused, this, [this](const QString& peer) {
        // m_client stays as it is: the client already connected keeps the port, and its note comes
        // back when this one ends.
        showPassingNote(tr("共享: 已拒绝客户端"),
                        tr("已拒绝 %1: 共享端口一次只接受一个客户端").arg(peer));
    });
}

QString ShareControl::sharedAt() const {
    return m_share.isSharing() ? m_share.address().text() : QString();
}

void ShareControl::chooseShare() {
    if (m_share.isSharing()) {
        stop();
        return;
    }
    const QString caption = tr("共享端口");
    const std::optional<QString> text = m_platform.askText(
        tr("在哪个地址上共享 (rfc2217://、telnet:// 或 tcp:// 地址:端口):"), caption,
        m_choices.shareAddress.isEmpty() ? kFirstAddress : m_choices.shareAddress);
    if (!text)
        return;
    const RemoteAddressResult parsed = parseRemoteAddress(text->trimmed());
    if (!parsed.accepted()) {
        m_platform.messageBox(tr("地址不正确。"), caption, parsed.error);
        return;
    }
    start(*parsed.address);
    // start() shows a failure itself and returns nothing, so isSharing() tells whether the address
    // worked. Only one that did is remembered and proposed the next time.
    if (m_share.isSharing()) {
        m_choices.shareAddress = parsed.address->text();
        saveChoice(m_choices, &PortChoices::shareAddress);
    }
}

// The warning follows the listening, so that an address that cannot be listened at is not
// warned of.
void ShareControl::start(const RemoteAddress& address) {
    try {
        m_share.start(address);
    } catch (const SerialError& error) {
        m_platform.messageBox(tr("无法在这个地址上共享端口。"), tr("共享端口"),
                              serialFailureText(error));
        emit noteChanged(QString(), QString());
        return;
    }
    m_client.clear();
    showLastingNote();
    // m_warned lives only in this object and is not saved with the choices, so the next run warns
    // again.
    if (!ShareServer::reachedFromThisHostOnly(address) && !m_warned) {
        m_warned = true;
        m_platform.messageBox(tr("%1 不只是本机可以连接。RFC 2217 没有密码: 能连到这个地址的"
                                 "任何人都能使用这个串口和它连着的设备。")
                                  .arg(address.text()),
                              tr("共享端口"));
    }
}

void ShareControl::stop() {
    // The share ends first, so that a passing note raised while it stops is wiped by the timer
    // stop and the empty note below.
    m_share.stop();
    m_noteEnd.stop();
    m_client.clear();
    emit noteChanged(QString(), QString());
}

void ShareControl::setSettingsAllowed(bool allowed) {
    m_share.setSettingsAllowed(allowed);
    m_choices.shareSettingsAllowed = allowed;
    saveChoice(m_choices, &PortChoices::shareSettingsAllowed);
}

void ShareControl::showPassingNote(const QString& note, const QString& words) {
    emit noteChanged(note, words);
    // Starting a running timer begins its time anew: with a second note 3 seconds after the first,
    // the lasting note returns 8 seconds after the first.
    m_noteEnd.start();
}

void ShareControl::showLastingNote() {
    // The timer may still be running when a start has failed; nothing is then shared, and the
    // strip keeps its empty note.
    if (!m_share.isSharing())
        return;
    if (m_client.isEmpty())
        emit noteChanged(tr("共享中"), tr("共享于 %1").arg(sharedAt()));
    else
        emit noteChanged(tr("共享: 客户端已连接"),
                         tr("%1 已连接到共享端口 %2").arg(m_client, sharedAt()));
}
