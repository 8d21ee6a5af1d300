// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/send_history.h"

namespace {

bool keeps(const QString& text) {
    return !text.isEmpty() && text.size() <= SendHistory::kMaxTextLength;
}

} // namespace

SendHistory::SendHistory(const QStringList& texts) {
    for (const QString& text : texts) {
        if (m_texts.size() == kCapacity)
            break;
        if (keeps(text) && !m_texts.contains(text))
            m_texts.append(text);
    }
}

void SendHistory::add(const QString& text) {
    if (!keeps(text))
        return;
    m_texts.removeOne(text);
    m_texts.prepend(text);
    if (m_texts.size() > kCapacity)
        m_texts.removeLast();
}
