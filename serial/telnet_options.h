// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/telnet_codec.h"

#include <QByteArray>
#include <array>

// The client's side of telnet option negotiation, each option's state on both sides kept so
// that an answer is sent only when a state changes (no negotiation loops). The client offers
// and accepts binary transmission both ways (so that every byte passes unchanged) and
// suppress-go-ahead; with port control it offers the COM-port option, which servers expect
// from a client as WILL (a client that asks DO is refused). It lets the server echo; it
// refuses every other option.
class TelnetOptions {
  public:
    explicit TelnetOptions(bool comPortControl) : m_comPortControl(comPortControl) {}

    // What the client sends first.
    [[nodiscard]] QByteArray offer();
    // The answer to the server's verb (Telnet::kWill to kDont) for option; empty when none.
    [[nodiscard]] QByteArray answer(quint8 verb, quint8 option);

    // The server agreed to take the COM-port option (it answered DO).
    [[nodiscard]] bool comPortAccepted() const {
        return m_ours[Telnet::kComPortOption] == State::Yes;
    }
    // The server declined the COM-port option the client offered.
    [[nodiscard]] bool comPortRefused() const { return m_comPortRefused; }

  private:
    enum class State { No, Yes, Asked };
    [[nodiscard]] bool weSupport(quint8 option) const;
    [[nodiscard]] static bool theyMay(quint8 option);

    bool m_comPortControl;
    bool m_comPortRefused = false;
    std::array<State, 256> m_ours{};   // options the client performs
    std::array<State, 256> m_theirs{}; // options the server performs
};
