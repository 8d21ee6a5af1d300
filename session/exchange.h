// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/received_chunk.h"

#include <QObject>
#include <QStringView>

class Session;

// A conversation with the device (a ready command's run, a script, a file transfer): it
// writes through the session, hears what arrives, keeps its own timers and reports by
// signals, with or without a window.
//
// While it listens, the session hands chunks on for it even when the display is stopped, and
// it hears what the display hears: as chunks (receive()) or, for an exchange that reads text,
// as text in the session's encoding (receiveText()), decoded once for every reader. It may
// claim the input alone for a while: until it releases it, every chunk goes to its receive()
// and nobody else's (the capture and the counters still see every byte). Destroying it
// withdraws its demand and its claim.
class Exchange : public QObject {
    Q_OBJECT
  public:
    enum class Reads { Bytes, Text };

    Exchange(Session& session, Reads reads, QObject* parent = nullptr);
    ~Exchange() override;

    [[nodiscard]] Session& session() const { return m_session; }
    [[nodiscard]] bool isListening() const { return m_listening; }
    [[nodiscard]] bool holdsClaim() const { return m_claiming; }

  signals:
    // Bytes handed to the port, for the transmit counter.
    void bytesSent(qint64 count);

  protected:
    // Hands bytes to the port and reports them; throws as the port does.
    void write(QByteArrayView bytes);
    // Whether the exchange needs what arrives now.
    void listen(bool on);
    // Takes the input alone until release(); false while another holds it.
    [[nodiscard]] bool claim();
    void release();

    // A chunk heard: one the display hears, for an exchange that reads bytes and listens, or
    // any chunk while the exchange holds the claim.
    virtual void receive(const ReceivedChunk& chunk);
    // Text heard while an exchange that reads text listens and no claim holds the input.
    virtual void receiveText(QStringView text);

  private:
    Session& m_session;
    const Reads m_reads;
    bool m_listening = false;
    bool m_claiming = false;
};
