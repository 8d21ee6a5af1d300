// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/port/port_panel.h"

#include "core/remote_address.h"
#include "serial/port_map.h"
#include "session/session.h"
#include "ui/choices/save_choice.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/shape.h"
#include "ui/controls/widget_factory.h"
#include "ui/platform/guard.h"
#include "ui/platform/serial_failure_text.h"
#include "ui/port/port_menu.h"
#include "ui/port/share_control.h"
#include "ui/window/colors.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>

namespace {
// The caption of the port's failure messages.
QString systemError() {
    return QCoreApplication::translate("PortPanel", "系统错误");
}

// How long the reconnect note stays.
constexpr int kNoteMs = 5000;

// Below the failure message: the reason the system gave for a port that did not open, and
// what the user can do about it.
QString openFailureDetails(const SerialError& error) {
    const QString reason = serialFailureText(error);
    return error.advice().isEmpty() ? reason : reason + QStringLiteral("\n\n") + error.advice();
}
} // namespace

PortPanel::PortPanel(Session& session, Platform& platform, QWidget* parent)
    : QWidget(parent), m_session(session), m_platform(platform), m_choices(PortChoices::load()) {
    setObjectName("PortArea");
    const int labelLefts[] = {16, 8, 8, 8, 8};
    for (int i = 0; i < int(std::size(labelLefts)); ++i) {
        m_labels << makeLabel(this, qPrintable(QStringLiteral("Label%1").arg(i + 1)), {},
                              labelLefts[i], 16 + 24 * i);
    }
    QStringList ports;
    for (int n = kFirstComPort; n <= kLastComPort; ++n)
        ports << QStringLiteral("COM%1").arg(n);
    m_portBox = makeSettingsBox(this, "U_Port", ports, 8);
    m_portBox->setCurrentIndex(0);
    m_baudRateBox = makeSettingsBox(this, "U_Bond", baudRateItems(), 32);
    m_baudRateBox->setCurrentIndex(baudRateItems().indexOf(m_baudRate));
    m_parityBox = makeSettingsBox(this, "U_Check", parityItems(), 56);
    m_parityBox->setCurrentIndex(parityItems().indexOf(m_parity));
    m_dataBitsBox = makeSettingsBox(this, "U_Data", dataBitsItems(), 80);
    m_dataBitsBox->setCurrentIndex(dataBitsItems().indexOf(m_dataBits));
    m_stopBitsBox = makeSettingsBox(this, "U_Stop", stopBitsItems(), 104);
    m_stopBitsBox->setCurrentIndex(stopBitsItems().indexOf(m_stopBits));
    m_lamp =
        placeWidget(new Shape(Colors::kRed, Colors::kMaroon, this), "U_Status", 14, 140, 25, 17);
    m_openButton = makeButton(this, "U_OPEN", {}, 48, 136, 73, 25);
    retranslate();

    m_menu = new PortMenu(this);
    m_share = new ShareControl(session, platform, this);
    m_session.setLineControls(m_choices.controls);
    m_session.setReconnect(m_choices.reconnect);
    m_noteEnd.setSingleShot(true);
    m_noteEnd.setInterval(kNoteMs);
    connect(
        &m_noteEnd, &QTimer::timeout, this, [this] { emit noteChanged(QString()); });
    connect(m_menu, &PortMenu::controlsChosen, this, [this](const LineControls& controls) {
        runGuarded(m_platform, [&] { onControlsChosen(controls); });
    });
    connectGuarded(platform, m_menu, &PortMenu::breakChosen, this, &PortPanel::onBreakChosen);
    connect(m_menu, &PortMenu::reconnectChosen, this, &PortPanel::onReconnectChosen);
    connectGuarded(platform, m_menu, &PortMenu::remotePortChosen, this,
                   &PortPanel::onRemotePortChosen);
    connectGuarded(platform, m_menu, &PortMenu::shareChosen, m_share, &ShareControl::chooseShare);
    connect(m_menu, &PortMenu::shareSettingsChosen, m_share, &ShareControl::setSettingsAllowed);
    connect(m_menu, &PortMenu::profilesChosen, this, &PortPanel::profilesRequested);
    connect(m_share, &ShareControl::noteChanged, this, &PortPanel::noteChanged);
    connect(m_share, &ShareControl::bytesSent, this, &PortPanel::bytesSent);
    // A remote port chosen in an earlier run, unless the environment points the port elsewhere.
    for (auto remote = m_choices.remotePorts.cbegin(); remote != m_choices.remotePorts.cend();
         ++remote)
        if (qEnvironmentVariableIsEmpty(
                qPrintable(QStringLiteral("VELMORA_COM%1").arg(remote.key()))))
            setComPortDevice(remote.key(), remote.value());

    connect(m_portBox, &ComboBox::aboutToShowPopup, this, &PortPanel::showPortDevices);
    connectGuarded(platform, m_portBox, &ComboBox::changed, this, &PortPanel::onPortChanged);
    connectGuarded(platform, m_baudRateBox, &ComboBox::changed, this,
                   &PortPanel::onBaudRateChanged);
    connectGuarded(platform, m_parityBox, &ComboBox::changed, this, &PortPanel::onParityChanged);
    connectGuarded(platform, m_dataBitsBox, &ComboBox::changed, this,
                   &PortPanel::onDataBitsChanged);
    connectGuarded(platform, m_stopBitsBox, &ComboBox::changed, this,
                   &PortPanel::onStopBitsChanged);
    connectGuarded(platform, m_openButton, &QPushButton::clicked, this, &PortPanel::onOpenClicked);
    connect(&session, &Session::failed, this, &PortPanel::onPortFailed);
    connect(&session, &Session::settingNotTaken, this, &PortPanel::onSettingNotTaken);
    connect(&session, &Session::deviceWaitChanged, this, &PortPanel::onDeviceWaitChanged);
    connect(&session, &Session::reconnected, this, &PortPanel::onReconnected);
    connect(&session, &Session::lineSettingsChanged, this, &PortPanel::showLineSettings);
}

