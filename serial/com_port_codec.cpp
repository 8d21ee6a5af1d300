// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/com_port_codec.h"

#include "serial/telnet_codec.h"

namespace ComPort {

ControlGroup controlGroup(quint8 value) {
    if (value <= 3)
        return ControlGroup::Flow;
    if (value <= 6)
        return ControlGroup::Break;
    if (value <= 9)
        return ControlGroup::Dtr;
    if (value <= 12)
        return ControlGroup::Rts;
    return ControlGroup::Other;
}

QByteArray request(Command command, QByteArrayView value) {
    QByteArray payload(1, char(command));
    payload.append(value);
    return Telnet::subnegotiation(Telnet::kComPortOption, payload);
}

QByteArray setBaudRate(quint32 baud) {
    const char value[] = {char(baud >> 24), char(baud >> 16), char(baud >> 8), char(baud)};
    return request(Command::SetBaudRate, QByteArrayView(value, 4));
}

QByteArray setDataSize(int dataBits) {
    return request(Command::SetDataSize, QByteArray(1, char(dataBits)));
}

QByteArray setParity(Parity parity) {
    return request(Command::SetParity, QByteArray(1, char(parityValue(parity))));
}

QByteArray setStopSize(StopBits stopBits) {
    return request(Command::SetStopSize, QByteArray(1, char(stopBits)));
}

QByteArray setControl(Control control) {
    return request(Command::SetControl, QByteArray(1, char(control)));
}

QByteArray setLineStateMask(quint8 mask) {
    return request(Command::SetLineStateMask, QByteArray(1, char(mask)));
}

QByteArray setModemStateMask(quint8 mask) {
    return request(Command::SetModemStateMask, QByteArray(1, char(mask)));
}

QByteArray purgeData(Purge buffers) {
    return request(Command::PurgeData, QByteArray(1, char(buffers)));
}

quint8 parityValue(Parity parity) {
    switch (parity) {
    case Parity::None:
        return 1;
    case Parity::Odd:
        return 2;
    case Parity::Even:
        return 3;
    case Parity::Mark:
        return 4;
    case Parity::Space:
        return 5;
    }
    return 1;
}

std::optional<Parity> parityOf(quint8 value) {
    for (const Parity parity :
         {Parity::None, Parity::Odd, Parity::Even, Parity::Mark, Parity::Space})
        if (parityValue(parity) == value)
            return parity;
    return std::nullopt;
}

Control flowControlValue(FlowControl flow) {
    switch (flow) {
    case FlowControl::XonXoff:
        return Control::XonXoff;
    case FlowControl::RtsCts:
        return Control::RtsCts;
    case FlowControl::None:
        break;
    }
    return Control::NoFlowControl;
}

std::optional<FlowControl> flowControlOf(quint8 value) {
    for (const FlowControl flow : {FlowControl::None, FlowControl::XonXoff, FlowControl::RtsCts})
        if (quint8(flowControlValue(flow)) == value)
            return flow;
    return std::nullopt;
}

namespace {
// The value's size on the wire: four bytes for the baud rate, one for the rest.
qsizetype valueSize(Command command) {
    return command == Command::SetBaudRate ? 4 : 1;
}

// A payload whose first byte is a command plus offset, then its value.
std::optional<Message> parseMessage(QByteArrayView payload, quint8 offset) {
    if (payload.isEmpty())
        return std::nullopt;
    const auto code = quint8(payload[0]);
    if (code <= offset || code > offset + quint8(Command::PurgeData))
        return std::nullopt;
    const auto command = Command(code - offset);
    const qsizetype size = valueSize(command);
    if (payload.size() < 1 + size)
        return std::nullopt;
    quint32 value = 0;
    for (qsizetype i = 1; i <= size; ++i)
        value = (value << 8) | quint8(payload[i]);
    return Message{command, value};
}
} // namespace

std::optional<Reply> parseReply(QByteArrayView payload) {
    return parseMessage(payload, kReplyOffset);
}

std::optional<Request> parseRequest(QByteArrayView payload) {
    return parseMessage(payload, 0);
}

QByteArray reply(const Reply& reply) {
    QByteArray payload(1, char(quint8(reply.command) + kReplyOffset));
    for (qsizetype shift = 8 * (valueSize(reply.command) - 1); shift >= 0; shift -= 8)
        payload.append(char(reply.value >> shift));
    return Telnet::subnegotiation(Telnet::kComPortOption, payload);
}

ModemLines modemLinesOf(quint8 state) {
    return {(state & kClearToSend) != 0, (state & kDataSetReady) != 0,
            (state & kCarrierDetect) != 0, (state & kRingIndicator) != 0};
}

} // namespace ComPort
