// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

struct LineSettings;
struct RemoteAddress;

class ConsoleWindow;
class ContactWindow;
class Panel;
class Platform;
class PlotWindow;
class PortPanel;
class ProfileControl;
class QuickSend;
class ScriptHost;
class ReceivePanel;
class SendPanel;
class Session;
class SideColumn;
class StatusStrip;
class TransferWindow;

// The main window: the left column and the bottom band, the areas' widgets placed in them and
// beside the column, each area a view of the port's session, and the connections between them. It
// holds no state of the terminal's own.
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    MainWindow(Session& session, Platform& platform, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Starts with this port and these settings instead of COM1 at 9600,N,8,1; before start().
    void setStartPort(int port, const LineSettings& settings);
    // Logs every open of the port into the folder for this run (--log-dir); before start().
    void setLogFolder(const QString& folder);
    // Opens the port and sets the controls' start-up states, before the window is first shown.
    void start();
    // Shares the port on the network at the address, after start().
    void share(const RemoteAddress& address);
    // The contact window that the contact link opens and keep-on-top holds with this one.
    void setContactWindow(ContactWindow* contact) { m_contact = contact; }
    // The plot window while it is open.
    [[nodiscard]] PlotWindow* plotWindow() const;
    // The console window while it is open.
    [[nodiscard]] ConsoleWindow* consoleWindow() const;
    // The ready commands and their window.
    [[nodiscard]] QuickSend& quickSend() const { return *m_quickSend; }
    // Scripts run on the window's port, and their window.
    [[nodiscard]] ScriptHost& scriptHost() const { return *m_scriptHost; }
    [[nodiscard]] TransferWindow& transferWindow() const { return *m_transfer; }
    // The profiles and their window.
    [[nodiscard]] ProfileControl& profiles() const { return *m_profiles; }

  protected:
    // When maximized, the left column keeps its width and the bottom band its height.
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The column and the area beside it above the bottom band, which holds the send area over
    // the status strip; the column and the band keep their widths and heights.
    void placeAreas();
    void keepOnTop(bool onTop);
    void showContact(const QString& title);
    // Opens the plot window, or brings the open one forward.
    void openPlot();
    // Opens the console window, or brings the open one forward.
    void openConsole();

    Session& m_session;
    Platform& m_platform;
    SideColumn* m_column;
    Panel* m_band;
    PortPanel* m_portPanel;
    ReceivePanel* m_receivePanel;
    SendPanel* m_sendPanel;
    StatusStrip* m_statusStrip;
    ContactWindow* m_contact = nullptr;
    QPointer<PlotWindow> m_plot;
    QPointer<ConsoleWindow> m_console;
    bool m_onTop = false;
    QuickSend* m_quickSend;
    ScriptHost* m_scriptHost;
    TransferWindow* m_transfer;
    ProfileControl* m_profiles;
};
