// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/history_recall.h"

std::optional<QString> HistoryRecall::older(const QStringList& history, const QString& shown) {
    if (m_index + 1 >= history.size())
        return std::nullopt;
    if (m_index < 0)
        m_ownText = shown;
    return history.at(++m_index);
}

std::optional<QString> HistoryRecall::newer(const QStringList& history) {
    if (m_index < 0)
        return std::nullopt;
    --m_index;
    if (m_index >= 0 && m_index < history.size())
        return history.at(m_index);
    m_index = -1; // past the newest, or the history was cleared meanwhile
    return m_ownText;
}
