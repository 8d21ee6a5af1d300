// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The telnet protocol's bytes: data with the interpret-as-command byte (0xFF) doubled, option
// negotiation (WILL, WONT, DO, DONT) and subnegotiation (SB ... SE).
namespace Telnet {
inline constexpr quint8 kSe = 240;
inline constexpr quint8 kSb = 250;
inline constexpr quint8 kWill = 251;
inline constexpr quint8 kWont = 252;
inline constexpr quint8 kDo = 253;
inline constexpr quint8 kDont = 254;
inline constexpr quint8 kIac = 255;

inline constexpr quint8 kBinary = 0;
inline constexpr quint8 kEcho = 1;
inline constexpr quint8 kSuppressGoAhead = 3;
inline constexpr quint8 kComPortOption = 44;

// The data as it travels: every 0xFF doubled.
[[nodiscard]] QByteArray escape(QByteArrayView data);
// A command of three bytes: IAC, the verb, the option.
[[nodiscard]] QByteArray negotiation(quint8 verb, quint8 option);
// IAC SB option payload IAC SE, with the payload's 0xFF doubled.
[[nodiscard]] QByteArray subnegotiation(quint8 option, QByteArrayView payload);
} // namespace Telnet

// What the far end sent besides data: a negotiation (verb and option) or a subnegotiation
// (option and payload, its doubled 0xFF made single).
struct TelnetEvent {
    quint8 verb = 0; // Telnet::kWill to kDont, or Telnet::kSb
    quint8 option = 0;
    QByteArray payload;

    friend bool operator==(const TelnetEvent&, const TelnetEvent&) = default;
};

// Splits what arrives from a telnet peer into data and events, keeping a command that a read
// cut in two until its end arrives. Other commands (NOP, go ahead...) are dropped; a
// subnegotiation longer than kMaxPayload is cut at that length.
class TelnetDecoder {
  public:
    static constexpr qsizetype kMaxPayload = 4096;

    struct Output {
        QByteArray data;
        QList<TelnetEvent> events;
    };

    // Adds what the bytes hold to out.
    void feed(QByteArrayView bytes, Output& out);

  private:
    enum class State { Data, Command, Option, Payload, PayloadCommand };

    State m_state = State::Data;
    quint8 m_verb = 0;
    TelnetEvent m_sub;
};
