// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/main_window.h"

#include "session/session.h"
#include "ui/controls/panel.h"
#include "ui/platform/guard.h"
#include "ui/platform/menu_accessibility.h"
#include "ui/platform/platform.h"
#include "ui/plot/plot_window.h"
#include "ui/port/port_panel.h"
#include "ui/quick_send/quick_send.h"
#include "ui/receive/receive_panel.h"
#include "ui/receive/receive_view.h"
#include "ui/send/send_panel.h"
#include "ui/status/status_strip.h"
#include "ui/transfer/transfer_window.h"
#include "ui/window/colors.h"
#include "ui/window/contact_window.h"
#include "ui/window/side_column.h"
#include "ui/window/window_font.h"

#include <QLayout>
#include <QResizeEvent>

namespace {
constexpr int kColumnWidth = 129;
constexpr int kBandHeight = 104;
// The send area's height in the band, above the status strip.
constexpr int kSendHeight = 76;
} // namespace

MainWindow::MainWindow(Session& session, Platform& platform, QWidget* parent)
    : QWidget(parent), m_session(session), m_platform(platform) {
    setObjectName("Form1");
    setWindowTitle("VelmoraV1.2");
    setFont(windowFont());
    setMinimumSize(687, 428);
    resize(687, 428);
    keepMenuEntriesAccessible();

    m_portPanel = new PortPanel(session, platform, this);
    m_receivePanel = new ReceivePanel(session, platform, this);
    m_column = new SideColumn(m_portPanel, m_receivePanel->controls(), this);
    m_receivePanel->view()->setParent(this);
    m_band = new Panel(Colors::kSkyBlue, Panel::Bevel::Raised, this);
    m_band->setObjectName("Panel2");
    m_sendPanel = new SendPanel(session, platform, m_band);
    m_statusStrip = new StatusStrip(platform, m_band);
    placeAreas();
    // The column stacks its areas as it is resized; this puts them in place before the window
    // is first shown.
    m_column->layout()->activate();
    m_quickSend = new QuickSend(session, platform, *this, this);

    connect(&session, &Session::announced, m_statusStrip, &StatusStrip::countReceiveEvent);
    // While the reader waits for room, the device is held back or drops what it sends.
    connect(
        &session, &Session::bufferFilled, m_statusStrip,
        [this] { m_statusStrip->showBufferFull(Session::kBufferBytes); });
    connect(&session, &Session::bufferDrained, m_statusStrip,
            [this] { m_statusStrip->showBufferFull(0); });
    connect(m_sendPanel, &SendPanel::bytesSent, m_statusStrip, &StatusStrip::countSent);
    connect(m_sendPanel, &SendPanel::fileStateChanged, m_statusStrip, &StatusStrip::showFileState);
    connect(m_sendPanel, &SendPanel::fileProgressChanged, m_statusStrip,
            &StatusStrip::showFileProgress);
    connect(m_sendPanel, &SendPanel::sendMarkChanged, m_statusStrip, &StatusStrip::showSendMark);
    connect(m_statusStrip, &StatusStrip::openFileClicked, m_sendPanel, &SendPanel::openFile);
    connect(m_statusStrip, &StatusStrip::fileSendClicked, m_sendPanel,
            &SendPanel::startOrStopFileSend);
    connect(m_statusStrip, &StatusStrip::stayOnTopChanged, this, &MainWindow::keepOnTop);
    connect(m_statusStrip, &StatusStrip::contactRequested, this, &MainWindow::showContact);
    connect(m_statusStrip, &StatusStrip::makerLineChanged, this, [this](const QString& line) {
        if (m_contact)
            m_contact->followTitle(line);
    });
    connect(m_statusStrip, &StatusStrip::closeRequested, this, &QWidget::close);
    connect(m_portPanel, &PortPanel::noteChanged, m_statusStrip,
            [this](const QString& note) { m_statusStrip->showNote(note); });
    connect(m_receivePanel, &ReceivePanel::noteChanged, m_statusStrip, &StatusStrip::showNote);
    // Ready commands go out by the send area's rules.
    connect(m_sendPanel, &SendPanel::quickSendRequested, m_quickSend, &QuickSend::showWindow);
    connect(m_sendPanel, &SendPanel::fileStateChanged, m_quickSend, &QuickSend::setFileState);
    connect(m_sendPanel, &SendPanel::checksumChanged, m_quickSend, &QuickSend::setSendAreaChecksum);
    m_quickSend->setSendAreaChecksum(m_sendPanel->checksum());
    connect(m_quickSend, &QuickSend::bytesSent, m_statusStrip, &StatusStrip::countSent);
    // A file transfer holds the port while it runs; the receive area shows how it ended.
    m_transfer = new TransferWindow(session, platform, this);
    connect(m_sendPanel, &SendPanel::transferRequested, m_transfer, &TransferWindow::showWindow);
    connect(m_transfer, &TransferWindow::runningChanged, m_sendPanel,
            &SendPanel::setTransferRunning);
    connect(m_transfer, &TransferWindow::runningChanged, m_quickSend,
            &QuickSend::setTransferRunning);
    connect(m_transfer, &TransferWindow::finishedLine, m_receivePanel, &ReceivePanel::showNotice);
    connect(m_transfer, &TransferWindow::bytesSent, m_statusStrip, &StatusStrip::countSent);
    connectGuarded(m_platform, m_receivePanel, &ReceivePanel::plotRequested, this,
                   &MainWindow::openPlot);
}

