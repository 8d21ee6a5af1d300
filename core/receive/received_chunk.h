// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/chunk_timing.h"

#include <QByteArray>

// Bytes as read from the port, in order, with their arrival. Every feature that needs received
// bytes takes them as these chunks, each byte exactly once; the bytes are shared, not copied.
struct ReceivedChunk {
    QByteArray bytes;
    ChunkTiming::Arrival arrival;
};
