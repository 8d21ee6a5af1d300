#include "ui/port/port_panel.h"

#include "serial/port_map.h"
#include "serial/serial_port.h"
#include "ui/colors.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/shape.h"
#include "ui/guard.h"
#include "ui/widget_factory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// The caption of the port's failure messages.
QString systemError() {
    return QCoreApplication::translate("PortPanel", "系统错误");
}
} // namespace

PortPanel::PortPanel(QWidget& column, SerialPort& port, Platform& platform, QObject* parent)
    : QObject(parent), m_port(port), m_platform(platform) {
    const int labelLefts[] = {16, 8, 8, 8, 8};
    for (int i = 0; i < int(std::size(labelLefts)); ++i)
        m_labels << makeLabel(&column, qPrintable(QStringLiteral("Label%1").arg(i + 1)), {},
                              labelLefts[i], 16 + 24 * i);
    QStringList ports;
    for (int n = FirstComPort; n <= LastComPort; ++n)
        ports << QStringLiteral("COM%1").arg(n);
    m_portBox = makeSettingsBox(&column, "U_Port", ports, 8);
    m_portBox->setCurrentIndex(0);
    m_baudRateBox = makeSettingsBox(&column, "U_Bond", baudRateItems(), 32);
    m_baudRateBox->setCurrentIndex(baudRateItems().indexOf(m_baudRate));
    m_parityBox = makeSettingsBox(&column, "U_Check", parityItems(), 56);
    m_parityBox->setCurrentIndex(parityItems().indexOf(m_parity));
    m_dataBitsBox = makeSettingsBox(&column, "U_Data", dataBitsItems(), 80);
    m_dataBitsBox->setCurrentIndex(dataBitsItems().indexOf(m_dataBits));
    m_stopBitsBox = makeSettingsBox(&column, "U_Stop", stopBitsItems(), 104);
    m_stopBitsBox->setCurrentIndex(stopBitsItems().indexOf(m_stopBits));
    m_lamp =
        placeWidget(new Shape(Colors::Red, Colors::Maroon, &column), "U_Status", 14, 140, 25, 17);
    m_openButton = makeButton(&column, "U_OPEN", {}, 48, 136, 73, 25);
    retranslate();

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
    connect(&port, &SerialPort::failed, this, &PortPanel::onPortFailed);
}

void PortPanel::start() {
    applySettings();
}

void PortPanel::applySettings() {
    m_port.close();
    const LineSettingsResult parsed =
        parseLineSettings(formatSettingsText(m_baudRate, m_parity, m_dataBits, m_stopBits));
    try {
        if (!parsed.accepted())
            throw SerialError(parsed.error.toStdString());
        m_port.checkSettings(m_portNumber, *parsed.settings);
        m_settings = *parsed.settings;
    } catch (const SerialError&) {
        m_platform.messageBox(tr("设置不正确!请检查..."), systemError());
    }
    // A port number outside the list reaches the default exception display; the port stays
    // closed while the lamp shows what the user wants.
    if (m_portNumber < FirstComPort || m_portNumber > LastComPort)
        throw SerialError(tr("Invalid port number").toStdString());
    try {
        m_port.open(m_portNumber, m_settings);
    } catch (const SerialError&) {
        setWanted(false);
        m_platform.messageBox(tr("该串口不存在或串口被占用!请检查..."), systemError());
        showWanted(false);
        return;
    }
    // Close, pause and open once more; then leave the port open only if the user wants it.
    m_port.close();
    m_platform.sleepMs(10);
    m_port.open(m_portNumber, m_settings);
    if (!m_wanted)
        m_port.close();
}

// The port failed on its own (the device went away) and is closed: the lamp and the button
// say so, the areas stop using it, and the failure is shown once. "打开串口" opens it again.
void PortPanel::onPortFailed(const QString& message) {
    setWanted(false);
    showWanted(false);
    // Shown from the event loop: the port may find the failure inside one of its own calls.
    QMetaObject::invokeMethod(
        this, [this, message] { m_platform.showException(message); }, Qt::QueuedConnection);
}

void PortPanel::onOpenClicked() {
    if (m_wanted) {
        setWanted(false);
        showWanted(false);
        m_port.close();
    } else {
        setWanted(true);
        showWanted(true);
        if (!m_port.isOpen())
            applySettings();
    }
}

void PortPanel::onPortChanged() {
    m_portNumber = m_portBox->selectedIndex() + 1;
    applySettings();
}

void PortPanel::onBaudRateChanged() {
    m_baudRate = m_baudRateBox->itemTextOrEmpty(m_baudRateBox->selectedIndex());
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

void PortPanel::setWanted(bool wanted) {
    if (wanted == m_wanted)
        return;
    m_wanted = wanted;
    emit portWantedChanged(wanted);
}

void PortPanel::showWanted(bool wanted) {
    m_lamp->setFill(wanted ? Colors::Red : Colors::Black);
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

bool PortPanel::event(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::event(event);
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
    showOpenButtonCaption(m_wanted);
}
