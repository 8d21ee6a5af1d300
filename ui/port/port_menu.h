// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/serial_port.h"

#include <QMenu>

class QAction;
class QActionGroup;

// The port column's right-click menu: DTR and RTS, the flow control, a break, the input lines
// as the device reports them, reconnecting after the device went away, a port on another
// host, and sharing the port on the network. It shows the choices it is given and reports the
// user's; it holds none of them.
class PortMenu : public QMenu {
    Q_OBJECT
  public:
    explicit PortMenu(QWidget* parent = nullptr);

    // The choices in force, whether the port is open, and the input lines' text.
    void showChoices(const LineControls& controls, bool reconnect, bool portOpen,
                     const QString& inputLines);
    // Where the port is shared (empty while it is not), and whether the client may change
    // settings.
    void showShare(const QString& sharedAt, bool settingsAllowed);

  signals:
    void controlsChosen(const LineControls& controls);
    void breakChosen();
    void reconnectChosen(bool on);
    void remotePortChosen();
    // Share the port, or stop sharing it while it is shared.
    void shareChosen();
    void shareSettingsChosen(bool allowed);
    // "配置…": the window of profiles.
    void profilesChosen();

  protected:
    // The captions follow a switch of the program's language.
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();

    QAction* m_dataTerminalReady;
    QAction* m_requestToSend;
    QMenu* m_flow;
    QList<QAction*> m_flowControls; // in the order of FlowControl
    QAction* m_break;
    QAction* m_inputLines;
    QAction* m_reconnect;
    QAction* m_remotePort;
    QAction* m_share;
    QAction* m_shareSettings;
    QAction* m_profiles;
    LineControls m_controls;
    QString m_sharedAt;
};
