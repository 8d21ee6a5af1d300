// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/remote_address.h"
#include "session/port_share.h"
#include "ui/port/port_choices.h"

#include <QObject>
#include <QString>
#include <QTimer>

class Platform;
class Session;

// The port column's sharing of the port on the network (session/port_share.h): asks where to
// share it, warns once a run when the address is reachable from other machines (RFC 2217 has
// no password), remembers the address and whether the client may change settings, and tells
// the status strip that the port is shared, who connected, who left and who was turned away.
class ShareControl : public QObject {
    Q_OBJECT
  public:
    ShareControl(Session& session, Platform& platform, QObject* parent = nullptr);

    // Shares the port at the address; a failure is shown, and the port is then not shared.
    void start(const RemoteAddress& address);
    // The menu's entry: asks for the address and shares there, or stops sharing.
    void chooseShare();
    void setSettingsAllowed(bool allowed);
    // The address as the user writes it while shared; empty while not.
    [[nodiscard]] QString sharedAt() const;
    [[nodiscard]] bool settingsAllowed() const { return m_share.settingsAllowed(); }

  signals:
    // A short note for the status strip and its words for the tooltip; empty when there is
    // none.
    void noteChanged(const QString& note, const QString& words);
    // The client's bytes handed to the port, for the transmit counter.
    void bytesSent(qint64 count);

  private:
    void stop();
    // A passing note, for a few seconds, before the lasting one comes back.
    void showPassingNote(const QString& note, const QString& words);
    // While shared: who is connected, or where the port waits for one.
    void showLastingNote();

    Platform& m_platform;
    PortShare m_share;
    PortChoices m_choices;
    QString m_client;
    bool m_warned = false;
    QTimer m_noteEnd;
};
