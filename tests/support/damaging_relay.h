// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/line_damage.h"

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <array>
#include <memory>

// A bad line between two descriptors (a pseudo-terminal's master, one end of a socket pair):
// what one end writes reaches the other through a LineDamage of its own each way, so flipped,
// with gaps, and now and then late. It runs on the event loop of the thread that made it.
class DamagingRelay : public QObject {
  public:
    DamagingRelay(int first, int second, quint32 seed, LineDamage::Pattern pattern = {});

    // Stops at once and touches neither descriptor again (before one of them is closed).
    void cut();
    // What the line did to the bytes from the first end to the second, and back.
    [[nodiscard]] const LineDamage::Counts& forward() const { return m_ways[0]->damage.counts(); }
    [[nodiscard]] const LineDamage::Counts& backward() const { return m_ways[1]->damage.counts(); }

  private:
    struct Way {
        Way(int from, int to, quint32 seed, LineDamage::Pattern pattern);
        int from;
        int to;
        LineDamage damage;
        QByteArray held; // read, not yet through the line
        QByteArray out;  // through the line, not yet written
        QSocketNotifier readable;
        QSocketNotifier writable;
        QTimer stall;
    };

    void pump(Way& way);

    std::array<std::unique_ptr<Way>, 2> m_ways;
};
