// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/telnet_codec.h"

#include <QByteArray>
#include <array>

// One side of telnet option negotiation, each option's state on both sides kept so that an
// answer is sent only when a state changes (no negotiation loops). Both sides offer and accept
// binary transmission both ways (so that every byte passes unchanged) and suppress-go-ahead.
// The client, with port control, offers the COM-port option, which servers expect from a
// client as WILL (a client that asks DO is refused); it lets the server echo. The server
// offers to echo (so that a plain telnet client sends each key at once and leaves the echo to
// the device) and, with port control, takes the COM-port option from a client that offers it
// either way. Every other option is refused.
class TelnetOptions {
  public:
    enum class Role { Client, Server };

    explicit TelnetOptions(bool comPortControl, Role role = Role::Client)
        : m_comPortControl(comPortControl), m_role(role) {}

    // What this side sends first.
    [[nodiscard]] QByteArray offer();
    // The answer to the far end's verb (Telnet::kWill to kDont) for option; empty when none.
    [[nodiscard]] QByteArray answer(quint8 verb, quint8 option);

    // The COM-port option is in force: for the client, the server answered DO; for the server,
    // the client offered it and the server agreed.
    [[nodiscard]] bool comPortAccepted() const {
        return m_ours[Telnet::kComPortOption] == State::Yes ||
               (m_role == Role::Server && m_theirs[Telnet::kComPortOption] == State::Yes);
    }
    // The server declined the COM-port option the client offered.
    [[nodiscard]] bool comPortRefused() const { return m_comPortRefused; }

  private:
    enum class State { No, Yes, Asked };
    [[nodiscard]] bool weSupport(quint8 option) const;
    [[nodiscard]] bool theyMay(quint8 option) const;

    bool m_comPortControl;
    Role m_role;
    bool m_comPortRefused = false;
    std::array<State, 256> m_ours{};   // options the client performs
    std::array<State, 256> m_theirs{}; // options the server performs
};
