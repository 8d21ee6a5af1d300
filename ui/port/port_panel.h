// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/line_settings.h"
#include "serial/serial_port.h"
#include "ui/port/port_choices.h"

#include <QObject>
#include <QTimer>

class ComboBox;
class Platform;
class PortMenu;
class QEvent;
class QLabel;
class QPoint;
class QPushButton;
class Session;
class Shape;
class QWidget;

// The port column's settings: the port list and the four line-settings boxes, the status lamp
// and the open/close button. Every change of a setting closes the port, applies the settings
// and opens it again, leaving it open only while the user wants it open. It owns its widgets,
// placed inside the port column, and shows the session's port: whether it is wanted open,
// waiting for a device to come back.
//
// A right-click on the column opens its menu: DTR, RTS, the flow control and a break, the
// input lines (also in the lamp's tooltip), and reconnecting once a device that went away is
// back. Those choices are remembered between runs.
class PortPanel : public QObject {
    Q_OBJECT
  public:
    PortPanel(QWidget& column, Session& session, Platform& platform, QObject* parent = nullptr);

    // Starts with another port and settings than COM1 and 9600,N,8,1; called before start().
    void setStartPort(int port, const LineSettings& settings);
    // Applies the start-up settings: opens COM1 at 9600,N,8,1, or says that it cannot.
    void start();
  signals:
    // A note for the status strip about reconnecting; empty when there is none.
    void noteChanged(const QString& note);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Sets the captions again in the language the program switched to.
    bool event(QEvent* event) override;

  private:
    // Closes the port, takes the settings text (keeping the last accepted settings when the
    // text or the device refuses it), then opens, closes, pauses and opens the port once
    // more; the port stays open only while it is wanted.
    void applySettings();
    void onPortFailed(const SerialError& error);
    void onDeviceWaitChanged(bool waiting);
    void onReconnected();
    void onOpenClicked();
    void onPortChanged();
    void onBaudRateChanged();
    void onParityChanged();
    void onDataBitsChanged();
    void onStopBitsChanged();
    // The lamp and the open/close button show whether the port is wanted open.
    void showWanted(bool wanted);
    void showOpenButtonCaption(bool wanted);
    void retranslate();
    // Each item of the port list names its device in its tooltip, looked up as the list opens.
    void showPortDevices();

    // Whether a point of the column belongs to this panel (not to an area placed inside it).
    [[nodiscard]] bool isPanelPoint(const QPoint& pos) const;
    void showMenu(const QPoint& globalPos);
    [[nodiscard]] QString inputLinesText();
    void onControlsChosen(const LineControls& controls);
    void onBreakChosen();
    void onReconnectChosen(bool on);

    QWidget& m_column;
    Session& m_session;
    Platform& m_platform;
    PortChoices m_choices;
    QList<QWidget*> m_widgets; // the panel's own widgets in the column
    PortMenu* m_menu;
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
};
