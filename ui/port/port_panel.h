#pragma once

#include "core/line_settings.h"

#include <QObject>

class ComboBox;
class Platform;
class QEvent;
class QLabel;
class QPushButton;
class SerialPort;
class Shape;
class QWidget;

// The port column's settings: the port list and the four line-settings boxes, the status lamp
// and the open/close button. Every change of a setting closes the port, applies the settings
// and opens it again, leaving it open only while the user wants it open. It owns its widgets,
// placed inside the port column, and whether the port is wanted open.
class PortPanel : public QObject {
    Q_OBJECT
  public:
    PortPanel(QWidget& column, SerialPort& port, Platform& platform, QObject* parent = nullptr);

    // Applies the start-up settings: opens COM1 at 9600,N,8,1, or says that it cannot.
    void start();
    [[nodiscard]] bool portWanted() const { return m_wanted; }

  signals:
    void portWantedChanged(bool wanted);

  protected:
    // Sets the captions again in the language the program switched to.
    bool event(QEvent* event) override;

  private:
    // Closes the port, takes the settings text (keeping the last accepted settings when the
    // text or the device refuses it), then opens, closes, pauses and opens the port once
    // more; the port stays open only while it is wanted.
    void applySettings();
    void onPortFailed(const QString& message);
    void onOpenClicked();
    void onPortChanged();
    void onBaudRateChanged();
    void onParityChanged();
    void onDataBitsChanged();
    void onStopBitsChanged();
    void setWanted(bool wanted);
    // The lamp and the open/close button show whether the port is wanted open.
    void showWanted(bool wanted);
    void showOpenButtonCaption(bool wanted);
    void retranslate();
    // Each item of the port list names its device in its tooltip, looked up as the list opens.
    void showPortDevices();

    SerialPort& m_port;
    Platform& m_platform;
    ComboBox* m_portBox;
    ComboBox* m_baudRateBox;
    ComboBox* m_parityBox;
    ComboBox* m_dataBitsBox;
    ComboBox* m_stopBitsBox;
    Shape* m_lamp;
    QPushButton* m_openButton;
    QList<QLabel*> m_labels;

    bool m_wanted = true;
    int m_portNumber = 1;
    QString m_baudRate = QStringLiteral("9600");
    QString m_parity = QStringLiteral("NONE");
    QString m_dataBits = QStringLiteral("8");
    QString m_stopBits = QStringLiteral("1");
    LineSettings m_settings; // the last settings accepted
};
