// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/profile/profile_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a window that keeps no profiles itself, only a list of names and a column of buttons
// beside it. Clicks leave as signals, those about one profile carrying the selected row, and the
// list changes only when showNames is called. Captions are set apart from construction, in
// retranslate, so that a language change can write them again.
ProfileDialog::ProfileDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("ProfileDialog");
    m_intro = new QLabel(this);
    m_intro->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setObjectName("profileList");
    const auto button = [this](const char* name) {
        auto* made = new QPushButton(this);
        made->setObjectName(name);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in
        // the list would then click one of them.
        made->setAutoDefault(false);
        return made;
    };
    m_save = button("saveProfile");
    m_load = button("loadProfile");
    m_rename = button("renameProfile");
    m_remove = button("deleteProfile");
    m_export = button("exportProfile");
    m_import = button("importProfile");
    m_close = button("closeProfiles");

    auto* buttons = new QVBoxLayout;
    for (QPushButton* each : {m_save, m_load, m_rename, m_remove, m_export, m_import})
        buttons->addWidget(each);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_intro);
    layout->addLayout(row, 1);
    resize(460, 320);
    // Both calls write to the widgets made above, so they come after the last of them. The
    // selection signal is not connected yet, which is why the buttons' first state is set by hand.
    retranslate();
    updateButtons();

    connect(m_list, &QListWidget::itemSelectionChanged, this, &ProfileDialog::updateButtons);
    // The press that begins a double click has already selected the item, so the selected row is
    // the one clicked.
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this] { emit loadRequested(selectedRow()); });
    connect(m_save, &QPushButton::clicked, this, &ProfileDialog::saveRequested);
    connect(
        m_load, &QPushButton::clicked, this, [this] { emit loadRequested(selectedRow()); });
    connect(
        m_rename, &QPushButton::clicked, this, [this] { emit renameRequested(selectedRow()); });
    connect(
        m_remove, &QPushButton::clicked, this, [this] { emit removeRequested(selectedRow()); });
    connect(m_export, &QPushButton::clicked, this, [this] { emit exportRequested(selectedRow()); });
    connect(m_import, &QPushButton::clicked, this, &ProfileDialog::importRequested);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
}

void ProfileDialog::showNames(const QStringList& names, int selectRow) {
    m_list->clear();
    m_list->addItems(names);
    m_list->setCurrentRow(selectRow);
    // Clearing the list resets its selection without a signal. With selectRow -1 nothing else
    // would tell the buttons that the selection is gone, and they would stay enabled.
    updateButtons();
}

// Asks for the selected item, not the current one: a Ctrl+click can deselect an item that stays
// current. The result is -1 when nothing is selected.
int ProfileDialog::selectedRow() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.front());
}

void ProfileDialog::updateButtons() {
    const bool chosen = selectedRow() >= 0;
    for (QPushButton* each : {m_load, m_rename, m_remove, m_export})
        each->setEnabled(chosen);
}

bool ProfileDialog::event(QEvent* event) {
    // Qt sends this event when a translator is installed or removed; the base class still gets it
    // afterwards.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return QDialog::event(event);
}

void ProfileDialog::retranslate() {
    setWindowTitle(tr("配置"));
    m_intro->setText(tr("每个配置保存一块板子的设置: 串口、线路设置和控制线、行尾、文本编码、"
                        "接收区的显示选择和高亮规则、快捷发送命令, 以及打开后运行的脚本。"));
    m_list->setAccessibleName(tr("配置"));
    m_save->setText(tr("保存当前设置…"));
    m_load->setText(tr("加载"));
    m_rename->setText(tr("重命名…"));
    m_remove->setText(tr("删除"));
    m_export->setText(tr("导出…"));
    m_import->setText(tr("导入…"));
    m_close->setText(tr("关闭"));
}
