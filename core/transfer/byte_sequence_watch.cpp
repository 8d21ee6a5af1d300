// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/byte_sequence_watch.h"

ByteSequenceWatch::ByteSequenceWatch(QByteArray sequence) : m_sequence(std::move(sequence)) {}

bool ByteSequenceWatch::feed(QByteArrayView bytes) {
    if (m_sequence.isEmpty())
        return false;
    const qsizetype keep = m_sequence.size() - 1;
    // Only the tail and the first bytes of the chunk can hold a sequence split between them;
    // the rest of the chunk is searched where it lies.
    QByteArray joint = m_tail;
    joint.append(bytes.first(std::min(bytes.size(), keep)));
    const bool found = joint.contains(m_sequence) || bytes.contains(m_sequence);
    m_tail.append(bytes.last(std::min(bytes.size(), keep)));
    m_tail = m_tail.last(std::min(m_tail.size(), keep));
    return found;
}
