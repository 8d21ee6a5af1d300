// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_encoding.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

// Received bytes read as text in one encoding, chunk after chunk: a character
// whose bytes are split between two chunks is read whole with the second.
class ReceivedText {
  public:
    explicit ReceivedText(TextEncoding encoding = TextEncoding::Gb) { setEncoding(encoding); }

    // Reads what follows in another encoding; a character begun in the old one is dropped.
    void setEncoding(TextEncoding encoding);
    [[nodiscard]] QString decode(QByteArrayView bytes) { return m_decoder.decode(bytes); }

  private:
    QStringDecoder m_decoder;
};