void PortPanel::setStartPort(int port, const LineSettings& settings) {
    m_session.setPortNumber(port);
    m_portBox->setCurrentIndex(port - kFirstComPort);
    showLineSettings(settings);
}

void PortPanel::showLineSettings(const LineSettings& settings) {
    const QStringList texts = settingsBoxTexts(settings);
    m_baudRate = texts[0];
    m_parity = texts[1];
    m_dataBits = texts[2];
    m_stopBits = texts[3];
    // A rate beyond the list shows as typed text.
    const qsizetype listed = baudRateItems().indexOf(m_baudRate);
    if (listed >= 0)
        m_baudRateBox->setCurrentIndex(int(listed));
    else
        m_baudRateBox->setEditText(m_baudRate);
    m_parityBox->setCurrentIndex(int(parityItems().indexOf(m_parity)));
    m_dataBitsBox->setCurrentIndex(int(dataBitsItems().indexOf(m_dataBits)));
    m_stopBitsBox->setCurrentIndex(int(stopBitsItems().indexOf(m_stopBits)));
}

void PortPanel::start() {
    applySettings();
}

void PortPanel::share(const RemoteAddress& address) {
    m_share->start(address);
}

void PortPanel::describeInto(Profile& profile, const QList<PortCandidate>& present) const {
    profile.port = describeProfilePort(devicePathForPort(m_session.portNumber()), present,
                                       QStringLiteral("/dev/serial/by-id"));
    profile.lineSettings = m_session.lineSettings();
    const LineControls controls = m_session.lineControls();
    profile.dataTerminalReady = controls.dataTerminalReady;
    profile.requestToSend = controls.requestToSend;
    profile.flowControl = controls.flowControl;
}

void PortPanel::applyProfile(const Profile& profile, const QString& device) {
    onControlsChosen({profile.dataTerminalReady, profile.requestToSend, profile.flowControl});
    if (!device.isEmpty()) {
        const int port = assignComPort(device);
        m_portBox->setCurrentIndex(port - kFirstComPort);
        m_session.setPortNumber(port);
    }
    showLineSettings(profile.lineSettings);
    applySettings();
}

void PortPanel::applySettings() {
    m_session.stopWaiting(); // the user's own choice of port or settings ends any wait
    m_session.close();
    const LineSettingsResult parsed =
        parseLineSettings(formatSettingsText(m_baudRate, m_parity, m_dataBits, m_stopBits));
    try {
        if (!parsed.accepted())
            throw SerialError(parsed.error.toStdString());
        m_session.checkSettings(*parsed.settings);
        m_session.setLineSettings(*parsed.settings);
    } catch (const SerialError&) {
        m_platform.messageBox(tr("设置不正确!请检查..."), systemError());
    }
    // A port number outside the list reaches the default exception display; the port stays
    // closed while the lamp shows what the user wants.
    const int port = m_session.portNumber();
    if (port < kFirstComPort || port > kLastComPort)
        throw SerialError(tr("Invalid port number").toStdString());
    try {
        m_session.open();
    } catch (const SerialError& error) {
        m_session.setWanted(false);
        m_platform.messageBox(tr("该串口不存在或串口被占用!请检查..."), systemError(),
                              openFailureDetails(error));
        showWanted(false);
        return;
    }
    // Close, pause and open once more; then leave the port open only if the user wants it.
    m_session.close();
    m_platform.sleepMs(10);
    m_session.open();
    if (!m_session.wanted())
        m_session.close();
}

