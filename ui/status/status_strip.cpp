// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/status/status_strip.h"

#include "core/receive/counters.h"
#include "ui/controls/link_label.h"
#include "ui/controls/panel.h"
#include "ui/controls/widget_factory.h"
#include "ui/language/language.h"
#include "ui/platform/guard.h"
#include "ui/window/colors.h"

#include "home_address.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolTip>
#include <QUrl>
#include <array>

namespace {
const QUrl kUpdatePage(QLatin1String(kHomeUrl) + QLatin1String("/releases"));

// The message's place: from the update link to the close button, the strip's height. A line
// too wide at the window's size is set a size smaller; two lines (a line still too wide wraps)
// fit at the smallest.
constexpr QRect kMessagePlace(510, 0, 108, 27);
constexpr std::array kOneLinePixels{12, 11};
constexpr int kTwoLinePixels = 10;

// The font, at the size the text fits the message's place at.
QFont fittingFont(QFont font, const QString& text) {
    if (!text.contains(u'\n')) {
        for (const int pixels : kOneLinePixels) {
            font.setPixelSize(pixels);
            if (QFontMetrics(font).horizontalAdvance(text) <= kMessagePlace.width())
                return font;
        }
    }
    font.setPixelSize(kTwoLinePixels);
    return font;
}

// Sets the tooltip; one shown for the widget now reads the new text at once, as Qt keeps the
// text a tooltip was opened with.
void setLiveToolTip(QWidget& widget, const QString& text) {
    widget.setToolTip(text);
    if (QToolTip::isVisible() && widget.underMouse() && QToolTip::text() != text)
        QToolTip::showText(QCursor::pos(), text, &widget);
}

LinkLabel* makeLink(QWidget* parent, const char* name, QColor background, int left) {
    auto* link = new LinkLabel(QString(), background, parent);
    link->setObjectName(QLatin1String(name));
    link->move(left, 8);
    return link;
}
} // namespace

StatusStrip::StatusStrip(Platform& platform, QWidget* parent)
    : Panel(Colors::kSkyBlue, Panel::Bevel::Raised, parent), m_platform(platform) {
    setObjectName("PANEL7");
    m_onTop = placeWidget(new Panel(Colors::kLightCyan, Panel::Bevel::Raised, this), "FrontShow", 5,
                          7, 25, 17);
    m_onTop->setCaption("TOP");
    m_onTop->setCaptionColor(Colors::kFuchsia);
    m_receiveCount = placeWidget(new Panel(Colors::kSkyBlue, Panel::Bevel::Lowered, this),
                                 "RXCount", 36, 6, 77, 17);
    m_transmitCount = placeWidget(new Panel(Colors::kSkyBlue, Panel::Bevel::Lowered, this),
                                  "TXCount", 114, 6, 79, 17);
    showCounters();
    m_clearCounters = makeButton(this, "ClearTXRX", {}, 198, 5, 72, 20);
    m_openFile = makeButton(this, "Open_Filse", {}, 276, 5, 60, 20);
    m_sendFileButton = makeButton(this, "Send_Files", {}, 342, 5, 60, 20);
    m_contact = makeLink(this, "Label12", Colors::kAqua, 407);
    m_update = makeLink(this, "Label11", Colors::kYellow, 454);
    m_makerLine = makeLabel(this, "Label10", {}, 512, 8);
    m_note = placeWidget(new QLabel(this), "StatusNote", kMessagePlace.x(), kMessagePlace.y(),
                         kMessagePlace.width(), kMessagePlace.height());
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_note->hide();
    m_close = makeButton(this, "Close_Uart", {}, 622, 5, 60, 20);
    retranslate();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &StatusStrip::showMenu);

    connectGuarded(platform, m_onTop, &Panel::clickEvent, this, &StatusStrip::onTopClicked);
    connectGuarded(platform, m_clearCounters, &QPushButton::clicked, this,
                   &StatusStrip::onClearCountersClicked);
    connect(m_openFile, &QPushButton::clicked, this, &StatusStrip::openFileClicked);
    connect(m_sendFileButton, &QPushButton::clicked, this, &StatusStrip::fileSendClicked);
    connectGuarded(platform, m_contact, &LinkLabel::clickEvent, this,
                   &StatusStrip::onContactClicked);
    connectGuarded(platform, m_update, &LinkLabel::clickEvent, this, &StatusStrip::onUpdateClicked);
    connect(m_close, &QPushButton::clicked, this, &StatusStrip::closeRequested);
}

