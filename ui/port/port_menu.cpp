// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/port/port_menu.h"

#include <QActionGroup>
#include <QEvent>

// Builds the port menu and links it to its owner in both directions. Clicks go out as signals,
// those on the line controls carrying a full LineControls copied from m_controls with one field
// changed. State comes back through showChoices() and showShare(), which set the check marks and
// texts; m_controls changes only in showChoices(), so the owner must call it after accepting a
// choice, or the next click starts from old values.
PortMenu::PortMenu(QWidget* parent) : QMenu(parent) {
    setObjectName("PortMenu");
    m_dataTerminalReady = addAction(QString());
    m_requestToSend = addAction(QString());
    for (QAction* line : {m_dataTerminalReady, m_requestToSend})
        line->setCheckable(true);

    m_flow = addMenu(QString());
    auto* flowGroup = new QActionGroup(this);
    // The position in this list is the FlowControl value: the click handler casts it to the enum,
    // showChoices() indexes by it and retranslate() keeps its captions in the same order. All must
    // change together.
    for (int i = 0; i < 3; ++i) {
        QAction* choice = m_flow->addAction(QString());
        choice->setCheckable(true);
        // The group is exclusive by default, so checking one choice unchecks the others.
        flowGroup->addAction(choice);
        m_flowControls.append(choice);
    }
    m_break = addAction(QString());
    addSeparator();
    m_inputLines = addAction(QString());
    // Disabled because it only displays text and has no handler.
    m_inputLines->setEnabled(false);
    addSeparator();
    m_reconnect = addAction(QString());
    m_reconnect->setCheckable(true);
    m_remotePort = addAction(QString());
    addSeparator();
    m_share = addAction(QString());
    m_shareSettings = addAction(QString());
    m_shareSettings->setCheckable(true);
    addSeparator();
    m_profiles = addAction(QString());
    m_profiles->setObjectName("profiles");
    // Must follow the creation of all actions, since it sets the text of each through its pointer.
    retranslate();

    // triggered comes from the user's click but not from setChecked(), so showing state never
    // emits a choice back to the owner.
    connect(m_dataTerminalReady, &QAction::triggered, this, [this](bool on) {
        LineControls chosen = m_controls;
        chosen.dataTerminalReady = on;
        emit controlsChosen(chosen);
    });
    connect(m_requestToSend, &QAction::triggered, this, [this](bool on) {
        LineControls chosen = m_controls;
        chosen.requestToSend = on;
        emit controlsChosen(chosen);
    });
    for (int i = 0; i < m_flowControls.size(); ++i) {
        connect(
            m_flowControls[i], &QAction::triggered, this,
            [this, i] {
                LineControls chosen = m_controls;
                chosen.flowControl = static_cast<FlowControl>(i);
                emit controlsChosen(chosen);
            });
    }
    connect(m_break, &QAction::triggered, this, &PortMenu::breakChosen);
    connect(m_reconnect, &QAction::triggered, this, &PortMenu::reconnectChosen);
    connect(m_remotePort, &QAction::triggered, this, &PortMenu::remotePortChosen);
    connect(m_share, &QAction::triggered, this, &PortMenu::shareChosen);
    connect(m_shareSettings, &QAction::triggered, this, &PortMenu::shareSettingsChosen);
    connect(m_profiles, &QAction::triggered, this, &PortMenu::profilesChosen);
}

void PortMenu::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMenu::changeEvent(event);
}

void PortMenu::retranslate() {
    m_dataTerminalReady->setText(tr("DTR (数据终端就绪)"));
    m_requestToSend->setText(tr("RTS (请求发送)"));
    m_flow->setTitle(tr("流控"));
    const QString flowCaptions[] = {tr("无"), tr("硬件 (RTS/CTS)"), tr("软件 (XON/XOFF)")};
    for (int i = 0; i < m_flowControls.size(); ++i)
        m_flowControls[i]->setText(flowCaptions[i]);
    m_break->setText(tr("发送中断信号 (Break)"));
    m_reconnect->setText(tr("设备断开后自动重连"));
    m_remotePort->setText(tr("远程端口…"));
    // An empty address means the port is not shared; the same action then offers to start sharing
    // instead of stopping it.
    m_share->setText(m_sharedAt.isEmpty() ? tr("共享端口…") : tr("停止共享 %1").arg(m_sharedAt));
    m_shareSettings->setText(tr("允许共享的客户端更改串口设置"));
    m_profiles->setText(tr("配置…"));
}

void PortMenu::showShare(const QString& sharedAt, bool settingsAllowed) {
    m_sharedAt = sharedAt;
    m_shareSettings->setChecked(settingsAllowed);
    retranslate();
}

void PortMenu::showChoices(const LineControls& controls, bool reconnect, bool portOpen,
                           const QString& inputLines) {
    m_controls = controls;
    m_dataTerminalReady->setChecked(controls.dataTerminalReady);
    // Under RTS/CTS the flow control drives RTS.
    const bool rtsCts = controls.flowControl == FlowControl::RtsCts;
    // With requestToSend false and RtsCts chosen, RTS shows checked and greyed, while m_controls
    // still holds false. Going back to no flow control therefore shows it unchecked again.
    m_requestToSend->setChecked(controls.requestToSend || rtsCts);
    m_requestToSend->setEnabled(!rtsCts);
    m_flowControls[int(controls.flowControl)]->setChecked(true);
    m_break->setEnabled(portOpen);
    m_inputLines->setText(inputLines);
    m_reconnect->setChecked(reconnect);
}
