// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/exchange.h"

#include "session/session.h"

// Gives an exchange its input from the session in two ways: by listening, where text or chunks
// arrive beside other readers as m_reads selects, or by claiming, where the session calls
// receive() directly. Listening is gated by m_listening; a claim is not, and brings chunks even to
// a text reader.
Exchange::Exchange(Session& session, Reads reads, QObject* parent)
    : QObject(parent), m_session(session), m_reads(reads) {
    if (reads == Reads::Text) {
        connect(
            &session, &Session::textReceived, this,
            [this](const QString& text) {
                if (m_listening)
                    receiveText(text);
            });
    } else {
        connect(
            &session, &Session::received, this,
            [this](const ReceivedChunk& chunk) {
                if (m_listening)
                    receive(chunk);
            });
    }
}

// The session knows this object by its pointer, so claim, demand and text reader are withdrawn
// before it goes.
Exchange::~Exchange() {
    release();
    listen(false);
}

void Exchange::write(QByteArrayView bytes) {
    m_session.write(bytes);
    emit bytesSent(bytes.size());
}

void Exchange::listen(bool on) {
    m_listening = on;
    m_session.setDemand(this, on);
    if (m_reads == Reads::Text)
        m_session.setTextReader(this, on);
}

bool Exchange::claim() {
    m_claiming = m_session.claim(this, [this](const ReceivedChunk& chunk) { receive(chunk); });
    return m_claiming;
}

// Does nothing unless claim() succeeded, so it may be called at any time and more than once.
void Exchange::release() {
    if (!m_claiming)
        return;
    m_claiming = false;
    m_session.release(this);
}

// Empty by default, so a subclass overrides only the kind of input it uses.
void Exchange::receive(const ReceivedChunk&) {}

void Exchange::receiveText(QStringView) {}
