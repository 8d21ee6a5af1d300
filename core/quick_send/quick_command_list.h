// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/quick_send/quick_command.h"

#include <QList>

// The user's ready commands in their order. Every command in it is one commandProblem()
// accepts; the callers check before they add or replace.
class QuickCommandList {
  public:
    // The most commands a list holds: far more than fit a screen, few enough to load at once.
    static constexpr qsizetype kCapacity = 1000;

    QuickCommandList() = default;
    explicit QuickCommandList(QList<QuickCommand> commands) : m_commands(std::move(commands)) {}

    [[nodiscard]] const QList<QuickCommand>& commands() const { return m_commands; }
    [[nodiscard]] qsizetype size() const { return m_commands.size(); }
    [[nodiscard]] const QuickCommand& at(qsizetype row) const { return m_commands.at(row); }
    // Whether count more commands fit.
    [[nodiscard]] bool hasRoomFor(qsizetype count) const {
        return count <= kCapacity - m_commands.size();
    }

    // The operations below return false, changing nothing, for a row out of range or a full
    // list.
    bool append(const QuickCommand& command);
    bool appendAll(const QList<QuickCommand>& commands);
    bool replace(qsizetype row, const QuickCommand& command);
    // A copy of the command goes right below it.
    bool duplicate(qsizetype row);
    // The command at from goes to row to; the others keep their order.
    bool move(qsizetype from, qsizetype to);
    bool remove(qsizetype row);

  private:
    [[nodiscard]] bool holds(qsizetype row) const { return row >= 0 && row < m_commands.size(); }

    QList<QuickCommand> m_commands;
};
