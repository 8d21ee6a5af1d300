// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

// Between a script's thread and the thread of its session (the owner): the bytes the session
// hands on, the calls a script makes on the port, and the request to stop. Every wait of the
// script's thread ends at once when a stop is asked for, so a stop never waits for a timeout,
// and the owner never waits for the script.
class ScriptChannel {
  public:
    using Clock = std::chrono::steady_clock;

    // The owner: a QObject on the session's thread, for the calls made there.
    explicit ScriptChannel(QObject* owner) : m_owner(owner) {}

    // On the owner's thread.
    void deliver(const QByteArray& bytes);
    // Asks the script to stop; the first reason asked for is kept.
    void requestStop(int reason);

    // On the script's thread.
    [[nodiscard]] bool stopRequested() const { return m_stopReason.load() != 0; }
    [[nodiscard]] int stopReason() const { return m_stopReason.load(); }
    // The bytes delivered since the last take.
    [[nodiscard]] QByteArray takeDelivered();
    // When the last bytes were delivered; the epoch of Clock before any were.
    [[nodiscard]] Clock::time_point lastDelivery() const;
    // Waits until bytes wait to be taken, the deadline passes or a stop is asked for.
    void waitForDelivery(Clock::time_point deadline);
    // Waits until the deadline or a stop; false when stopped.
    bool sleepUntil(Clock::time_point deadline);
    // Runs call on the owner's thread and gives its result; nothing when a stop came first.
    [[nodiscard]] std::optional<QString> callOwner(std::function<QString()> call);
    // What the owner is handed to finish a task: called there, once, with the task's result.
    using Done = std::function<void(const QString&)>;
    // Starts task on the owner's thread and waits until it calls the Done it is given, which
    // it may do later (a file transfer's end); gives its result, nothing when a stop came
    // first. A task posted before a stop that reaches the owner after it never starts.
    [[nodiscard]] std::optional<QString> awaitOwner(std::function<void(Done)> task);
    // Runs call on the owner's thread later, without waiting.
    void postOwner(std::function<void()> call);

  private:
    QPointer<QObject> m_owner;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    QByteArray m_delivered;
    Clock::time_point m_lastDelivery{};
    std::atomic<int> m_stopReason{0};
};
