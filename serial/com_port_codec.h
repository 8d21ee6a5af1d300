// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/line_settings.h"
#include "serial/serial_port.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// The telnet COM-port option's subnegotiations: the client's requests (line settings, flow
// control, DTR, RTS, break, purge, which line and modem states to notify) and the server's
// replies and notifications, whose command is the request's plus 100.
namespace ComPort {

enum class Command : quint8 {
    SetBaudRate = 1,
    SetDataSize = 2,
    SetParity = 3,
    SetStopSize = 4,
    SetControl = 5,
    NotifyLineState = 6,
    NotifyModemState = 7,
    FlowControlSuspend = 8,
    FlowControlResume = 9,
    SetLineStateMask = 10,
    SetModemStateMask = 11,
    PurgeData = 12,
};

inline constexpr quint8 kReplyOffset = 100;

// SET-CONTROL's values that set something (the others ask).
enum class Control : quint8 {
    NoFlowControl = 1,
    XonXoff = 2,
    RtsCts = 3,
    BreakOn = 5,
    BreakOff = 6,
    DtrOn = 8,
    DtrOff = 9,
    RtsOn = 11,
    RtsOff = 12,
};

// What SET-CONTROL sets: each value belongs to one of these.
enum class ControlGroup { Flow, Break, Dtr, Rts, Other };
[[nodiscard]] ControlGroup controlGroup(quint8 value);

// The stop bits the option carries; the window offers 1 and 2.
enum class StopBits : quint8 { One = 1, Two = 2, OneAndHalf = 3 };

// PURGE-DATA's buffers on the server's side.
enum class Purge : quint8 { Receive = 1, Transmit = 2, Both = 3 };

// The modem state's bits.
inline constexpr quint8 kCarrierDetect = 0x80;
inline constexpr quint8 kRingIndicator = 0x40;
inline constexpr quint8 kDataSetReady = 0x20;
inline constexpr quint8 kClearToSend = 0x10;

// The line state's bits.
inline constexpr quint8 kBreakDetected = 0x10;
inline constexpr quint8 kFramingError = 0x08;
inline constexpr quint8 kParityError = 0x04;
inline constexpr quint8 kOverrunError = 0x02;

// A request of the client as it travels (IAC SB 44 command value IAC SE).
[[nodiscard]] QByteArray request(Command command, QByteArrayView value);
[[nodiscard]] QByteArray setBaudRate(quint32 baud);
[[nodiscard]] QByteArray setDataSize(int dataBits);
[[nodiscard]] QByteArray setParity(Parity parity);
[[nodiscard]] QByteArray setStopSize(StopBits stopBits);
[[nodiscard]] QByteArray setControl(Control control);
[[nodiscard]] QByteArray setLineStateMask(quint8 mask);
[[nodiscard]] QByteArray setModemStateMask(quint8 mask);
[[nodiscard]] QByteArray purgeData(Purge buffers);

// The option's values of the line settings, and back.
[[nodiscard]] quint8 parityValue(Parity parity);
[[nodiscard]] std::optional<Parity> parityOf(quint8 value);
[[nodiscard]] Control flowControlValue(FlowControl flow);
[[nodiscard]] std::optional<FlowControl> flowControlOf(quint8 value);

// A request of the client, or a reply or notification of the server: the command and its value
// (four bytes for the baud rate, one for the rest).
struct Message {
    Command command = Command::SetBaudRate;
    quint32 value = 0;

    friend bool operator==(const Message&, const Message&) = default;
};
using Reply = Message;
using Request = Message;
// The server's subnegotiation payload (after the option byte) read as a reply; nothing when it
// is no reply of the server or is cut short.
[[nodiscard]] std::optional<Reply> parseReply(QByteArrayView payload);
// The client's subnegotiation payload read as a request, for the server; nothing when it is no
// request of a client or is cut short.
[[nodiscard]] std::optional<Request> parseRequest(QByteArrayView payload);
// The server's reply or notification as it travels: the command plus 100, then the value.
[[nodiscard]] QByteArray reply(const Reply& reply);

[[nodiscard]] ModemLines modemLinesOf(quint8 state);

} // namespace ComPort
