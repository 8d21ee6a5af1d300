// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/profile/profile.h"
#include "core/profile/profile_port.h"
#include "ui/platform/platform.h"

#include <QObject>
#include <QPointer>
#include <functional>

class PortPanel;
class ProfileDialog;
class QuickSend;
class ReceivePanel;
class ScriptHost;
class SendPanel;
class Session;
class QWidget;

// The areas a profile is taken from and applied to.
struct ProfileAreas {
    PortPanel& port;
    ReceivePanel& receive;
    SendPanel& send;
    QuickSend& quickSend;
    ScriptHost& scripts;
};

// The user's profiles: kept in a file of their own beside the settings and written whole after
// every change; the window that lists them ("配置…" in the port column's menu), made when
// first opened. Saving takes the current setup from the areas; loading applies a profile to
// them as the user's own choices would, the port closed and opened again once, then starts
// the profile's script when the port is open.
class ProfileControl : public QObject {
    Q_OBJECT
  public:
    ProfileControl(ProfileAreas areas, Session& session, Platform& platform, QWidget& window,
                   QObject* parent = nullptr);

    // Where the user's profiles are kept: profiles.json beside the settings file.
    [[nodiscard]] static QString storePath();
    [[nodiscard]] const QList<Profile>& profiles() const { return m_profiles; }
    // The window, once it has been opened.
    [[nodiscard]] ProfileDialog* dialog() const;
    // The serial devices present now, as the board of a profile is looked for among them;
    // tests give their own.
    void setPresentPorts(std::function<QList<PortCandidate>()> present);
    // The current setup of the areas as a profile of this name.
    [[nodiscard]] Profile currentSetup(const QString& name) const;
    // Applies the profile of the name; false, said in a box, when there is none.
    bool load(const QString& name);

  public slots:
    // Opens the window, or raises it.
    void showDialog();

  private:
    void readStore();
    // Writes the profiles after a change; false, said in a box, when that failed.
    bool writeStore();
    void showNames(int selectRow);
    [[nodiscard]] int indexOf(const QString& name) const;
    // A name not yet taken: the name, else the name with " (2)", " (3)"...
    [[nodiscard]] QString freeName(const QString& name) const;
    void saveCurrent();
    void apply(const Profile& profile);
    void rename(int row);
    void remove(int row);
    void exportProfile(int row);
    void importFile();

    ProfileAreas m_areas;
    Session& m_session;
    Platform& m_platform;
    QWidget& m_window;
    QPointer<ProfileDialog> m_dialog;
    QList<Profile> m_profiles;
    std::function<QList<PortCandidate>()> m_presentPorts;
    QString m_storeError; // the stored file was refused: shown when the window opens
    FileDialogState m_importDialog;
    FileDialogState m_exportDialog;
};
