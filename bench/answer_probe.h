// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// How long the window takes to answer: events posted from another thread, each stamped with
// the time it was posted, and how long each waited for the window's event loop.
class AnswerProbe : public QObject {
  public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 1);

    explicit AnswerProbe(const QElapsedTimer& clock) : m_clock(clock) {}

    // Posts one stamped event; safe from any thread.
    void post() { QCoreApplication::postEvent(this, new Stamp(m_clock.nsecsElapsed())); }
    bool event(QEvent* event) override {
        if (event->type() != kType)
            return QObject::event(event);
        delays.push_back(double(m_clock.nsecsElapsed() - static_cast<Stamp*>(event)->postedNs) /
                         1e6);
        return true;
    }
    [[nodiscard]] double worstMs() const {
        return delays.empty() ? 0 : *std::max_element(delays.begin(), delays.end());
    }

    std::vector<double> delays; // in milliseconds, in the order answered

  private:
    struct Stamp : QEvent {
        explicit Stamp(qint64 at) : QEvent(kType), postedNs(at) {}
        qint64 postedNs;
    };
    const QElapsedTimer& m_clock;
};

// Asks the probe every 10 ms, from a thread of its own, while `running` holds: the pace of the
// questions, not a wait. Joins on destruction.
class ProbeAsker {
  public:
    ProbeAsker(AnswerProbe& probe, const std::atomic<bool>& running)
        : m_thread([&probe, &running] {
              while (running) {
                  probe.post();
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          }) {}
    ~ProbeAsker() { m_thread.join(); }
    ProbeAsker(const ProbeAsker&) = delete;
    ProbeAsker& operator=(const ProbeAsker&) = delete;

  private:
    std::thread m_thread;
};
