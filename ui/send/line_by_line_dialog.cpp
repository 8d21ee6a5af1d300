// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/send/line_by_line_dialog.h"

#include "ui/controls/ok_cancel_buttons.h"
#include "ui/platform/platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The range has to be set before the value: a new QSpinBox ends at 99, so a delay of 500 set first
// would be cut to 99. The box belongs to the parent given.
QSpinBox* milliseconds(QWidget* parent, const char* name, int maximum, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1StringView(name));
    box->setRange(0, maximum);
    box->setValue(value);
    return box;
}

} // namespace

LineByLineDialog::LineByLineDialog(const LinePacing& pacing, Platform& platform, QWidget* parent)
    : QDialog(parent), m_platform(platform) {
    setObjectName("lineByLineDialog");
    setWindowTitle(tr("逐行发送"));
    m_on = new QCheckBox(tr("发送和发送文件时逐行发送"), this);
    m_on->setObjectName("lineByLineOn");
    m_on->setChecked(pacing.on);
    m_charDelay =
        milliseconds(this, "lineByLineCharDelay", LinePacing::kMaxDelayMs, pacing.charDelayMs);
    m_lineDelay =
        milliseconds(this, "lineByLineLineDelay", LinePacing::kMaxDelayMs, pacing.lineDelayMs);
    m_wait = new QComboBox(this);
    m_wait->setObjectName("lineByLineWait");
    // Each entry carries its wait as item data, which pacing() and showWait() cast back; the order
    // and the wording of the entries can change freely. A wait added to the enum needs an entry
    // here, or findData() below gives -1 and nothing is selected.
    m_wait->addItem(tr("不等待"), int(LinePacing::Wait::Delay));
    m_wait->addItem(tr("等待提示符"), int(LinePacing::Wait::Prompt));
    m_wait->addItem(tr("等待本行回显"), int(LinePacing::Wait::Echo));
    m_wait->setCurrentIndex(m_wait->findData(int(pacing.wait)));
    m_prompt = new QLineEdit(pacing.prompt, this);
    m_prompt->setObjectName("lineByLinePrompt");
    m_regex = new QCheckBox(tr("正则表达式"), this);
    m_regex->setObjectName("lineByLineRegex");
    m_regex->setChecked(pacing.promptIsRegex);
    m_timeout =
        milliseconds(this, "lineByLineTimeout", LinePacing::kMaxTimeoutMs, pacing.timeoutMs);
    // milliseconds() starts its range at 0, which suits a delay; a timeout is at least 1, the same
    // lower end that LineByLineChoices::load() keeps.
    m_timeout->setMinimum(1);
    for (QSpinBox* box : {m_charDelay, m_lineDelay, m_timeout})
        box->setSuffix(tr(" 毫秒"));

    auto* form = new QFormLayout;
    form->addRow(tr("每个字符后延时:"), m_charDelay);
    form->addRow(tr("每行后延时:"), m_lineDelay);
    form->addRow(tr("下一行之前:"), m_wait);
    form->addRow(tr("提示符:"), m_prompt);
    form->addRow(QString(), m_regex);
    form->addRow(tr("超时:"), m_timeout);
    QDialogButtonBox* buttons = okCancelButtons(this, QStringLiteral("lineByLineOk"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_on);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &LineByLineDialog::onOkClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after the stored wait was selected, so that selection does not reach showWait();
    // the call below sets the first state of the fields.
    connect(m_wait, &QComboBox::currentIndexChanged, this, &LineByLineDialog::showWait);
    showWait();
}

LinePacing LineByLineDialog::pacing() const {
    // The values are matched to the members of LinePacing by position. Two delays swapped here
    // would still compile, since both are plain numbers. Fields that are disabled are read too, so
    // a prompt typed earlier is kept while another wait is chosen.
    return {m_on->isChecked(),    m_charDelay->value(),
            m_lineDelay->value(), LinePacing::Wait(m_wait->currentData().toInt()),
            m_prompt->text(),     m_regex->isChecked(),
            m_timeout->value()};
}

void LineByLineDialog::showWait() {
    // The fields are only disabled, not emptied: switching from the prompt to the echo and back
    // finds the prompt text again, and the timeout stays usable for both.
    const auto wait = LinePacing::Wait(m_wait->currentData().toInt());
    m_prompt->setEnabled(wait == LinePacing::Wait::Prompt);
    m_regex->setEnabled(wait == LinePacing::Wait::Prompt);
    m_timeout->setEnabled(wait != LinePacing::Wait::Delay);
}

void LineByLineDialog::onOkClicked() {
    const LinePacing chosen = pacing();
    // A problem holds the box open only while sending line by line is on; switched off, even an
    // unusable pacing is accepted and handed on.
    if (const QString problem = chosen.problem(); chosen.on && !problem.isEmpty()) {
        m_platform.messageBox(problem, tr("逐行发送"));
        return;
    }
    emit pacingAccepted(chosen);
    accept();
}