// The port failed on its own (the device went away) and is closed: the lamp and the button
// say so, and the failure is shown once. "打开串口" opens it again.
void PortPanel::onPortFailed(const SerialError& error) {
    showWanted(false);
    m_goneText = openFailureDetails(error);
    // Shown from the event loop: the port may find the failure inside one of its own calls.
    // Not at all when the device is back by then.
    QMetaObject::invokeMethod(
        this,
        [this, text = m_goneText] {
            if (m_goneText == text)
                m_platform.showException(text);
        },
        Qt::QueuedConnection);
}

// A device on another host did not take a setting: said once, from the event loop; the port
// stays open.
void PortPanel::onSettingNotTaken(const SerialError& error) {
    QMetaObject::invokeMethod(
        this,
        [this, text = tr("远程端口没有接受这项设置。\n%1").arg(serialFailureText(error))] {
            m_platform.messageBox(text, systemError());
        },
        Qt::QueuedConnection);
}

void PortPanel::onOpenClicked() {
    m_session.stopWaiting();
    if (m_session.wanted()) {
        m_session.setWanted(false);
        showWanted(false);
        m_session.close();
    } else {
        m_session.setWanted(true);
        showWanted(true);
        if (!m_session.isOpen())
            applySettings();
    }
}

void PortPanel::onPortChanged() {
    m_session.setPortNumber(m_portBox->selectedIndex() + 1);
    applySettings();
}

// A rate typed that names no item is taken as it stands: any whole number the parse accepts
// (50 to 4,000,000) reaches the device; anything else is refused with the settings message.
void PortPanel::onBaudRateChanged() {
    const int selected = m_baudRateBox->selectedIndex();
    m_baudRate = selected >= 0 ? m_baudRateBox->itemText(selected) : m_baudRateBox->currentText();
    applySettings();
}

void PortPanel::onParityChanged() {
    m_parity = m_parityBox->itemTextOrEmpty(m_parityBox->selectedIndex());
    applySettings();
}

void PortPanel::onDataBitsChanged() {
    m_dataBits = m_dataBitsBox->itemTextOrEmpty(m_dataBitsBox->selectedIndex());
    applySettings();
}

void PortPanel::onStopBitsChanged() {
    m_stopBits = m_stopBitsBox->itemTextOrEmpty(m_stopBitsBox->selectedIndex());
    applySettings();
}

void PortPanel::showWanted(bool wanted) {
    m_lamp->setFill(wanted ? Colors::kRed : Colors::kBlack);
    showOpenButtonCaption(wanted);
}

void PortPanel::showOpenButtonCaption(bool wanted) {
    m_openButton->setText(wanted ? tr("关闭串口") : tr("打开串口"));
}

void PortPanel::showPortDevices() {
    const QStringList devices = comPortDevicePaths();
    for (int i = 0; i < m_portBox->count() && i < devices.size(); ++i) {
        const QString device = devices[i].isEmpty() ? tr("no device") : devices[i];
        m_portBox->setItemData(i, QStringLiteral("%1: %2").arg(m_portBox->itemText(i), device),
                               Qt::ToolTipRole);
    }
}

// A right-click on the panel, on a child that has no menu of its own, or on the column's own
// pixels (which the column hands on).
void PortPanel::contextMenuEvent(QContextMenuEvent* event) {
    showMenu(event->globalPos());
}

void PortPanel::showMenu(const QPoint& globalPos) {
    m_menu->showChoices(m_session.lineControls(), m_session.reconnects(), m_session.isOpen(),
                        inputLinesText());
    m_menu->showShare(m_share->sharedAt(), m_share->settingsAllowed());
    m_menu->popup(globalPos);
}

