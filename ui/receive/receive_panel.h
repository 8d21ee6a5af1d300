#pragma once

#include <QObject>

class Platform;
class SerialPort;
class QWidget;

// The receive area and its controls: the area's displayed lines and the pump that takes
// received bytes into them, stop and resume, clear, the display format, auto-clear and
// saving. It owns its widgets: the controls' panel (Panel3) inside the port column and the
// area (DISPLAY) inside the window.
class ReceivePanel : public QObject {
    Q_OBJECT
  public:
    ReceivePanel(QWidget& column, QWidget& window, SerialPort& port, Platform& platform,
                 QObject* parent = nullptr);
    ~ReceivePanel() override;

    // The start-up states: hex chosen for the formatted display, auto-clear on, the format
    // choices disabled, the area empty, text display.
    void start();
    // Follows the window's size: the controls stay at the bottom of the column, the area
    // takes the rest of the upper part.
    void fit(int windowWidth, int upperHeight);

  public slots:
    // Whether the port is wanted open: while it is not, the pump takes nothing.
    void setPortWanted(bool wanted);
    // The port announced bytes: the pump wakes.
    void wake();
};
