#include "ui/status/status_strip.h"

#include "core/receive/counters.h"
#include "ui/colors.h"
#include "ui/controls/link_label.h"
#include "ui/controls/panel.h"
#include "ui/guard.h"
#include "ui/widget_factory.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {
const QUrl kUpdatePage("https://github.com/velmora-terminal/velmora/releases");

LinkLabel* makeLink(QWidget* parent, const char* name, const QString& caption, QColor background,
                    int left, const QString& toolTip) {
    auto* link = new LinkLabel(caption, background, parent);
    link->setObjectName(QLatin1String(name));
    link->move(left, 8);
    link->adjustSize();
    link->setToolTip(toolTip);
    return link;
}
} // namespace

StatusStrip::StatusStrip(QWidget& band, Platform& platform, QObject* parent)
    : QObject(parent), m_platform(platform) {
    m_strip = placeWidget(new Panel(Colors::SkyBlue, Panel::Bevel::Raised, &band), "PANEL7", 1, 76,
                          685, 27);
    m_onTop = placeWidget(new Panel(Colors::LightCyan, Panel::Bevel::Raised, m_strip), "FrontShow",
                          5, 7, 25, 17);
    m_onTop->setCaption("TOP");
    m_onTop->setCaptionColor(Colors::Fuchsia);
    m_onTop->setToolTip("选择是否总在最前");
    m_receiveCount = placeWidget(new Panel(Colors::SkyBlue, Panel::Bevel::Lowered, m_strip),
                                 "RXCount", 36, 6, 77, 17);
    m_transmitCount = placeWidget(new Panel(Colors::SkyBlue, Panel::Bevel::Lowered, m_strip),
                                  "TXCount", 114, 6, 79, 17);
    showCounters();
    auto* clearCounters = makeButton(m_strip, "ClearTXRX", "计数器清零", 198, 5, 72, 20);
    auto* openFile = makeButton(m_strip, "Open_Filse", "打开文件", 276, 5, 60, 20);
    m_sendFileButton = makeButton(m_strip, "Send_Files", "发送文件", 342, 5, 60, 20);
    auto* contact = makeLink(m_strip, "Label12", "联系我 ", Colors::Aqua, 407, "点击获取联系方式");
    auto* update =
        makeLink(m_strip, "Label11", "软件升级 ", Colors::Yellow, 454, "点击进入升级网址");
    m_makerLine = makeLabel(m_strip, "Label10", "Halvorn制作V1.2     ", 512, 8);
    m_note = makeLabel(m_strip, "StatusNote", QString(), 512, 8);
    m_note->hide();
    auto* closeButton = makeButton(m_strip, "Close_Uart", "关闭程序", 622, 5, 60, 20);

    connectGuarded(platform, m_onTop, &Panel::clickEvent, this, &StatusStrip::onTopClicked);
    connectGuarded(platform, clearCounters, &QPushButton::clicked, this,
                   &StatusStrip::onClearCountersClicked);
    connect(openFile, &QPushButton::clicked, this, &StatusStrip::openFileClicked);
    connect(m_sendFileButton, &QPushButton::clicked, this, &StatusStrip::fileSendClicked);
    connectGuarded(platform, contact, &LinkLabel::clickEvent, this, &StatusStrip::onContactClicked);
    connectGuarded(platform, update, &LinkLabel::clickEvent, this, &StatusStrip::onUpdateClicked);
    connect(closeButton, &QPushButton::clicked, this, &StatusStrip::closeRequested);
}

void StatusStrip::start() {
    showFileState(FileSender::State::Idle);
    m_makerLine->setText("Halvorn制作V1.2        ");
}

void StatusStrip::fit(int windowWidth) {
    m_strip->setGeometry(1, 76, windowWidth - 2, 27);
}

void StatusStrip::countReceiveEvent() {
    m_receiveEvents = nextRxCount(m_receiveEvents);
    m_receiveCount->setCaption(counterLabel("RX:", m_receiveEvents));
}

void StatusStrip::countSent(qint64 bytes) {
    // The count is 32 bits wide and has no bound of its own: past 2147483647 it wraps as
    // two's complement, and the label shows the wrapped value.
    m_transmitted =
        static_cast<int32_t>(static_cast<uint32_t>(m_transmitted) + static_cast<uint32_t>(bytes));
    m_transmitCount->setCaption(counterLabel("TX:", m_transmitted));
}

void StatusStrip::showFileState(FileSender::State state) {
    m_sendFileButton->setText(state == FileSender::State::Sending ? "终止发送" : "发送文件");
    m_sendFileButton->setEnabled(state != FileSender::State::Idle);
}

void StatusStrip::showNote(const QString& note) {
    m_note->setText(note);
    m_note->adjustSize();
    m_note->setVisible(!note.isEmpty());
    m_makerLine->setVisible(note.isEmpty());
}

// The caption names what the next click does: "OFF" while the windows stay on top.
void StatusStrip::onTopClicked() {
    m_stayOnTop = !m_stayOnTop;
    m_onTop->setCaption(m_stayOnTop ? "OFF" : "TOP");
    emit stayOnTopChanged(m_stayOnTop);
}

void StatusStrip::onClearCountersClicked() {
    m_receiveEvents = 0;
    m_transmitted = 0;
    showCounters();
}

void StatusStrip::onUpdateClicked() {
    m_platform.openUrl(kUpdatePage);
}

void StatusStrip::onContactClicked() {
    emit contactRequested(m_makerLine->text());
}

void StatusStrip::showCounters() {
    m_receiveCount->setCaption(counterLabel("RX:", m_receiveEvents));
    m_transmitCount->setCaption(counterLabel("TX:", m_transmitted));
}