// Read when shown: nothing polls the lines while no one looks.
QString PortPanel::inputLinesText() {
    if (!m_session.isOpen())
        return tr("输入信号: 串口未打开");
    ModemLines lines;
    try {
        lines = m_session.modemLines();
    } catch (const SerialError&) {
        return tr("输入信号: 设备没有调制解调器信号");
    }
    const auto state = [this](bool on) { return on ? tr("有效") : tr("无效"); };
    return tr("输入信号: CTS %1, DSR %2, DCD %3, RI %4")
        .arg(state(lines.clearToSend), state(lines.dataSetReady), state(lines.carrierDetect),
             state(lines.ringIndicator));
}

void PortPanel::onControlsChosen(const LineControls& controls) {
    try {
        m_session.setLineControls(controls);
    } catch (const SerialError& refusal) {
        m_platform.messageBox(
            tr("设备不接受这项设置, 串口保持原样。\n%1").arg(serialFailureText(refusal)),
            systemError());
        return;
    }
    m_choices.controls = controls;
    saveChoice(m_choices, &PortChoices::controls);
}

void PortPanel::onBreakChosen() {
    try {
        m_session.sendBreak();
    } catch (const SerialError& refusal) {
        m_platform.messageBox(tr("无法发送中断信号。\n%1").arg(serialFailureText(refusal)),
                              systemError());
    }
}

void PortPanel::onReconnectChosen(bool on) {
    m_session.setReconnect(on);
    m_choices.reconnect = on;
    saveChoice(m_choices, &PortChoices::reconnect);
}

void PortPanel::onRemotePortChosen() {
    const QString caption = tr("远程端口");
    const QString proposed = m_choices.remotePorts.isEmpty() ? QStringLiteral("rfc2217://")
                                                             : m_choices.remotePorts.last();
    const std::optional<QString> text = m_platform.askText(
        tr("地址 (tcp://、telnet:// 或 rfc2217:// 主机:端口):"), caption, proposed);
    if (!text)
        return;
    const RemoteAddressResult parsed = parseRemoteAddress(text->trimmed());
    if (!parsed.accepted()) {
        m_platform.messageBox(tr("地址不正确。"), systemError(), parsed.error);
        return;
    }
    const int free = firstFreeComPort(comPortDevicePaths());
    const std::optional<int> port = m_platform.askNumber(
        tr("用哪个 COM 编号代表它 (1 至 16):"), caption, free != 0 ? free : m_session.portNumber(),
        kFirstComPort, kLastComPort);
    if (!port)
        return;
    const QString address = parsed.address->text();
    setComPortDevice(*port, address);
    m_choices.remotePorts.insert(*port, address);
    saveChoice(m_choices, &PortChoices::remotePorts);
    m_portBox->setCurrentIndex(*port - kFirstComPort);
    m_session.setPortNumber(*port);
    m_session.setWanted(true);
    showWanted(true);
    applySettings();
}

void PortPanel::onDeviceWaitChanged(bool waiting) {
    if (waiting) {
        m_noteEnd.stop();
        emit noteChanged(tr("等待 COM%1 ...").arg(m_session.portNumber()));
    } else {
        emit noteChanged(QString());
    }
}

// The port is back: the message that it went away no longer holds, and the note says so.
void PortPanel::onReconnected() {
    m_platform.dismissException(m_goneText);
    m_goneText.clear();
    showWanted(true);
    emit noteChanged(tr("COM%1 已重新连接").arg(m_session.portNumber()));
    m_noteEnd.start();
}

bool PortPanel::event(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QString tip = tr("右键单击: DTR、RTS、流控、中断信号、自动重连、远程端口、共享端口、配置");
        if (childAt(help->pos()) == m_lamp)
            tip = inputLinesText() + u'\n' + tip;
        QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

// The labels' captions, the boxes named for screen readers by the label beside each, the lamp's
// name and the open button's caption, in the program's language.
void PortPanel::retranslate() {
    const QString captions[] = {tr("串口:"), tr("波特率:"), tr("校验位:"), tr("数据位:"),
                                tr("停止位:")};
    for (int i = 0; i < m_labels.size(); ++i) {
        m_labels[i]->setText(captions[i]);
        m_labels[i]->adjustSize();
    }
    m_portBox->setAccessibleName(tr("串口"));
    m_baudRateBox->setAccessibleName(tr("波特率"));
    m_parityBox->setAccessibleName(tr("校验位"));
    m_dataBitsBox->setAccessibleName(tr("数据位"));
    m_stopBitsBox->setAccessibleName(tr("停止位"));
    m_lamp->setAccessibleName(tr("串口状态"));
    showOpenButtonCaption(m_session.wanted());
}
