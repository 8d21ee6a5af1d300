// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/telnet_options.h"

using namespace Telnet;

// Keeps telnet option negotiation as two tables of states, m_ours for what this side performs and
// m_theirs for what the far end performs. offer() marks its options Asked, and answer() then takes
// a matching verb as the reply to that offer instead of a new request. For new requests
// weSupport() and theyMay() decide by role and port control.
bool TelnetOptions::weSupport(quint8 option) const {
    const bool server = m_role == Role::Server;
    return option == kBinary || option == kSuppressGoAhead || (option == kEcho && server) ||
           (option == kComPortOption && m_comPortControl);
}

bool TelnetOptions::theyMay(quint8 option) const {
    const bool server = m_role == Role::Server;
    return option == kBinary || option == kSuppressGoAhead || (option == kEcho && !server) ||
           (option == kComPortOption && m_comPortControl && server);
}

QByteArray TelnetOptions::offer() {
    QByteArray out;
    for (const quint8 option : {kBinary, kSuppressGoAhead}) {
        m_ours[option] = State::Asked;
        m_theirs[option] = State::Asked;
        out += negotiation(kWill, option) + negotiation(kDo, option);
    }
    if (m_role == Role::Server) {
        m_ours[kEcho] = State::Asked;
        out += negotiation(kWill, kEcho);
    } else if (m_comPortControl) {
        m_ours[kComPortOption] = State::Asked;
        out += negotiation(kWill, kComPortOption);
    }
    return out;
}

QByteArray TelnetOptions::answer(quint8 verb, quint8 option) {
    // DO and DONT concern this side's options, WILL and WONT the far end's, in either role.
    const bool asks = verb == kDo || verb == kDont; // about what the client performs
    const bool on = verb == kWill || verb == kDo;
    State& state = asks ? m_ours[option] : m_theirs[option];
    const bool allowed = asks ? weSupport(option) : theyMay(option);
    const quint8 yes = asks ? kWill : kDo;
    const quint8 no = asks ? kWont : kDont;
    if (on) {
        if (state == State::Yes)
            return {};
        // The far end agrees to our offer; both sides know now, so nothing is sent.
        if (state == State::Asked) {
            state = State::Yes;
            return {};
        }
        // The state stays No, so a repeated request is refused again.
        if (!allowed)
            return negotiation(no, option);
        state = State::Yes;
        return negotiation(yes, option);
    }
    if (state == State::No)
        return {};
    // Refusing our offer needs no reply, but switching off an option in force is confirmed: DONT
    // 44 gives nothing while Asked and WONT 44 while Yes.
    const bool wasAsked = state == State::Asked;
    state = State::No;
    if (wasAsked) {
        if (asks && option == kComPortOption)
            m_comPortRefused = true;
        return {};
    }
    return negotiation(no, option);
}
