// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/port_reader.h"

#include "serial/serial_port.h"

#include <algorithm>
#include <chrono>

namespace {
// After a failed read that may pass, the next one comes this much later, so that a failure
// that repeats does not spin.
constexpr std::chrono::milliseconds kRetryAfter{1};
} // namespace

PortReader::PortReader(ReceiveBuffer& buffer, Events events)
    : m_buffer(buffer), m_events(std::move(events)) {}

PortReader::~PortReader() {
    // A std::thread destroyed while still joinable would end the program.
    stop();
}

void PortReader::start(std::shared_ptr<PortInput> input) {
    stop();
    if (!input)
        return;
    m_input = std::move(input);
    // stop() leaves the waits interrupted; without this the new thread would get no room and
    // return at once.
    m_buffer.resumeWaits();
    m_thread = std::thread([this, input = m_input] { run(input); });
}

void PortReader::stop() {
    if (!m_thread.joinable())
        return;
    // The thread may be blocked in read() or waiting for room, so both are interrupted before
    // join().
    m_input->interrupt();
    m_buffer.interruptWaits();
    m_thread.join();
    m_input.reset();
}

void PortReader::run(const std::shared_ptr<PortInput>& input) {
    bool backlog = false;
    for (;;) {
        // 0 comes only from an interrupt, since a full buffer makes this wait.
        const qsizetype room = m_buffer.waitForRoom(m_events.filled);
        if (room == 0)
            return;
        try {
            // With 20000 bytes of room this asks for 16384, with 100 for 100.
            QByteArray bytes = input->read(std::min<qint64>(room, kReadBytes));
            if (bytes.isEmpty())
                return;
            const ChunkTiming::Arrival arrival = m_events.arrive(backlog);
            // Kept for the next chunk's arrival, so it is set after this one is timed.
            backlog = input->pending() > 0;
            m_buffer.push({{std::move(bytes), arrival}, QString()});
        } catch (const SerialError& error) {
            const QString message = QString::fromUtf8(error.what());
            if (error.code() == SerialErrorCode::DeviceGone) {
                m_events.ended(message);
                // The thread stays joinable, so isRunning() is true until stop() joins it.
                return;
            }
            m_buffer.push({{}, message});
            m_events.arrived();
            std::this_thread::sleep_for(kRetryAfter);
            continue;
        }
        m_events.arrived();
    }
}
