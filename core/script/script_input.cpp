// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/script/script_input.h"

namespace {

constexpr QChar kReplacement(0xFFFD);

bool isContinuation(char byte) {
    return (quint8(byte) & 0xC0) == 0x80;
}

// The length of a UTF-8 sequence from its lead byte; 0 for a byte that starts none.
qsizetype utf8Length(quint8 lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

ScriptInput::ScriptInput(TextEncoding encoding) : m_encoding(encoding), m_gb("GBK") {}

const QString& ScriptInput::text() {
    decodeMore();
    return m_text;
}

QByteArray ScriptInput::takeBytes(qsizetype count) {
    count = std::min(count, m_bytes.size());
    const QByteArray taken = m_bytes.first(count);
    m_bytes.remove(0, count);
    // The text is read again from the new start when it is next asked for: a read may have
    // ended inside a character.
    m_text.clear();
    m_starts.clear();
    m_decoded = 0;
    m_afterCr = false;
    return taken;
}

void ScriptInput::dropText(qsizetype count) {
    count = std::min(count, m_text.size());
    const qsizetype bytes = count < m_starts.size() ? m_starts.at(count) : m_decoded;
    m_bytes.remove(0, bytes);
    m_text.remove(0, count);
    m_starts.remove(0, count);
    for (qsizetype& start : m_starts)
        start -= bytes;
    m_decoded -= bytes;
}

std::optional<QString> ScriptInput::takeLine() {
    decodeMore();
    if (m_afterCr && !m_text.isEmpty()) {
        m_afterCr = false;
        if (m_text.front() == u'\n')
            dropText(1);
    }
    qsizetype end = 0;
    while (end < m_text.size() && m_text.at(end) != u'\r' && m_text.at(end) != u'\n')
        ++end;
    if (end == m_text.size())
        return std::nullopt;
    QString line = m_text.first(end);
    qsizetype lineEnd = 1;
    if (m_text.at(end) == u'\r') {
        if (end + 1 == m_text.size())
            m_afterCr = true;
        else if (m_text.at(end + 1) == u'\n')
            lineEnd = 2;
    }
    dropText(end + lineEnd);
    return line;
}

void ScriptInput::clear() {
    m_afterCr = false;
    m_bytes.clear();
    m_text.clear();
    m_starts.clear();
    m_decoded = 0;
}

void ScriptInput::decodeMore() {
    while (m_decoded < m_bytes.size()) {
        const qsizetype length = unitLength(m_decoded);
        if (length == 0)
            return;
        appendUnit(m_decoded, length);
        m_decoded += length;
    }
}

qsizetype ScriptInput::unitLength(qsizetype offset) const {
    const qsizetype left = m_bytes.size() - offset;
    const quint8 lead = quint8(m_bytes.at(offset));
    switch (m_encoding) {
    case TextEncoding::Latin1:
        return 1;
    case TextEncoding::Gb: {
        if (lead < 0x81 || lead == 0xFF)
            return 1;
        if (left < 2)
            return 0;
        const quint8 trail = quint8(m_bytes.at(offset + 1));
        return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
    }
    case TextEncoding::Utf8: {
        const qsizetype length = utf8Length(lead);
        if (length <= 1)
            return 1;
        for (qsizetype i = 1; i < length; ++i) {
            if (i >= left)
                return 0;
            if (!isContinuation(m_bytes.at(offset + i)))
                return 1;
        }
        return length;
    }
    }
    return 1;
}

void ScriptInput::appendUnit(qsizetype offset, qsizetype length) {
    const QByteArrayView unit(m_bytes.constData() + offset, length);
    const quint8 lead = quint8(unit.front());
    QString characters;
    if (lead < 0x80 || m_encoding == TextEncoding::Latin1)
        characters = QChar(lead);
    else if (m_encoding == TextEncoding::Utf8)
        characters = length > 1 ? QString::fromUtf8(unit) : QString(kReplacement);
    else if (length == 2 || lead == 0x80)
        characters = m_gb.decode(unit); // a whole character: the decoder keeps nothing back
    else
        characters = kReplacement;
    if (characters.isEmpty())
        characters = kReplacement;
    m_text += characters;
    for (qsizetype i = 0; i < characters.size(); ++i)
        m_starts.append(offset);
}
