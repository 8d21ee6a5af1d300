/*
 * Plays a serial control in memory for tests: a property write is logged, then meets any scripted
 * failure, then takes effect on plain fields. Each setter goes through write(), which logs before
 * it can throw, so a refused write still shows in the log. Port number, settings and open state
 * change only once the checks have passed. Bytes come in through receive() or waitForInput() and
 * leave one at a time through ReadOneByte().
 */
#include "fake_serial_control.h"

void FakeSerialControl::failIfScripted(const QString& key) {
    auto it = failures.find(key);
    // A count of 0 is a used-up failure: with remaining at 2, two calls throw and the third
    // passes. A negative count is not lowered, so it keeps throwing.
    if (it == failures.end() || it->remaining == 0)
        return;
    if (it->remaining > 0)
        --it->remaining;
    throw SerialError(it->message.toStdString());
}

void FakeSerialControl::write(const QString& property, const QString& value) {
    log << property + '=' + value;
    failIfScripted(property);
    // Checked second: when the bare property name throws, the count of the entry for this exact
    // value stays untouched.
    failIfScripted(property + '=' + value);
}

void FakeSerialControl::setInputLen(int16_t v) {
    write("InputLen", QString::number(v));
}

void FakeSerialControl::setInBufferSize(int16_t v) {
    write("InBufferSize", QString::number(v));
}

void FakeSerialControl::setInBufferCount(int16_t v) {
    write("InBufferCount", QString::number(v));
    if (v == 0)
        input.clear();
}

int16_t FakeSerialControl::inBufferCount() {
    failIfScripted("InBufferCount?");
    // Capped to fit 16 bits: 40000 waiting bytes are told as 32767 instead of turning negative.
    return open ? static_cast<int16_t>(qMin(input.size(), qsizetype{32767})) : 0;
}

void FakeSerialControl::setOutBufferSize(int16_t v) {
    write("OutBufferSize", QString::number(v));
}

void FakeSerialControl::setOutBufferCount(int16_t v) {
    write("OutBufferCount", QString::number(v));
}

void FakeSerialControl::setCommPort(int16_t v) {
    write("CommPort", QString::number(v));
    if (open)
        throw SerialError("Operation valid only when the port is closed");
    if (v < 1 || v > 16)
        throw SerialError("Invalid port number");
    commPort = v;
}

void FakeSerialControl::setInputMode(int32_t v) {
    write("InputMode", QString::number(v));
}

void FakeSerialControl::setRThreshold(int16_t v) {
    write("RThreshold", QString::number(v));
}

void FakeSerialControl::setSThreshold(int16_t v) {
    write("SThreshold", QString::number(v));
}

void FakeSerialControl::setSettings(const QString& text) {
    write("Settings", text);
    // The split keeps empty fields, so "9600,,8,1" is refused, and so is an empty text.
    if (refusedSettings.contains(text) || text.split(',').contains(QString()))
        throw SerialError("Invalid property value");
    settings = text;
}

bool FakeSerialControl::portOpen() {
    failIfScripted("PortOpen?");
    return open;
}

void FakeSerialControl::setPortOpen(bool value) {
    write("PortOpen", value ? "true" : "false");
    if (value && !open && !presentPorts.contains(commPort))
        throw SerialError("Port not found");
    if (!value)
        input.clear(); // closing discards what was received
    open = value;
}

void FakeSerialControl::SendOneByte(uint8_t byte) {
    failIfScripted("SendOneByte");
    if (!open)
        throw SerialError("Operation valid only when the port is open");
    output.append(static_cast<char>(byte));
}

uint8_t FakeSerialControl::ReadOneByte() {
    failIfScripted("ReadOneByte");
    if (!open)
        throw SerialError("Operation valid only when the port is open");
    if (input.isEmpty())
        return 0;
    const auto byte = static_cast<uint8_t>(input.front());
    input.remove(0, 1);
    return byte;
}

bool FakeSerialControl::waitForInput(int) {
    // Returns at once, whatever time it is given. Arriving bytes move over only when input has run
    // empty.
    if (input.isEmpty() && open) {
        input += arriving;
        arriving.clear();
    }
    return open && !input.isEmpty();
}

void FakeSerialControl::receive(const QByteArray& bytes) {
    if (!open)
        return;
    input += bytes;
    emit comm();
}
