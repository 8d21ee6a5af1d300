// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/receive_model.h"

#include <QElapsedTimer>

ReceiveModel::ReceiveModel(UnitWidths widths, WaitForBytes waitForBytes)
    : m_lines(std::move(widths), 0), m_waitForBytes(std::move(waitForBytes)) {}

// Chunks come in order; those held while the area did not show go first.
void ReceiveModel::take(const ReceivedChunk& chunk) {
    if (!m_showing || !m_held.empty()) {
        m_heldBytes += chunk.bytes.size();
        m_held.push_back(chunk);
        // The area keeps the newest it has room for: holding more than it can ever show
        // would only delay it on resuming.
        while (m_heldBytes > kHeldBytes) {
            m_heldBytes -= m_held.front().bytes.size();
            m_held.pop_front();
        }
        return;
    }
    show(chunk);
}

void ReceiveModel::showSent(QByteArrayView bytes) {
    if (!m_showing || !m_held.empty() || m_decoder.format() != DisplayFormat::Text)
        return;
    m_lines.appendEcho(bytes);
    m_decoder.applyLimits(m_lines);
}

void ReceiveModel::applyLimits() {
    if (!m_showing)
        m_decoder.applyLimits(m_lines);
}

bool ReceiveModel::showHeld() {
    if (!m_showing)
        return false;
    QElapsedTimer spent;
    spent.start();
    while (!m_held.empty() && !spent.hasExpired(kPassBudgetMs)) {
        const ReceivedChunk chunk = std::move(m_held.front());
        m_held.pop_front();
        m_heldBytes -= chunk.bytes.size();
        show(chunk);
    }
    return !m_held.empty();
}

// Each byte, or character, goes onto the lines with the limits checked after it. A lead byte
// at the end of the chunk takes its partner from the next chunk: when none waits yet, it is
// given a short while to arrive, and then shown alone.
void ReceiveModel::show(const ReceivedChunk& chunk) {
    m_lines.setArrivalTime(chunk.arrival.time, {chunk.arrival.usecs, chunk.arrival.openedUsecs});
    if (chunk.arrival.startsFrame)
        m_decoder.startFrame(m_lines);
    m_decoder.feed(m_lines, chunk.bytes);
    if (m_decoder.waitsForPartner() && m_held.empty() && !m_waitForBytes(kPartnerWaitMs))
        m_decoder.showLeadAlone(m_lines);
}
