// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

struct LineSettings;

class ContactWindow;
class Panel;
class Platform;
class PlotWindow;
class PortPanel;
class QuickSend;
class ReceivePanel;
class SendPanel;
class Session;
class StatusStrip;

// The main window: the port column and the bottom band, the areas built into them, each a view
// of the port's session, and the connections between them. It holds no state of the
// terminal's own.
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    MainWindow(Session& session, Platform& platform, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Starts with this port and these settings instead of COM1 at 9600,N,8,1; before start().
    void setStartPort(int port, const LineSettings& settings);
    // Opens the port and sets the controls' start-up states, before the window is first shown.
    void start();
    // The contact window that the contact link opens and keep-on-top holds with this one.
    void setContactWindow(ContactWindow* contact) { m_contact = contact; }
    // The plot window while it is open.
    [[nodiscard]] PlotWindow* plotWindow() const;
    // The ready commands and their window.
    [[nodiscard]] QuickSend& quickSend() const { return *m_quickSend; }

  protected:
    // When maximized, the left column keeps its width and the bottom band its height.
    void resizeEvent(QResizeEvent* event) override;

  private:
    void keepOnTop(bool onTop);
    void showContact(const QString& title);
    // Opens the plot window, or brings the open one forward.
    void openPlot();
    void showBufferFilled();

    Session& m_session;
    Platform& m_platform;
    Panel* m_column;
    Panel* m_band;
    PortPanel* m_portPanel;
    ReceivePanel* m_receivePanel;
    SendPanel* m_sendPanel;
    StatusStrip* m_statusStrip;
    ContactWindow* m_contact = nullptr;
    QPointer<PlotWindow> m_plot;
    bool m_onTop = false;
    QuickSend* m_quickSend;
};
