// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/quick_send/quick_command_list.h"

bool QuickCommandList::append(const QuickCommand& command) {
    return appendAll({command});
}

bool QuickCommandList::appendAll(const QList<QuickCommand>& commands) {
    if (!hasRoomFor(commands.size()))
        return false;
    m_commands.append(commands);
    return true;
}

bool QuickCommandList::replace(qsizetype row, const QuickCommand& command) {
    if (!holds(row))
        return false;
    m_commands[row] = command;
    return true;
}

bool QuickCommandList::duplicate(qsizetype row) {
    if (!holds(row) || !hasRoomFor(1))
        return false;
    m_commands.insert(row + 1, m_commands.at(row));
    return true;
}

bool QuickCommandList::move(qsizetype from, qsizetype to) {
    if (!holds(from) || !holds(to))
        return false;
    m_commands.move(from, to);
    return true;
}

bool QuickCommandList::remove(qsizetype row) {
    if (!holds(row))
        return false;
    m_commands.removeAt(row);
    return true;
}
