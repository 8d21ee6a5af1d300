// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_serial_port.h"

namespace {
// Indexed by the parity's numeric value, so the letters must keep the enum's order: 0 gives N, 2
// gives E.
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
    // Lowered before the throw, so a failure with remaining at 1 hits one call and the next one
    // passes.
    if (it->remaining > 0)
        --it->remaining;
    throw SerialError(it->message.toStdString(), it->code, it->advice);
}

void FakeSerialPort::checkSettings(int port_, const LineSettings& settings_) {
    const QString entry = QStringLiteral("check COM%1 %2").arg(port_).arg(text(settings_));
    log << entry;
    // The general key goes before the exact entry, and both come after the log line, so a check
    // that fails is still logged.
    failIfScripted(QStringLiteral("check"));
    failIfScripted(entry);
    if (refusedSettings.contains(text(settings_)))
        throw SerialError("the device refuses the settings");
}

void FakeSerialPort::open(int port_, const LineSettings& settings_) {
    // Opening an open port changes nothing and logs nothing, even for another port number or other
    // settings.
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
    // Set only after the last check that can throw: a failed open keeps the port number and
    // settings of the last good one, which reopen() uses.
    port = port_;
    settings = settings_;
    opened = true;
    // Each open needs an input of its own, because an interrupted one stays interrupted.
    m_input = std::make_shared<FakeInput>();
}

void FakeSerialPort::close() {
    if (!opened)
        return;
    log << QStringLiteral("close");
    // A scripted failure leaves here before anything has changed, so the port stays open and its
    // input goes on working.
    failIfScripted(QStringLiteral("close"));
    // Closing discards what was received.
    m_input->interrupt();
    // Drops only the port's share: a reader still holding the pointer from input() keeps the
    // object alive while its read returns.
    m_input.reset();
    opened = false;
}

void FakeSerialPort::reopen() {
    if (port == 0) // never opened: no device to open again
        throw SerialError("Operation valid only when the port is open");
    // Does nothing on a port already closed, which then opens again with its last number and
    // settings. If open() throws afterwards, the port stays closed.
    close();
    open(port, settings);
}

void FakeSerialPort::write(QByteArrayView bytes) {
    failIfScripted(QStringLiteral("write"));
    if (!opened)
        throw SerialError("Operation valid only when the port is open");
    output.append(bytes);
}

void FakeSerialPort::setLineControls(const LineControls& controls_) {
    // Scripted failures count only while open; on a closed port the controls are just stored.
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
    if (opened)
        m_input->receive(bytes);
}

void FakeSerialPort::failRead(const QString& message, SerialErrorCode code) {
    if (opened)
        m_input->failRead(message, code);
}

void FakeSerialPort::setArriving(const QByteArray& bytes) {
    if (opened)
        m_input->setArriving(bytes);
}

QByteArray FakeSerialPort::waitingInput() const {
    return opened ? m_input->waiting() : QByteArray();
}

bool FakeSerialPort::inputDrained() const {
    return !opened || m_input->drained();
}

void FakeSerialPort::goAway(const QString& message) {
    if (!opened)
        return;
    log << QStringLiteral("went away");
    m_input->interrupt();
    m_input.reset();
    opened = false;
    // Raised last, when the port is already closed, so a directly connected slot sees isOpen() as
    // false and may open the port again.
    emit failed(message);
}

QByteArray FakeInput::read(qint64 maxBytes) {
    std::unique_lock lock(m_lock);
    // Waits without a time limit. The condition is tested before sleeping, so an event queued
    // before this read is not missed.
    m_changed.wait(lock, [this] { return m_interrupted || !m_events.empty(); });
    // An interrupt goes before queued events, and every later read on this input returns empty at
    // once too.
    if (m_interrupted)
        return {};
    Event& next = m_events.front();
    if (!next.failure.isEmpty()) {
        // Copied because next refers to the queue's front element, which pop_front() destroys.
        const Event failure = next;
        m_events.pop_front();
        throw SerialError(failure.failure.toStdString(), failure.code);
    }
    // An event of 10 bytes read with maxBytes 4 comes out as 4, 4 and 2. Bytes of two events are
    // never joined in one read.
    const QByteArray taken = next.bytes.left(maxBytes);
    next.bytes.remove(0, taken.size());
    if (next.bytes.isEmpty())
        m_events.pop_front();
    return taken;
}

qint64 FakeInput::pending() {
    const std::lock_guard lock(m_lock);
    if (!m_arriving.isEmpty()) {
        m_events.push_back({m_arriving, {}, {}});
        m_arriving.clear();
        m_changed.notify_all();
    }
    qint64 bytes = 0;
    // A scripted failure holds no bytes and adds 0, so this can give 0 while drained() is still
    // false.
    for (const Event& event : m_events)
        bytes += event.bytes.size();
    return bytes;
}

void FakeInput::interrupt() {
    const std::lock_guard lock(m_lock);
    m_interrupted = true;
    m_events.clear();
    m_changed.notify_all();
}

void FakeInput::receive(const QByteArray& bytes) {
    const std::lock_guard lock(m_lock);
    // An empty event would make read() return nothing, which a reader could not tell from an
    // interrupt.
    if (bytes.isEmpty() || m_interrupted)
        return;
    m_events.push_back({bytes, {}, {}});
    m_changed.notify_all();
}

void FakeInput::failRead(const QString& message, SerialErrorCode code) {
    const std::lock_guard lock(m_lock);
    m_events.push_back({{}, message, code});
    m_changed.notify_all();
}

void FakeInput::setArriving(const QByteArray& bytes) {
    const std::lock_guard lock(m_lock);
    m_arriving = bytes;
}

bool FakeInput::drained() const {
    const std::lock_guard lock(m_lock);
    // An event taken in part stays queued, so this holds only after its last byte is read. Bytes
    // from setArriving() do not count until pending() queues them.
    return m_events.empty();
}

QByteArray FakeInput::waiting() const {
    const std::lock_guard lock(m_lock);
    QByteArray bytes;
    for (const Event& event : m_events)
        bytes += event.bytes;
    return bytes;
}
