// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_serial_port.h"

namespace {
const char kParityLetters[] = "NOESM";
} // namespace

QString FakeSerialPort::text(const LineSettings& s) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(s.baudRate)
        .arg(QChar(kParityLetters[int(s.parity)]))
        .arg(s.dataBits)
        .arg(s.stopBits);
}

void FakeSerialPort::failIfScripted(const QString& key) {
    auto it = failures.find(key);
    if (it == failures.end() || it->remaining == 0)
        return;
    if (it->remaining > 0)
        --it->remaining;
    throw SerialError(it->message.toStdString(), it->code, it->advice);
}

void FakeSerialPort::checkSettings(int port_, const LineSettings& settings_) {
    const QString entry = QStringLiteral("check COM%1 %2").arg(port_).arg(text(settings_));
    log << entry;
    failIfScripted(QStringLiteral("check"));
    failIfScripted(entry);
    if (refusedSettings.contains(text(settings_)))
        throw SerialError("the device refuses the settings");
}

void FakeSerialPort::open(int port_, const LineSettings& settings_) {
    if (opened)
        return;
    const QString entry = QStringLiteral("open COM%1 %2").arg(port_).arg(text(settings_));
    log << entry;
    failIfScripted(QStringLiteral("open"));
    failIfScripted(entry);
    if (!presentPorts.contains(port_))
        throw SerialError("Port not found");
    if (refusedSettings.contains(text(settings_)))
        throw SerialError("the device refuses the settings");
    port = port_;
    settings = settings_;
    opened = true;
}

void FakeSerialPort::close() {
    if (!opened)
        return;
    log << QStringLiteral("close");
    failIfScripted(QStringLiteral("close"));
    input.clear(); // closing discards what was received
    opened = false;
}

void FakeSerialPort::reopen() {
    if (port == 0) // never opened: no device to open again
        throw SerialError("Operation valid only when the port is open");
    close();
    open(port, settings);
}

void FakeSerialPort::write(QByteArrayView bytes) {
    failIfScripted(QStringLiteral("write"));
    if (!opened)
        throw SerialError("Operation valid only when the port is open");
    output.append(bytes);
}

qint64 FakeSerialPort::bytesWaiting() {
    failIfScripted(QStringLiteral("bytesWaiting"));
    return opened ? input.size() : 0;
}

QByteArray FakeSerialPort::read(qint64 maxBytes) {
    failIfScripted(QStringLiteral("read"));
    if (!opened)
        throw SerialError("Operation valid only when the port is open");
    const QByteArray taken = input.left(maxBytes);
    input.remove(0, taken.size());
    return taken;
}

bool FakeSerialPort::waitForBytes(int) {
    if (input.isEmpty() && opened && !arriving.isEmpty()) {
        input += arriving;
        arriving.clear();
        raiseReadyRead();
    }
    return opened && !input.isEmpty();
}

void FakeSerialPort::setLineControls(const LineControls& controls_) {
    if (opened)
        failIfScripted(QStringLiteral("controls"));
    controls = controls_;
}

void FakeSerialPort::sendBreak() {
    failIfScripted(QStringLiteral("break"));
    if (!opened)
        throw SerialError("Operation valid only when the port is open");
    ++breaks;
}

ModemLines FakeSerialPort::modemLines() {
    failIfScripted(QStringLiteral("modemLines"));
    if (!opened)
        throw SerialError("Operation valid only when the port is open");
    return inputLines;
}

void FakeSerialPort::receive(const QByteArray& bytes) {
    if (!opened)
        return;
    input += bytes;
    raiseReadyRead();
}

void FakeSerialPort::goAway(const QString& message) {
    if (!opened)
        return;
    log << QStringLiteral("went away");
    input.clear();
    opened = false;
    emit failed(message);
}

void FakeSerialPort::raiseReadyRead() {
    QMetaObject::invokeMethod(
        this, [this] { emit readyRead(); }, Qt::QueuedConnection);
}
