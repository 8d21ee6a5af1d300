// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QTest>

// How long a flood may show no progress at all before a wait for it gives up: far beyond any
// pause of a loaded machine, yet a flood that stops short still fails.
inline constexpr int kFloodStallMs = 30000;

// Waits with the event loop running until done() holds, for as long as progress() keeps
// changing. A flood's bytes keep arriving however slowly a loaded machine or a sanitizer build
// takes them, so the wait has no fixed length; it gives up once progress() has stayed the same
// for stallMs. Gives done().
template <typename Done, typename Progress>
[[nodiscard]] bool waitWhileArriving(Done done, Progress progress, int stallMs = kFloodStallMs) {
    auto seen = progress();
    QElapsedTimer still;
    still.start();
    while (!done()) {
        if (still.hasExpired(stallMs))
            return done();
        QTest::qWait(50);
        if (auto now = progress(); now != seen) {
            seen = now;
            still.restart();
        }
    }
    return true;
}
