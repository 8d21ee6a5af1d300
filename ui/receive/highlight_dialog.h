// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/highlight_rules.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;

// "高亮规则": the receive area's highlight rules as a table, one rule a row in the order they
// apply: the text or regular expression, whether it is one, the text colour and the background
// from a short list, bold, and whether only the lines it matches show. Rules are added,
// removed and moved up or down; OK takes the rules unless one cannot be used, which is named
// under the table.
class HighlightDialog : public QDialog {
    Q_OBJECT
  public:
    HighlightDialog(const QList<HighlightRule>& rules, QWidget* parent = nullptr);

    // The rules as the table holds them now.
    [[nodiscard]] QList<HighlightRule> rules() const;

  public slots:
    void accept() override;

  private:
    enum Column { Pattern, Expression, Foreground, Background, Bold, OnlyMatching, Columns };

    void showRules(const QList<HighlightRule>& rules, int current);
    void addRule();
    void removeRule();
    // Moves the current rule by one place, up (-1) or down (1).
    void moveRule(int by);
    void followCurrent();

    QTableWidget* m_table = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QLabel* m_fault = nullptr;
};
