// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/highlight_dialog.h"

#include "core/receive/colour_name.h"
#include "ui/controls/ok_cancel_buttons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>

namespace {

// The colours offered: strong ones that read on the area's white, light ones for backgrounds.
struct NamedColour {
    // Serves as swatch colour and as item data. colourBox() compares it as text with what
    // colourName() returns, so it must be written in that same form or the colour would be listed
    // twice.
    const char* rgb;
    // Only marked for translation here; colourBox() translates it when a box is made, so the
    // context must stay HighlightDialog.
    const char* name;
};
// The first entry is also the text colour that addRule() gives a new rule.
constexpr std::array<NamedColour, 12> kColours{{
    {"#d00000", QT_TRANSLATE_NOOP("HighlightDialog", "红色")},
    {"#008000", QT_TRANSLATE_NOOP("HighlightDialog", "绿色")},
    {"#0050d0", QT_TRANSLATE_NOOP("HighlightDialog", "蓝色")},
    {"#d06000", QT_TRANSLATE_NOOP("HighlightDialog", "橙色")},
    {"#9000b0", QT_TRANSLATE_NOOP("HighlightDialog", "紫色")},
    {"#008080", QT_TRANSLATE_NOOP("HighlightDialog", "青色")},
    {"#707070", QT_TRANSLATE_NOOP("HighlightDialog", "灰色")},
    {"#ffe000", QT_TRANSLATE_NOOP("HighlightDialog", "黄色")},
    {"#ffd0d0", QT_TRANSLATE_NOOP("HighlightDialog", "浅红")},
    {"#d0f0d0", QT_TRANSLATE_NOOP("HighlightDialog", "浅绿")},
    {"#d0e0ff", QT_TRANSLATE_NOOP("HighlightDialog", "浅蓝")},
    {"#ffe8b0", QT_TRANSLATE_NOOP("HighlightDialog", "浅橙")},
}};

// A box of the colours offered, and of the colour given when it is none of them.
QComboBox* colourBox(std::uint32_t colour) {
    // Made without a parent, because setCellWidget() hands it to the table.
    auto* box = new QComboBox;
    box->addItem(HighlightDialog::tr("默认"), QString());
    for (const auto& [rgb, name] : kColours) {
        // Hides the function of the same name inside the loop; the call after the loop reaches the
        // function again.
        const QString colourName = QLatin1StringView(rgb);
        QPixmap swatch(12, 12);
        swatch.fill(QColor::fromString(colourName));
        box->addItem(QIcon(swatch), HighlightDialog::tr(name), colourName);
    }
    const QString chosen = colourName(colour);
    // A colour outside the list gets an entry of its own, so a rule using, say, #123456 keeps it
    // when the box is opened and accepted unchanged.
    if (box->findData(chosen) < 0)
        box->addItem(chosen, chosen);
    box->setCurrentIndex(box->findData(chosen));
    return box;
}

QTableWidgetItem* checkItem(bool checked) {
    auto* item = new QTableWidgetItem;
    // The flags leave out editing, so the cell can be ticked but not typed into.
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

// The table is the working copy of the rules while the box is open. Adding, removing and moving
// each read it with rules(), change that list and rebuild the table with showRules(), so a new
// column has to be handled in both of those.
HighlightDialog::HighlightDialog(const QList<HighlightRule>& rules, QWidget* parent)
    : QDialog(parent) {
    setObjectName("highlightRules");
    setWindowTitle(tr("高亮规则"));
    m_table = new QTableWidget(0, Columns, this);
    m_table->setObjectName("highlightRuleTable");
    m_table->setHorizontalHeaderLabels(
        {tr("文字"), tr("正则表达式"), tr("文字颜色"), tr("背景"), tr("粗体"), tr("只显示匹配行")});
    // Applies to every column, so it must come before the next call, which lets the pattern column
    // alone take the remaining width.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(Pattern, QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->setVisible(true);

    auto* add = new QPushButton(tr("添加"), this);
    add->setObjectName("addRule");
    m_remove = new QPushButton(tr("删除"), this);
    m_remove->setObjectName("removeRule");
    m_up = new QPushButton(tr("上移"), this);
    m_up->setObjectName("moveRuleUp");
    m_down = new QPushButton(tr("下移"), this);
    m_down->setObjectName("moveRuleDown");
    auto* edits = new QHBoxLayout;
    for (QPushButton* button : {add, m_remove, m_up, m_down})
        edits->addWidget(button);
    edits->addStretch();

    m_fault = new QLabel(this);
    m_fault->setObjectName("ruleFault");
    m_fault->setStyleSheet(QStringLiteral("color: #c00000"));
    m_fault->setWordWrap(true);
    QDialogButtonBox* buttons = okCancelButtons(this, QStringLiteral("highlightOk"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(edits);
    layout->addWidget(m_fault);
    layout->addWidget(buttons);
    resize(800, 320);

    connect(add, &QPushButton::clicked, this, &HighlightDialog::addRule);
    connect(m_remove, &QPushButton::clicked, this, &HighlightDialog::removeRule);
    connect(
        m_up, &QPushButton::clicked, this, [this] { moveRule(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveRule(1); });
    connect(m_table, &QTableWidget::currentCellChanged, this, &HighlightDialog::followCurrent);
    connect(buttons, &QDialogButtonBox::accepted, this, &HighlightDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &HighlightDialog::reject);
    showRules(rules, 0);
}

QList<HighlightRule> HighlightDialog::rules() const {
    QList<HighlightRule> rules;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        HighlightRule rule;
        // The items can be used without a null check because showRules() fills every cell of every
        // row.
        rule.pattern = m_table->item(row, Pattern)->text();
        rule.regularExpression = m_table->item(row, Expression)->checkState() == Qt::Checked;
        const auto colourAt = [&](int column) {
            // The cast relies on showRules() putting a box from colourBox() into both colour
            // columns.
            return colourOfName(static_cast<QComboBox*>(m_table->cellWidget(row, column))
                                    ->currentData()
                                    .toString())
                .value_or(TextStyle::kDefaultColour);
        };
        rule.style.foreground = colourAt(Foreground);
        rule.style.background = colourAt(Background);
        rule.style.attributes =
            m_table->item(row, Bold)->checkState() == Qt::Checked ? TextStyle::Bold : 0;
        rule.onlyMatchingLines = m_table->item(row, OnlyMatching)->checkState() == Qt::Checked;
        rules << rule;
    }
    return rules;
}

// Closes the box only when no rule has a fault. The first faulty rule is named and its pattern
// cell made current; rows count from 0 but the message from 1, so a fault in row 1 is reported as
// rule 2, matching the row header.
void HighlightDialog::accept() {
    const QList<HighlightRule> current = rules();
    for (int row = 0; row < current.size(); ++row) {
        const QString fault = current[row].fault();
        if (!fault.isEmpty()) {
            m_fault->setText(tr("规则 %1: %2").arg(row + 1).arg(fault));
            m_table->setCurrentCell(row, Pattern);
            return;
        }
    }
    QDialog::accept();
}

void HighlightDialog::showRules(const QList<HighlightRule>& rules, int current) {
    // Going through zero rows discards the old items and colour boxes, so each rebuild starts from
    // empty cells.
    m_table->setRowCount(0);
    m_table->setRowCount(int(rules.size()));
    for (int row = 0; row < rules.size(); ++row) {
        const HighlightRule& rule = rules[row];
        m_table->setItem(row, Pattern, new QTableWidgetItem(rule.pattern));
        m_table->setItem(row, Expression, checkItem(rule.regularExpression));
        m_table->setCellWidget(row, Foreground, colourBox(rule.style.foreground));
        m_table->setCellWidget(row, Background, colourBox(rule.style.background));
        m_table->setItem(row, Bold, checkItem(rule.style.has(TextStyle::Bold)));
        m_table->setItem(row, OnlyMatching, checkItem(rule.onlyMatchingLines));
    }
    // The clamp matters after a removal: taking away the last of three rules passes 2 with two
    // rules left, which becomes 1. An empty list is skipped because the upper bound would be -1,
    // below the lower one.
    if (!rules.isEmpty())
        m_table->setCurrentCell(std::clamp(current, 0, int(rules.size()) - 1), Pattern);
    // Called directly because an empty list sets no current cell, and the buttons must still be
    // disabled.
    followCurrent();
}

void HighlightDialog::addRule() {
    QList<HighlightRule> current = rules();
    HighlightRule rule;
    rule.style.foreground =
        colourOfName(QLatin1StringView(kColours[0].rgb)).value_or(TextStyle::kDefaultColour);
    current << rule;
    showRules(current, int(current.size()) - 1);
    // The item is looked up after showRules(), which replaced all earlier ones. The new rule's
    // pattern is empty, so its editor is opened at once.
    m_table->editItem(m_table->item(m_table->rowCount() - 1, Pattern));
}

void HighlightDialog::removeRule() {
    QList<HighlightRule> current = rules();
    const int row = m_table->currentRow();
    // The current row is -1 when no cell is current.
    if (row < 0)
        return;
    current.removeAt(row);
    // The same row now holds the rule that followed, so repeated removals work down the list.
    showRules(current, row);
}

void HighlightDialog::moveRule(int by) {
    QList<HighlightRule> current = rules();
    const int row = m_table->currentRow();
    // Refuses a move past either end: with three rules, row 2 moved by 1 would be row 3.
    if (row < 0 || row + by < 0 || row + by >= current.size())
        return;
    current.swapItemsAt(row, row + by);
    // The moved rule stays current, so repeated clicks carry the same rule further.
    showRules(current, row + by);
}

void HighlightDialog::followCurrent() {
    const int row = m_table->currentRow();
    m_remove->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    // With a single rule, row 0 can move neither up nor down, since 0 + 1 is not below the row
    // count of 1.
    m_down->setEnabled(row >= 0 && row + 1 < m_table->rowCount());
}
