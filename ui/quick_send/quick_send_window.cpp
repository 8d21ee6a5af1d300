// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/quick_send/quick_send_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { SendColumn, KeyColumn, StepsColumn, StatusColumn, ColumnCount };

// How many commands have a key of their own: Ctrl+1 to Ctrl+9.
constexpr int kKeyedCommands = 9;

QPushButton* makeButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    return button;
}

} // namespace

QuickSendWindow::QuickSendWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("QuickSendWindow");
    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName("quickCommands");
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // The steps and what the run is doing share the room: a waiting step names its answer.
    m_table->horizontalHeader()->setSectionResizeMode(StepsColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(StatusColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(SendColumn, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(KeyColumn, QHeaderView::ResizeToContents);

    m_add = makeButton(this, "addCommand");
    m_edit = makeButton(this, "editCommand");
    m_duplicate = makeButton(this, "duplicateCommand");
    m_up = makeButton(this, "moveCommandUp");
    m_down = makeButton(this, "moveCommandDown");
    m_remove = makeButton(this, "removeCommand");
    m_import = makeButton(this, "importCommands");
    m_export = makeButton(this, "exportCommands");

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_add, m_edit, m_duplicate, m_up, m_down, m_remove})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(m_import);
    buttons->addWidget(m_export);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_table);

    connect(m_add, &QPushButton::clicked, this, &QuickSendWindow::addRequested);
    connect(
        m_edit, &QPushButton::clicked, this, [this] { emit editRequested(selectedRow()); });
    connect(
        m_duplicate, &QPushButton::clicked, this,
        [this] { emit duplicateRequested(selectedRow()); });
    connect(
        m_up, &QPushButton::clicked, this,
        [this] { emit moveRequested(selectedRow(), selectedRow() - 1); });
    connect(
        m_down, &QPushButton::clicked, this,
        [this] { emit moveRequested(selectedRow(), selectedRow() + 1); });
    connect(m_remove, &QPushButton::clicked, this, [this] { emit removeRequested(selectedRow()); });
    connect(m_import, &QPushButton::clicked, this, &QuickSendWindow::importRequested);
    connect(m_export, &QPushButton::clicked, this, &QuickSendWindow::exportRequested);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column != SendColumn)
            emit editRequested(row);
    });
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &QuickSendWindow::updateButtons);
    retranslate();
    resize(640, 360);
    restoreGeometry(m_choices.geometry);
}

QuickSendWindow::~QuickSendWindow() {
    if (isVisible())
        saveChoices();
}

void QuickSendWindow::saveChoices() {
    m_choices.geometry = saveGeometry();
    m_choices.save();
}

void QuickSendWindow::hideEvent(QHideEvent* event) {
    saveChoices();
    QWidget::hideEvent(event);
}

bool QuickSendWindow::event(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return QWidget::event(event);
}

void QuickSendWindow::retranslate() {
    setWindowTitle(tr("快捷发送"));
    m_table->setHorizontalHeaderLabels({tr("发送"), tr("按键"), tr("步骤"), tr("状态")});
    m_table->setAccessibleName(tr("命令列表"));
    m_add->setText(tr("添加"));
    m_edit->setText(tr("编辑"));
    m_duplicate->setText(tr("复制"));
    m_up->setText(tr("上移"));
    m_down->setText(tr("下移"));
    m_remove->setText(tr("删除"));
    m_import->setText(tr("导入..."));
    m_export->setText(tr("导出..."));
    showCommands(m_commands);
}

void QuickSendWindow::showCommands(const QList<QuickCommand>& commands) {
    const int selected = selectedRow();
    m_commands = commands;
    m_running = QList<bool>(commands.size(), false);
    m_table->setUpdatesEnabled(false);
    m_table->setRowCount(int(commands.size()));
    for (int row = 0; row < commands.size(); ++row) {
        showSendButton(row);
        const QString key = row < kKeyedCommands ? QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + row))
                                                       .toString(QKeySequence::NativeText)
                                                 : QString();
        m_table->setItem(row, KeyColumn, new QTableWidgetItem(key));
        const QString summary = describeCommand(commands[row]);
        auto* steps = new QTableWidgetItem(summary);
        steps->setToolTip(summary);
        m_table->setItem(row, StepsColumn, steps);
        m_table->setItem(row, StatusColumn, new QTableWidgetItem);
    }
    m_table->setUpdatesEnabled(true);
    selectRow(std::min(selected, int(commands.size()) - 1));
    updateButtons();
}

void QuickSendWindow::showSendButton(int row) {
    auto* button = static_cast<QPushButton*>(m_table->cellWidget(row, SendColumn));
    if (!button) {
        button = new QPushButton(m_table);
        button->setObjectName(QStringLiteral("quickSend%1").arg(row + 1));
        connect(button, &QPushButton::clicked, this, [this, button] {
            for (int r = 0; r < m_table->rowCount(); ++r)
                if (m_table->cellWidget(r, SendColumn) == button)
                    emit sendClicked(r);
        });
        m_table->setCellWidget(row, SendColumn, button);
    }
    const bool running = m_running.value(row);
    // The caption is the name, so each button's accessible name tells the commands apart.
    const QString stopCaption = tr("■ 停止 %1").arg(m_commands[row].name);
    button->setText(running ? stopCaption : QStringLiteral("▶ %1").arg(m_commands[row].name));
    // The column is as wide as the stop caption, so that it is read whole when a run starts.
    const QFontMetrics metrics(button->font());
    button->setMinimumWidth(button->sizeHint().width() - metrics.horizontalAdvance(button->text()) +
                            metrics.horizontalAdvance(stopCaption));
    button->setToolTip(running ? tr("停止") : tr("发送"));
    button->setEnabled(running || m_sendingAllowed);
}

void QuickSendWindow::showRun(int row, const QString& status, bool running) {
    if (row < 0 || row >= m_table->rowCount())
        return;
    m_running[row] = running;
    showSendButton(row);
    m_table->item(row, StatusColumn)->setText(status);
}

void QuickSendWindow::setSendingAllowed(bool allowed) {
    m_sendingAllowed = allowed;
    for (int row = 0; row < m_table->rowCount(); ++row)
        showSendButton(row);
}

void QuickSendWindow::selectRow(int row) {
    if (row >= 0 && row < m_table->rowCount())
        m_table->selectRow(row);
    else
        m_table->clearSelection();
    updateButtons();
}

int QuickSendWindow::selectedRow() const {
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

void QuickSendWindow::updateButtons() {
    const int row = selectedRow();
    for (QPushButton* button : {m_edit, m_duplicate, m_remove})
        button->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row + 1 < m_table->rowCount());
}
