// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/receive_buffer.h"

#include <algorithm>
#include <chrono>
#include <utility>

// A capacity below what is held drops nothing: room returns once takes bring the bytes under it.
void ReceiveBuffer::setCapacity(qsizetype capacity) {
    {
        const std::lock_guard lock(m_lock);
        m_capacity = capacity;
    }
    m_room.notify_all();
}

// Capacity is not checked here: the reader asks waitForRoom() first. An entry without bytes adds
// 0.
void ReceiveBuffer::push(Entry entry) {
    {
        const std::lock_guard lock(m_lock);
        m_bytes += entry.chunk.bytes.size();
        m_mostHeld = std::max(m_mostHeld, m_bytes);
        m_held.push_back(std::move(entry));
    }
    m_entries.notify_all();
}

void ReceiveBuffer::interruptWaits() {
    {
        const std::lock_guard lock(m_lock);
        m_interrupted = true;
    }
    m_room.notify_all();
}

// No wake is needed, as clearing the flag cannot end a wait.
void ReceiveBuffer::resumeWaits() {
    const std::lock_guard lock(m_lock);
    m_interrupted = false;
}

std::optional<ReceiveBuffer::Entry> ReceiveBuffer::take() {
    std::optional<Entry> taken;
    {
        const std::lock_guard lock(m_lock);
        if (m_held.empty())
            return taken;
        taken = std::move(m_held.front());
        m_held.pop_front();
        // Counted from taken, since the front is already gone.
        m_bytes -= taken->chunk.bytes.size();
    }
    m_room.notify_all();
    return taken;
}

bool ReceiveBuffer::isEmpty() const {
    const std::lock_guard lock(m_lock);
    // An entry without bytes counts too, so this can be false while bytes() is 0.
    return m_held.empty();
}

qsizetype ReceiveBuffer::bytes() const {
    const std::lock_guard lock(m_lock);
    return m_bytes;
}

qsizetype ReceiveBuffer::takeMostHeld() {
    const std::lock_guard lock(m_lock);
    // With a peak of 3000 and 500 held now, gives 3000 and restarts from 500.
    return std::exchange(m_mostHeld, m_bytes);
}

bool ReceiveBuffer::waitForEntry(int ms) {
    std::unique_lock lock(m_lock);
    return m_entries.wait_for(lock, std::chrono::milliseconds(ms),
                              [this] { return !m_held.empty(); });
}

void ReceiveBuffer::clear() {
    {
        const std::lock_guard lock(m_lock);
        m_held.clear();
        // The peak stays, so the next takeMostHeld() still reports it.
        m_bytes = 0;
    }
    m_room.notify_all();
}
