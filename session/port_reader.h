// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/chunk_timing.h"
#include "serial/port_input.h"
#include "session/receive_buffer.h"

#include <QString>
#include <functional>
#include <memory>
#include <thread>

// A thread that takes what arrives at a port's input into a receive buffer, chunk by chunk as
// the input gives them, each timed as it is taken. It stops taking while the buffer is full.
// Its events are called on its own thread.
class PortReader {
  public:
    // At most this many bytes are taken at once.
    static constexpr qint64 kReadBytes = 16384;

    struct Events {
        // The arrival of a chunk taken now; backlog: more bytes were waiting after the last one.
        std::function<ChunkTiming::Arrival(bool backlog)> arrive;
        // A chunk or a failed read went into the buffer.
        std::function<void()> arrived;
        // The buffer is full: nothing more is taken until there is room.
        std::function<void()> filled;
        // The device went away; the reader has stopped.
        std::function<void(const QString& message)> ended;
    };

    PortReader(ReceiveBuffer& buffer, Events events);
    ~PortReader();
    PortReader(const PortReader&) = delete;
    PortReader& operator=(const PortReader&) = delete;

    // Starts reading the input; a reader already running is stopped first.
    void start(std::shared_ptr<PortInput> input);
    // Interrupts the input and waits for the thread to end.
    void stop();
    [[nodiscard]] bool isRunning() const { return m_thread.joinable(); }

  private:
    void run(const std::shared_ptr<PortInput>& input);

    ReceiveBuffer& m_buffer;
    Events m_events;
    std::shared_ptr<PortInput> m_input;
    std::thread m_thread;
};
