// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/damaging_relay.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

DamagingRelay::Way::Way(int from, int to, quint32 seed, LineDamage::Pattern pattern)
    : from(from), to(to), damage(seed, pattern), readable(from, QSocketNotifier::Read),
      writable(to, QSocketNotifier::Write) {
    stall.setSingleShot(true);
    stall.setInterval(pattern.stallMs);
    // Off until bytes are left over: an end with room for output would otherwise wake the event
    // loop without pause.
    writable.setEnabled(false);
}

DamagingRelay::DamagingRelay(int first, int second, quint32 seed, LineDamage::Pattern pattern) {
    // pump() reads without knowing that bytes are there and writes until EAGAIN; on a blocking
    // descriptor either call could hang the event loop.
    for (int fd : {first, second})
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // Each way draws from a seed of its own, so that what one way does never shifts the
    // other's damage.
    m_ways[0] = std::make_unique<Way>(first, second, seed, pattern);
    m_ways[1] = std::make_unique<Way>(second, first, seed ^ 0x9e3779b9u, pattern);
    for (const auto& way : m_ways) {
        Way& w = *way;
        connect(
            &w.readable, &QSocketNotifier::activated, this, [this, &w] { pump(w); });
        connect(
            &w.writable, &QSocketNotifier::activated, this, [this, &w] { pump(w); });
        connect(&w.stall, &QTimer::timeout, this, [this, &w] { pump(w); });
    }
}

// Bytes still in held or out are not delivered, and the descriptors stay open for their owner to
// close.
void DamagingRelay::cut() {
    for (const auto& way : m_ways) {
        way->readable.setEnabled(false);
        way->writable.setEnabled(false);
        way->stall.stop();
        way->stall.disconnect(this);
    }
}

// Runs for new input, for room at the output and for the end of a stall alike, so each step checks
// for itself whether it has work.
void DamagingRelay::pump(Way& way) {
    if (way.readable.isEnabled()) {
        char buffer[65536];
        const ssize_t got = ::read(way.from, buffer, sizeof buffer);
        if (got > 0)
            way.held.append(buffer, got);
        else if (got == 0 || errno != EAGAIN)
            way.readable.setEnabled(false); // that end has closed
    }
    // Bytes left over mean a stall: if pass() takes 300 of 1000, the other 700 wait for the timer,
    // and new input queues up behind them in order.
    if (!way.stall.isActive() && !way.held.isEmpty()) {
        const qsizetype taken = way.damage.pass(way.held, way.out);
        way.held.remove(0, taken);
        if (!way.held.isEmpty())
            way.stall.start();
    }
    while (!way.out.isEmpty()) {
        const ssize_t put = ::write(way.to, way.out.constData(), size_t(way.out.size()));
        if (put > 0)
            way.out.remove(0, put);
        else if (put < 0 && errno == EAGAIN)
            break;
        else
            way.out.clear(); // that end has closed: the bytes go nowhere
    }
    way.writable.setEnabled(!way.out.isEmpty());
}
