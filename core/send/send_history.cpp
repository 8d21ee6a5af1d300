#include "core/send/send_history.h"

SendHistory::SendHistory(const QStringList& texts) {
    for (const QString& text : texts) {
        if (m_texts.size() == kCapacity)
            break;
        if (!text.isEmpty() && !m_texts.contains(text))
            m_texts.append(text);
    }
}

void SendHistory::add(const QString& text) {
    if (text.isEmpty())
        return;
    m_texts.removeOne(text);
    m_texts.prepend(text);
    if (m_texts.size() > kCapacity)
        m_texts.removeLast();
}