void StatusStrip::start() {
    showFileState(FileSender::State::Idle);
    m_started = true;
    showMakerLine();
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
    m_fileState = state;
    showFileButtonCaption();
    m_sendFileButton->setEnabled(state != FileSender::State::Idle);
    if (state != FileSender::State::Sending && m_progress) {
        m_progress.reset();
        showMessage();
    }
}

void StatusStrip::showFileProgress(const FileProgress& progress) {
    m_progress = progress;
    showMessage();
}

void StatusStrip::showNote(const QString& note, const QString& words) {
    m_portNote = note;
    m_noteWords = words;
    showMessage();
}

void StatusStrip::showBufferFull(qsizetype bufferBytes) {
    m_fullBuffer = bufferBytes;
    showMessage();
}

void StatusStrip::showSendMark(const QString& mark, const QString& words) {
    m_sendMark = mark;
    m_sendWords = words;
    showMessage();
}

void StatusStrip::showMessage() {
    QString progress;
    QString progressWords;
    if (m_progress) {
        const QString taken = QString::number(m_progress->taken);
        const QString total = QString::number(m_progress->total);
        const QString left = timeLeftText(m_progress->msLeft);
        progress = tr("%1/%2 字节\n剩余 %3").arg(taken, total, left);
        progressWords = tr("文件发送中: 已发送 %1 / %2 字节, 剩余约 %3").arg(taken, total, left);
    }
    setLiveToolTip(*m_sendFileButton, progressWords);
    QString text = m_sendMark;
    QString words = m_sendWords;
    if (!m_portNote.isEmpty()) {
        text = m_portNote;
        words = m_noteWords;
    } else if (m_fullBuffer > 0) {
        text = tr("缓冲区满,暂停接收");
        words = tr("接收缓冲区已满(%1 MB),暂停接收,直到显示或记录取走数据")
                    .arg(m_fullBuffer / (1024 * 1024));
    } else if (m_progress) {
        text = progress;
        words = progressWords;
    }
    m_note->setFont(fittingFont(m_note->font(), text));
    m_note->setText(text);
    setLiveToolTip(*m_note, words);
    m_note->setVisible(!text.isEmpty());
    m_makerLine->setVisible(text.isEmpty());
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

// Where no browser opens the page, its address in a box to copy it from.
void StatusStrip::onUpdateClicked() {
    m_platform.openUrl(
        kUpdatePage,
        [strip = QPointer(this)] {
            if (strip)
                strip->m_platform.showCopyableText(
                    tr("没有可以打开升级网页的浏览器。请把下面的网址复制到浏览器中打开:"),
                    tr("软件升级"), kUpdatePage.toString());
        });
}

void StatusStrip::onContactClicked() {
    emit contactRequested(m_makerLine->text());
}

void StatusStrip::showCounters() {
    m_receiveCount->setCaption(counterLabel("RX:", m_receiveEvents));
    m_transmitCount->setCaption(counterLabel("TX:", m_transmitted));
}

bool StatusStrip::event(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return Panel::event(event);
}

void StatusStrip::retranslate() {
    setToolTip(tr("右键单击:语言 (Language)"));
    m_onTop->setToolTip(tr("选择是否总在最前"));
    m_clearCounters->setText(tr("计数器清零"));
    m_openFile->setText(tr("打开文件"));
    showFileButtonCaption();
    m_contact->setText(tr("联系我 "));
    m_contact->setToolTip(tr("点击获取联系方式"));
    m_contact->adjustSize();
    m_update->setText(tr("软件升级 "));
    m_update->setToolTip(tr("点击进入升级网址"));
    m_update->adjustSize();
    showMakerLine();
    showMessage();
    m_close->setText(tr("关闭程序"));
}

void StatusStrip::showFileButtonCaption() {
    m_sendFileButton->setText(m_fileState == FileSender::State::Sending ? tr("终止发送")
                                                                        : tr("发送文件"));
}

// The design caption until start-up sets the one with eight trailing spaces.
void StatusStrip::showMakerLine() {
    m_makerLine->setText(m_started ? tr("Halvorn制作V1.2        ") : tr("Halvorn制作V1.2     "));
    m_makerLine->adjustSize();
    emit makerLineChanged(m_makerLine->text());
}

void StatusStrip::showMenu(const QPoint& position) {
    QMenu menu;
    addLanguageMenu(menu);
    menu.exec(mapToGlobal(position));
}
