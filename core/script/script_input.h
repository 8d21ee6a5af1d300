// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_encoding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <optional>

// What a script has received and not yet read, as bytes and as text in the port's encoding
// at once: a read takes bytes, a match takes text, and either leaves the other in step. The
// text is decoded only when asked for, so a script that reads bytes alone pays nothing for
// it. A character whose last bytes have not arrived yet is left out of the text until they
// do; a byte that starts no character of the encoding reads as U+FFFD.
class ScriptInput {
  public:
    explicit ScriptInput(TextEncoding encoding = TextEncoding::Gb);

    void append(const QByteArray& bytes) { m_bytes += bytes; }
    [[nodiscard]] const QByteArray& bytes() const { return m_bytes; }
    // Every whole character received so far.
    [[nodiscard]] const QString& text();
    // Takes the first count bytes (all there are, when fewer).
    [[nodiscard]] QByteArray takeBytes(qsizetype count);
    // Drops the first count characters of text() and the bytes they were read from.
    void dropText(qsizetype count);
    // Takes the next line of text without its end (LF, CR LF or CR); nothing while no line
    // end has arrived. A CR that ends the text so far ends its line, and an LF that follows it
    // later is taken with it.
    [[nodiscard]] std::optional<QString> takeLine();
    void clear();

  private:
    // Reads the bytes after those already read into characters.
    void decodeMore();
    // Bytes of the character starting at offset: 0 while it is not whole yet.
    [[nodiscard]] qsizetype unitLength(qsizetype offset) const;
    void appendUnit(qsizetype offset, qsizetype length);

    TextEncoding m_encoding;
    QStringDecoder m_gb;
    QByteArray m_bytes;
    QString m_text;
    // Where in m_bytes each character of m_text starts, and how many bytes were read.
    QList<qsizetype> m_starts;
    qsizetype m_decoded = 0;
    // A line ended with the CR that ended the text: an LF first is part of that end.
    bool m_afterCr = false;
};
