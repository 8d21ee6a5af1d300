// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

// A timer with an enabled state and an interval in milliseconds. Writing the value either
// already has does nothing; a different interval while running restarts the countdown.
class Timer : public QObject {
    Q_OBJECT
  public:
    Timer(int intervalMs, bool enabled, QObject* parent = nullptr);

    void setEnabled(bool enabled);
    [[nodiscard]] bool enabled() const { return timer_.isActive(); }
    void setInterval(int ms);
    [[nodiscard]] int interval() const { return timer_.interval(); }

  signals:
    void tick();

  private:
    QTimer timer_;
};
