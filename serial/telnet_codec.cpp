// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/telnet_codec.h"

#include <initializer_list>

namespace Telnet {

// Builds and takes apart the telnet byte stream. escape(), negotiation() and subnegotiation() make
// what is sent, while TelnetDecoder::feed() runs each arriving byte through a state machine that
// separates data from events. The decoder's state outlives the call, so one decoder must see one
// connection's bytes in order.
QByteArray escape(QByteArrayView data) {
    QByteArray out;
    out.reserve(data.size() + data.count(char(kIac)));
    for (const char byte : data) {
        out.append(byte);
        if (quint8(byte) == kIac)
            out.append(byte);
    }
    return out;
}

namespace {
QByteArray bytesOf(std::initializer_list<quint8> values) {
    QByteArray out;
    for (const quint8 value : values)
        out.append(char(value));
    return out;
}
} // namespace

QByteArray negotiation(quint8 verb, quint8 option) {
    return bytesOf({kIac, verb, option});
}

// Only the payload is escaped, as the framing must keep its single 0xFF. Option 44 with payload 01
// FF gives FF FA 2C 01 FF FF FF F0.
QByteArray subnegotiation(quint8 option, QByteArrayView payload) {
    return bytesOf({kIac, kSb, option}) + escape(payload) + bytesOf({kIac, kSe});
}

} // namespace Telnet

// Appends to out and never clears it. The bytes 41 FF FF 42 add the data 41 FF 42, and FF FB 01
// adds one event, WILL for option 1.
void TelnetDecoder::feed(QByteArrayView bytes, Output& out) {
    using namespace Telnet;
    for (const char c : bytes) {
        const auto byte = quint8(c);
        switch (m_state) {
        case State::Data:
            if (byte == kIac)
                m_state = State::Command;
            else
                out.data.append(c);
            break;
        case State::Command:
            if (byte == kIac) {
                out.data.append(c);
                // SB and the four verbs are followed by an option byte; other commands end here
                // with their second byte.
                m_state = State::Data;
            } else if (byte == kSb || (byte >= kWill && byte <= kDont)) {
                m_verb = byte;
                m_state = State::Option;
            } else {
                m_state = State::Data;
            }
            break;
        case State::Option:
            if (m_verb == kSb) {
                m_sub = {kSb, byte, {}};
                m_state = State::Payload;
            } else {
                out.events.append({m_verb, byte, {}});
                m_state = State::Data;
            }
            break;
        case State::Payload:
            // Payload bytes past the limit are skipped but still scanned, so the closing command
            // is found and what follows is read as data again.
            if (byte == kIac)
                m_state = State::PayloadCommand;
            else if (m_sub.payload.size() < kMaxPayload)
                m_sub.payload.append(c);
            break;
        case State::PayloadCommand:
            if (byte == kIac) {
                if (m_sub.payload.size() < kMaxPayload)
                    m_sub.payload.append(c);
                m_state = State::Payload;
            } else {
                // IAC SE ends it; any other command inside a subnegotiation ends it too.
                out.events.append(std::move(m_sub));
                // The move leaves m_sub unspecified, so it is set to a known empty value.
                m_sub = {};
                m_state = State::Data;
            }
            break;
        }
    }
}
