// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/session.h"

#include <QByteArray>
#include <QObject>

// A listener that needs every chunk of the session and keeps the bytes.
class ChunkCollector : public QObject {
  public:
    explicit ChunkCollector(Session& session) {
        connect(&session, &Session::received, this,
                [this](const ReceivedChunk& chunk) { bytes += chunk.bytes; });
        session.setDemand(this, true);
    }
    QByteArray bytes;
};
