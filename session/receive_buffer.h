// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/received_chunk.h"
#include "serial/serial_port.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

// The bytes a session's reader took from the port and its listeners have not taken yet, in
// order, between the reader's thread and the window's. Bounded: while it holds its capacity,
// the reader waits for room instead of taking more from the port.
class ReceiveBuffer {
  public:
    // What the reader took: a chunk of bytes, or a read that failed (failure set, no bytes).
    struct Entry {
        ReceivedChunk chunk;
        std::optional<SerialError> failure;
    };

    explicit ReceiveBuffer(qsizetype capacity) : m_capacity(capacity) {}

    void setCapacity(qsizetype capacity);

    // The reader's side. Waits while the buffer is full; gives the room left, or 0 once the
    // waits were interrupted. full(), when given, is called once when a wait begins.
    template <typename OnFull> [[nodiscard]] qsizetype waitForRoom(OnFull&& full);
    void push(Entry entry);
    // Ends the reader's waits for room until resumeWaits().
    void interruptWaits();
    void resumeWaits();

    // The window's side.
    [[nodiscard]] std::optional<Entry> take();
    [[nodiscard]] bool isEmpty() const;
    [[nodiscard]] qsizetype bytes() const;
    // The most bytes held at once since the last call; starts again from what is held now.
    [[nodiscard]] qsizetype takeMostHeld();
    // Waits up to ms milliseconds for an entry; true when one waits.
    [[nodiscard]] bool waitForEntry(int ms);
    // Drops everything held.
    void clear();

  private:
    mutable std::mutex m_lock;
    std::condition_variable m_room;
    std::condition_variable m_entries;
    std::deque<Entry> m_held;
    qsizetype m_bytes = 0;
    qsizetype m_mostHeld = 0;
    qsizetype m_capacity;
    bool m_interrupted = false;
};

template <typename OnFull> qsizetype ReceiveBuffer::waitForRoom(OnFull&& full) {
    std::unique_lock lock(m_lock);
    if (!m_interrupted && m_bytes >= m_capacity) {
        full();
        m_room.wait(lock, [this] { return m_interrupted || m_bytes < m_capacity; });
    }
    return m_interrupted ? 0 : m_capacity - m_bytes;
}
