// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/auto_log_dialog.h"

#include "core/receive/log_file_name.h"
#include "ui/controls/ok_cancel_buttons.h"
#include "ui/platform/platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Fills the box's widgets from a set of choices, reads them back into a new set, and checks that
// set before reporting it. The widgets hold the settings while the box is open: the constructor
// fills them, choices() converts them back, and onOkClicked() calls it once, so the set that is
// checked is the set that is emitted. The combo boxes carry enum values as item data, so their
// entries can be reordered or translated without touching the conversion. The constant converts
// between bytes and decimal megabytes in both directions.
constexpr qint64 kMegabyte = 1000 * 1000;

} // namespace

AutoLogDialog::AutoLogDialog(const AutoLogChoices& choices, Platform& platform, QWidget* parent)
    : QDialog(parent), m_platform(platform) {
    setObjectName("autoLogDialog");
    setWindowTitle(tr("自动记录"));
    const AutoLogWriter::Settings& s = choices.settings;

    m_on = new QCheckBox(tr("每次打开串口时自动记录"), this);
    m_on->setObjectName("autoLogOn");
    m_on->setChecked(choices.on);
    m_folder = new QLineEdit(s.folder, this);
    m_folder->setObjectName("autoLogFolder");
    m_template = new QLineEdit(s.pattern, this);
    m_template->setObjectName("autoLogTemplate");
    auto* fields = new QLabel(tr("%p 端口名, %Y 年, %m 月, %d 日, %H 时, %M 分, %S 秒"), this);
    fields->setObjectName("autoLogFields");
    m_form = new QComboBox(this);
    m_form->setObjectName("autoLogForm");
    m_form->addItem(tr("收到的原始字节"), int(AutoLogWriter::Form::Bytes));
    m_form->addItem(tr("文本, 每行带时间戳"), int(AutoLogWriter::Form::StampedText));
    // The entry is found by its enum value, not its position; a value with no entry would give -1
    // and leave nothing selected.
    m_form->setCurrentIndex(m_form->findData(int(s.form)));
    m_rotation = new QComboBox(this);
    m_rotation->setObjectName("autoLogRotation");
    m_rotation->addItem(tr("不分文件"), int(LogRotation::Kind::None));
    m_rotation->addItem(tr("按大小"), int(LogRotation::Kind::Size));
    m_rotation->addItem(tr("每天午夜"), int(LogRotation::Kind::Midnight));
    m_rotation->setCurrentIndex(m_rotation->findData(int(s.rotation.kind)));
    m_maxMegabytes = new QSpinBox(this);
    m_maxMegabytes->setObjectName("autoLogMaxMB");
    m_maxMegabytes->setRange(1, AutoLogChoices::kMaxMegabytes);
    m_maxMegabytes->setSuffix(QStringLiteral(" MB"));
    // Integer division drops any part of a megabyte, and the spin box pulls the result into its
    // range: 2,500,000 bytes show as 2, while 400,000 give 0 and show as 1.
    m_maxMegabytes->setValue(int(s.rotation.maxBytes / kMegabyte));
    m_keep = new QSpinBox(this);
    m_keep->setObjectName("autoLogKeep");
    m_keep->setRange(0, AutoLogChoices::kMaxKeep);
    // The special text replaces the lowest value, so a count of 0 reads as keeping all files.
    m_keep->setSpecialValueText(tr("全部保留"));
    m_keep->setValue(s.keep);

    auto* form = new QFormLayout;
    form->addRow(tr("文件夹:"), m_folder);
    form->addRow(tr("文件名:"), m_template);
    form->addRow(QString(), fields);
    form->addRow(tr("内容:"), m_form);
    form->addRow(tr("分文件:"), m_rotation);
    form->addRow(tr("每个文件最大:"), m_maxMegabytes);
    form->addRow(tr("保留最新的文件数:"), m_keep);
    QDialogButtonBox* buttons = okCancelButtons(this, QStringLiteral("autoLogOk"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_on);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &AutoLogDialog::onOkClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_rotation, &QComboBox::currentIndexChanged, this, &AutoLogDialog::showRotation);
    // The rotation was selected before the signal was connected, so the size box needs this first
    // call.
    showRotation();
}

AutoLogChoices AutoLogDialog::choices() const {
    AutoLogChoices choices;
    choices.on = m_on->isChecked();
    AutoLogWriter::Settings& s = choices.settings;
    s.folder = m_folder->text().trimmed();
    s.pattern = m_template->text();
    s.form = AutoLogWriter::Form(m_form->currentData().toInt());
    s.rotation.kind = LogRotation::Kind(m_rotation->currentData().toInt());
    // kMegabyte is 64-bit, so the product is too: the upper limit of 1,000,000 MB gives 10^12
    // bytes, more than a 32-bit int holds.
    s.rotation.maxBytes = m_maxMegabytes->value() * kMegabyte;
    s.keep = m_keep->value();
    return choices;
}

void AutoLogDialog::showRotation() {
    // A disabled size box keeps its value, and choices() still reads it.
    m_maxMegabytes->setEnabled(m_rotation->currentData().toInt() == int(LogRotation::Kind::Size));
}

void AutoLogDialog::onOkClicked() {
    const AutoLogChoices chosen = choices();
    QString problem = logTemplateProblem(chosen.settings.pattern);
    const QFileInfo folder(chosen.settings.folder);
    // A folder problem replaces a template problem, so one message is shown at a time. A folder
    // that does not exist yet is accepted; a path that exists as something else is not.
    if (chosen.settings.folder.isEmpty())
        problem = tr("请填写记录文件所在的文件夹");
    else if (folder.exists() && !folder.isDir())
        problem = tr("%1 不是文件夹").arg(chosen.settings.folder);
    if (!problem.isEmpty()) {
        m_platform.messageBox(problem, tr("自动记录"));
        return;
    }
    emit choicesAccepted(chosen);
    accept();
}
