// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/script_channel.h"

#include <memory>

void ScriptChannel::deliver(const QByteArray& bytes) {
    {
        const std::lock_guard lock(m_lock);
        m_delivered += bytes;
        m_lastDelivery = Clock::now();
    }
    m_changed.notify_all();
}

// The reason must not be 0, which means no stop. The exchange succeeds only while the value is
// still 0, so after a request with 1 a later one with 2 changes nothing. The lock is needed
// although the value is atomic: without it the change could fall between a waiter's test and its
// sleep, and the wake-up would be lost.
void ScriptChannel::requestStop(int reason) {
    {
        const std::lock_guard lock(m_lock);
        int none = 0;
        m_stopReason.compare_exchange_strong(none, reason);
    }
    m_changed.notify_all();
}

QByteArray ScriptChannel::takeDelivered() {
    const std::lock_guard lock(m_lock);
    return std::exchange(m_delivered, QByteArray());
}

ScriptChannel::Clock::time_point ScriptChannel::lastDelivery() const {
    const std::lock_guard lock(m_lock);
    return m_lastDelivery;
}

void ScriptChannel::waitForDelivery(Clock::time_point deadline) {
    std::unique_lock lock(m_lock);
    // Returns at once while bytes are untaken, so a loop must take them before it waits again.
    m_changed.wait_until(lock, deadline,
                         [this] { return !m_delivered.isEmpty() || stopRequested(); });
}

bool ScriptChannel::sleepUntil(Clock::time_point deadline) {
    std::unique_lock lock(m_lock);
    // wait_until gives the condition's value, true for a stop. A delivery wakes the thread too,
    // but it goes back to sleep.
    return !m_changed.wait_until(lock, deadline, [this] { return stopRequested(); });
}

std::optional<QString> ScriptChannel::callOwner(std::function<QString()> call) {
    return awaitOwner([call = std::move(call)](const Done& done) { done(call()); });
}

std::optional<QString> ScriptChannel::awaitOwner(std::function<void(Done)> task) {
    // The answer outlives a wait that a stop ended: the task may still end after it.
    struct Answer {
        bool done = false;
        QString result;
    };
    const auto answer = std::make_shared<Answer>();
    Done done = [this, answer](const QString& result) {
        {
            const std::lock_guard lock(m_lock);
            answer->done = true;
            answer->result = result;
        }
        m_changed.notify_all();
    };
    const bool posted = QMetaObject::invokeMethod(
        m_owner.data(),
        [this, task = std::move(task), done = std::move(done)] {
            if (!stopRequested())
                task(done);
        },
        Qt::QueuedConnection);
    // With no owner to post to, the caller gets the same empty answer as for a stop.
    if (!posted)
        return std::nullopt;
    std::unique_lock lock(m_lock);
    // There is no deadline here: the wait lasts until the task calls its Done or a stop comes.
    m_changed.wait(lock, [&] { return answer->done || stopRequested(); });
    // A stop wins over an answer that came with it: the script goes no further.
    if (!answer->done || stopRequested())
        return std::nullopt;
    return answer->result;
}

void ScriptChannel::postOwner(std::function<void()> call) {
    QMetaObject::invokeMethod(m_owner.data(), std::move(call), Qt::QueuedConnection);
}
