// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/main_window.h"

#include "session/file_transfer.h"
#include "session/session.h"
#include "ui/console/console_window.h"
#include "ui/controls/panel.h"
#include "ui/platform/guard.h"
#include "ui/platform/menu_accessibility.h"
#include "ui/platform/platform.h"
#include "ui/plot/plot_window.h"
#include "ui/port/port_panel.h"
#include "ui/profile/profile_control.h"
#include "ui/quick_send/quick_send.h"
#include "ui/receive/receive_auto_log.h"
#include "ui/receive/receive_panel.h"
#include "ui/receive/receive_view.h"
#include "ui/script/script_host.h"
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
    // Scripts first: ready commands that are scripts run on the same host.
    m_scriptHost = new ScriptHost(
        session, platform, *this, [this] { return m_sendPanel->lineEnding().bytes.toByteArray(); },
        this);
    m_quickSend = new QuickSend(session, platform, *this, *m_scriptHost, this);

    connect(&session, &Session::announced, m_statusStrip, &StatusStrip::countReceiveEvent);
    // While the reader waits for room, the device is held back or drops what it sends.
    connect(
        &session, &Session::bufferFilled, m_statusStrip,
        [this] { m_statusStrip->showBufferFull(Session::kBufferBytes); });
    connect(&session, &Session::bufferDrained, m_statusStrip,
            [this] { m_statusStrip->showBufferFull(0); });
    connect(m_sendPanel, &SendPanel::bytesSent, m_statusStrip, &StatusStrip::countSent);
    connect(m_portPanel, &PortPanel::bytesSent, m_statusStrip, &StatusStrip::countSent);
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
    connect(m_portPanel, &PortPanel::noteChanged, m_statusStrip, &StatusStrip::showNote);
    connect(m_receivePanel, &ReceivePanel::noteChanged, m_statusStrip, &StatusStrip::showNote);
    // Ready commands go out by the send area's rules.
    connect(m_sendPanel, &SendPanel::quickSendRequested, m_quickSend, &QuickSend::showWindow);
    connect(m_sendPanel, &SendPanel::fileStateChanged, m_quickSend, &QuickSend::setFileState);
    connect(m_sendPanel, &SendPanel::checksumChanged, m_quickSend, &QuickSend::setSendAreaChecksum);
    m_quickSend->setSendAreaChecksum(m_sendPanel->checksum());
    connect(m_quickSend, &QuickSend::bytesSent, m_statusStrip, &StatusStrip::countSent);
    // Scripts: the send menus' entry, the status strip's last line, the transmit counter.
    connect(m_sendPanel, &SendPanel::scriptRequested, m_scriptHost, &ScriptHost::runOrStop);
    connect(m_scriptHost, &ScriptHost::runningChanged, m_sendPanel, &SendPanel::setScriptRunning);
    connect(m_scriptHost, &ScriptHost::lastLineChanged, m_statusStrip,
            [this](const QString& line) { m_statusStrip->showNote(line.left(60), line); });
    connect(m_scriptHost, &ScriptHost::bytesSent, m_statusStrip, &StatusStrip::countSent);
    // A file transfer holds the port while it runs; the receive area shows how it ended.
    m_transfer = new TransferWindow(session, platform, this);
    connect(m_sendPanel, &SendPanel::transferRequested, m_transfer, &TransferWindow::showWindow);
    connect(m_transfer, &TransferWindow::runningChanged, m_sendPanel,
            &SendPanel::setTransferRunning);
    connect(m_transfer, &TransferWindow::runningChanged, m_quickSend,
            &QuickSend::setTransferRunning);
    connect(m_transfer, &TransferWindow::finishedLine, m_receivePanel, &ReceivePanel::showNotice);
    connect(m_transfer, &TransferWindow::bytesSent, m_statusStrip, &StatusStrip::countSent);
    m_profiles = new ProfileControl(
        {*m_portPanel, *m_receivePanel, *m_sendPanel, *m_quickSend, *m_scriptHost}, session,
        platform, *this, this);
    connectGuarded(platform, m_portPanel, &PortPanel::profilesRequested, m_profiles,
                   &ProfileControl::showDialog);
    connectGuarded(m_platform, m_receivePanel, &ReceivePanel::plotRequested, this,
                   &MainWindow::openPlot);
    connectGuarded(m_platform, m_receivePanel, &ReceivePanel::consoleRequested, this,
                   &MainWindow::openConsole);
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

void MainWindow::setLogFolder(const QString& folder) {
    m_receivePanel->autoLog().logInto(folder);
}

void MainWindow::start() {
    m_portPanel->start();
    m_receivePanel->start();
    m_statusStrip->start();
    m_sendPanel->start();
}

void MainWindow::share(const RemoteAddress& address) {
    m_portPanel->share(address);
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
    if (m_console)
        m_platform.setStayOnTop(*m_console, onTop);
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

ConsoleWindow* MainWindow::consoleWindow() const {
    return m_console;
}

// The console listens to the session beside the receive area; what its keys write is counted
// as the send button's bytes are.
void MainWindow::openConsole() {
    if (!m_console) {
        m_console = new ConsoleWindow(m_session, m_platform, this);
        connect(m_console, &ConsoleWindow::bytesSent, m_statusStrip, &StatusStrip::countSent);
        connect(m_transfer, &TransferWindow::runningChanged, m_console,
                &ConsoleWindow::setTransferRunning);
        m_console->setTransferRunning(m_transfer->transfer().isRunning());
        if (m_onTop)
            m_platform.setStayOnTop(*m_console, true);
    }
    m_console->show();
    m_console->raise();
    m_console->activateWindow();
}

void MainWindow::showContact(const QString& title) {
    if (m_contact)
        m_contact->showWithTitle(title);
}
