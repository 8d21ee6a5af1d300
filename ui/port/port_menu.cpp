#include "ui/port/port_menu.h"

#include <QActionGroup>

PortMenu::PortMenu(QWidget* parent) : QMenu(parent) {
    setObjectName("PortMenu");
    m_dataTerminalReady = addAction(tr("DTR (数据终端就绪)"));
    m_requestToSend = addAction(tr("RTS (请求发送)"));
    for (QAction* line : {m_dataTerminalReady, m_requestToSend})
        line->setCheckable(true);

    QMenu* flow = addMenu(tr("流控"));
    auto* flowGroup = new QActionGroup(this);
    for (const QString& caption : {tr("无"), tr("硬件 (RTS/CTS)"), tr("软件 (XON/XOFF)")}) {
        QAction* choice = flow->addAction(caption);
        choice->setCheckable(true);
        flowGroup->addAction(choice);
        m_flowControls.append(choice);
    }
    m_break = addAction(tr("发送中断信号 (Break)"));
    addSeparator();
    m_inputLines = addAction(QString());
    m_inputLines->setEnabled(false);
    addSeparator();
    m_reconnect = addAction(tr("设备断开后自动重连"));
    m_reconnect->setCheckable(true);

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
        connect(m_flowControls[i], &QAction::triggered, this, [this, i] {
            LineControls chosen = m_controls;
            chosen.flowControl = static_cast<FlowControl>(i);
            emit controlsChosen(chosen);
        });
    }
    connect(m_break, &QAction::triggered, this, &PortMenu::breakChosen);
    connect(m_reconnect, &QAction::triggered, this, &PortMenu::reconnectChosen);
}

void PortMenu::showChoices(const LineControls& controls, bool reconnect, bool portOpen,
                           const QString& inputLines) {
    m_controls = controls;
    m_dataTerminalReady->setChecked(controls.dataTerminalReady);
    // Under RTS/CTS the flow control drives RTS.
    const bool rtsCts = controls.flowControl == FlowControl::RtsCts;
    m_requestToSend->setChecked(controls.requestToSend || rtsCts);
    m_requestToSend->setEnabled(!rtsCts);
    m_flowControls[int(controls.flowControl)]->setChecked(true);
    m_break->setEnabled(portOpen);
    m_inputLines->setText(inputLines);
    m_reconnect->setChecked(reconnect);
}