// Children destroyed after this point must not reach a handler: losing focus, a combo box
// would otherwise raise its change event on a half-destroyed window.
MainWindow::~MainWindow() {
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
}

void MainWindow::setStartPort(int port, const LineSettings& settings) {
    m_portPanel->setStartPort(port, settings);
}

void MainWindow::start() {
    m_portPanel->start();
    m_receivePanel->start();
    m_statusStrip->start();
    m_sendPanel->start();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeAreas();
}

void MainWindow::placeAreas() {
    const int upper = height() - kBandHeight;
    m_column->setGeometry(0, 0, kColumnWidth, upper);
    ReceiveView* view = m_receivePanel->view();
    view->setGeometry(kColumnWidth, 0, width() - kColumnWidth, upper);
    view->followWidth();
    m_band->setGeometry(0, upper, width(), kBandHeight);
    m_sendPanel->setGeometry(0, 0, width(), kSendHeight);
    m_statusStrip->setGeometry(1, kSendHeight, width() - 2, kBandHeight - kSendHeight - 1);
}

void MainWindow::keepOnTop(bool onTop) {
    m_onTop = onTop;
    m_platform.setStayOnTop(*this, onTop);
    if (m_contact)
        m_platform.setStayOnTop(*m_contact, onTop);
    if (m_plot)
        m_platform.setStayOnTop(*m_plot, onTop);
    m_quickSend->setStayOnTop(onTop);
}

PlotWindow* MainWindow::plotWindow() const {
    return m_plot;
}

// The plot is one more listener of the session. It needs every line while it is open, also
// while the display is stopped, so it asks the session for the chunks; closing deletes it,
// which withdraws the demand.
void MainWindow::openPlot() {
    if (!m_plot) {
        m_plot = new PlotWindow(m_platform, ChunkTiming::systemClock(), this);
        m_plot->setTextEncoding(m_session.textEncoding());
        connect(&m_session, &Session::received, m_plot, &PlotWindow::receive);
        connect(&m_session, &Session::textEncodingChanged, m_plot, &PlotWindow::setTextEncoding);
        m_session.setDemand(m_plot, true);
        if (m_onTop)
            m_platform.setStayOnTop(*m_plot, true);
    }
    m_plot->show();
    m_plot->raise();
    m_plot->activateWindow();
}

void MainWindow::showContact(const QString& title) {
    if (m_contact)
        m_contact->showWithTitle(title);
}
