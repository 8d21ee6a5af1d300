// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/line_settings.h"
#include "core/profile/profile_port.h"
#include "serial/serial_port.h"
#include "ui/port/port_choices.h"

#include <QTimer>
#include <QWidget>

class ComboBox;
class Platform;
class PortMenu;
class QContextMenuEvent;
class QEvent;
class QLabel;
class QPoint;
class QPushButton;
class Session;
class Shape;
class ShareControl;
struct RemoteAddress;

// The port column's settings: the port list and the four line-settings boxes, the status lamp
// and the open/close button. Every change of a setting closes the port, applies the settings
// and opens it again, leaving it open only while the user wants it open. It is a see-through
// widget that the window places at the top of its left column, owns its widgets, and shows the
// session's port: whether it is wanted open, waiting for a device to come back.
//
// A right-click on the column opens its menu: DTR, RTS, the flow control and a break, the
// input lines (also in the lamp's tooltip), and reconnecting once a device that went away is
// back, a port on another host, and sharing the port. Those choices are remembered between
// runs.
class PortPanel : public QWidget {
    Q_OBJECT
  public:
    PortPanel(Session& session, Platform& platform, QWidget* parent = nullptr);

    // Starts with another port and settings than COM1 and 9600,N,8,1; called before start().
    void setStartPort(int port, const LineSettings& settings);
    // Applies the start-up settings: opens COM1 at 9600,N,8,1, or says that it cannot.
    void start();
    // Shares the port on the network at the address (see ui/port/share_control.h).
    void share(const RemoteAddress& address);
    // The part of a profile this column keeps: the port in use, described with what the present
    // devices tell of it, its line settings and line controls.
    void describeInto(Profile& profile, const QList<PortCandidate>& present) const;
    // Applies the profile's part as the column's controls do: the line controls as the menu
    // chooses them, then the device (made to stand for a COM port; empty keeps the port in use)
    // and the line settings, with the port closed and opened again as a change of settings does.
    void applyProfile(const Profile& profile, const QString& device);
  signals:
    // A note for the status strip about reconnecting or sharing, with its words for the
    // tooltip; an empty note when there is none.
    void noteChanged(const QString& note, const QString& words = QString());
    // Bytes a client of the shared port handed to the port, for the transmit counter.
    void bytesSent(qint64 count);
    // "配置…" was chosen in the column's menu.
    void profilesRequested();

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Sets the captions again in the language the program switched to; shows the tooltip.
    bool event(QEvent* event) override;

  private:
    // Closes the port, takes the settings text (keeping the last accepted settings when the
    // text or the device refuses it), then opens, closes, pauses and opens the port once
    // more; the port stays open only while it is wanted.
    void applySettings();
    void onPortFailed(const SerialError& error);
    void onSettingNotTaken(const SerialError& error);
    void onDeviceWaitChanged(bool waiting);
    void onReconnected();
    void onOpenClicked();
    void onPortChanged();
    void onBaudRateChanged();
    void onParityChanged();
    void onDataBitsChanged();
    void onStopBitsChanged();
    // The boxes show the settings in use, also those a client of the shared port chose.
    void showLineSettings(const LineSettings& settings);
    // The lamp and the open/close button show whether the port is wanted open.
    void showWanted(bool wanted);
    void showOpenButtonCaption(bool wanted);
    void retranslate();
    // Each item of the port list names its device in its tooltip, looked up as the list opens.
    void showPortDevices();

    void showMenu(const QPoint& globalPos);
    [[nodiscard]] QString inputLinesText();
    void onControlsChosen(const LineControls& controls);
    void onBreakChosen();
    void onReconnectChosen(bool on);
    // Asks for an address and the COM number to stand for it, then opens it.
    void onRemotePortChosen();

    Session& m_session;
    Platform& m_platform;
    PortChoices m_choices;
    PortMenu* m_menu;
    ShareControl* m_share;
    ComboBox* m_portBox;
    ComboBox* m_baudRateBox;
    ComboBox* m_parityBox;
    ComboBox* m_dataBitsBox;
    ComboBox* m_stopBitsBox;
    Shape* m_lamp;
    QPushButton* m_openButton;
    QList<QLabel*> m_labels;

    QString m_baudRate = QStringLiteral("9600");
    QString m_parity = QStringLiteral("NONE");
    QString m_dataBits = QStringLiteral("8");
    QString m_stopBits = QStringLiteral("1");

    QTimer m_noteEnd;
    // The failure shown when the device went away, closed once a reconnect brings it back.
    QString m_goneText;
};
