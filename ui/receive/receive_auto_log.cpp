// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/receive_auto_log.h"

#include "ui/platform/guard.h"
#include "ui/receive/auto_log_dialog.h"
#include "ui/receive/receive_view.h"

#include <QAction>
#include <QMenu>

// Ties an AutoLog on the session to the area's menu, the choices box and the stored choices.
// Choices reach the log when it is built, through logInto() or through apply() once the box is
// accepted; the log's own signals come back to showState() and onFailed(). The settings go to the
// log before it is switched on, so that it starts with the right ones.
ReceiveAutoLog::ReceiveAutoLog(ReceiveView& view, Session& session, Platform& platform,
                               QObject* parent)
    : QObject(parent), m_view(view), m_platform(platform), m_log(session),
      m_choices(AutoLogChoices::load()) {
    m_action = new QAction(this);
    m_action->setObjectName("autoLog");
    m_action->setCheckable(true);
    connectGuarded(m_platform, m_action, &QAction::triggered, this, &ReceiveAutoLog::edit);
    connect(&m_view, &ReceiveView::menuAboutToShow, this,
            [this](QMenu* menu) { menu->addAction(m_action); });
    connect(&m_log, &AutoLog::changed, this, &ReceiveAutoLog::showState);
    connect(&m_log, &AutoLog::failed, this,
            [this](const QString& message) { runGuarded(m_platform, [&] { onFailed(message); }); });
    m_log.setSettings(m_choices.settings);
    m_log.setOn(m_choices.on);
    retranslate();
}

void ReceiveAutoLog::retranslate() {
    m_action->setText(tr("自动记录…"));
    showState();
}

void ReceiveAutoLog::logInto(const QString& folder) {
    // Nothing is saved, so the stored choices stay; the box opened later does start from this
    // folder.
    m_choices.settings.folder = folder;
    m_choices.on = true;
    m_log.setSettings(m_choices.settings);
    m_log.setOn(true);
}

void ReceiveAutoLog::edit() {
    // The click has already flipped the checkable entry's mark; this puts it back to the log's
    // real state, as opening the box changes nothing yet.
    showState();
    auto* dialog = new AutoLogDialog(m_choices, m_platform, &m_view);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &AutoLogDialog::choicesAccepted, this, [this](const AutoLogChoices& chosen) {
        runGuarded(m_platform, [&] { apply(chosen); });
    });
    dialog->open();
}

void ReceiveAutoLog::apply(const AutoLogChoices& choices) {
    // Compared before m_choices is overwritten on the next line, or no change would be seen.
    const bool settingsChanged = choices.settings != m_choices.settings;
    m_choices = choices;
    m_choices.save();
    m_log.setSettings(choices.settings);
    // New settings take effect with a new file at once while the port is open.
    if (settingsChanged && m_log.isOn())
        m_log.setOn(false);
    m_log.setOn(choices.on);
}

void ReceiveAutoLog::onFailed(const QString& message) {
    // Changed in memory only: the box now opens with the log off, while the stored choice is read
    // again at the next start.
    m_choices.on = false;
    m_platform.messageBox(tr("%1\n已停止自动记录,接收照常进行。").arg(message), tr("自动记录"));
}

void ReceiveAutoLog::showState() {
    // setChecked does not emit triggered, so following the log's state never opens the box.
    m_action->setChecked(m_log.isOn());
    m_action->setToolTip(m_log.isWriting()
                             ? tr("正在自动记录到 %1").arg(m_log.path())
                             : (m_log.isOn() ? tr("打开串口时开始记录") : tr("自动记录已关闭")));
}
