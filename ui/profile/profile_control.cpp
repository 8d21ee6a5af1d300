// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/profile/profile_control.h"

#include "core/profile/profile_file.h"
#include "serial/port_map.h"
#include "session/session.h"
#include "ui/platform/guard.h"
#include "ui/port/port_panel.h"
#include "ui/profile/profile_dialog.h"
#include "ui/quick_send/quick_send.h"
#include "ui/receive/receive_panel.h"
#include "ui/receive/receive_view.h"
#include "ui/script/script_host.h"
#include "ui/send/send_panel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

// Keeps the named profiles in memory, mirrors them to profiles.json beside the settings file, and
// carries a profile's parts between that list and the window's areas: currentSetup gathers them,
// apply hands them out. The dialog is given only the names, and the rows it reports are indexes
// into m_profiles, so showNames has to follow a change of the list. Saving, renaming, removing and
// importing change the list first, then call writeStore, and put the old state back when the write
// fails. The store is read once, on construction, and an error found there waits in m_storeError
// for the dialog.
ProfileControl::ProfileControl(ProfileAreas areas, Session& session, Platform& platform,
                               QWidget& window, QObject* parent)
    : QObject(parent), m_areas(areas), m_session(session), m_platform(platform), m_window(window),
      m_presentPorts(presentPortCandidates), m_importDialog{QStringLiteral(
                                                                "Velmora profiles (*.json)|*.json"),
                                                            QStringLiteral("json"), QString()},
      m_exportDialog{QStringLiteral("Velmora profiles (*.json)|*.json"), QStringLiteral("json"),
                     QString()} {
    readStore();
}

QString ProfileControl::storePath() {
    // QSettings builds its path from the application's organization and name, so these must be set
    // before a ProfileControl is constructed, which already reads the store.
    return QFileInfo(QSettings().fileName()).path() + QStringLiteral("/profiles.json");
}

ProfileDialog* ProfileControl::dialog() const {
    return m_dialog;
}

// The function is called anew for each save and each load, so it must stay callable as long as
// this object lives; an empty one would throw at the first of them.
void ProfileControl::setPresentPorts(std::function<QList<PortCandidate>()> present) {
    m_presentPorts = std::move(present);
}

// A file that cannot be read is kept under a name of its own, so that the next save loses
// nothing of it.
void ProfileControl::readStore() {
    const QString path = storePath();
    // No file is the normal state of a first run: the list stays empty and no error is kept.
    if (!QFile::exists(path))
        return;
    const ProfileFile::Reading reading = ProfileFile::read(path);
    if (reading.ok()) {
        m_profiles = reading.profiles;
        return;
    }
    const QString kept = path +
                         QDateTime::currentDateTime().toString(QStringLiteral(".yyyyMMdd-HHmmss")) +
                         QStringLiteral(".bad");
    QFile::rename(path, kept);
    // The constructor runs this, so the message is only stored; showDialog shows it. The list
    // stays empty.
    m_storeError = tr("配置文件有误, 已改名为 %1 保留。\n%2").arg(kept, reading.error);
}

// Writes the whole list, not one profile. The error text is empty on success; a failure is shown
// here, so callers only have to undo their change.
bool ProfileControl::writeStore() {
    QDir().mkpath(QFileInfo(storePath()).path());
    const QString error = ProfileFile::write(storePath(), m_profiles);
    if (!error.isEmpty())
        m_platform.messageBox(error, tr("配置"));
    return error.isEmpty();
}

void ProfileControl::showDialog() {
    if (!m_dialog) {
        m_dialog = new ProfileDialog(&m_window);
        // Closing the dialog deletes it, so m_dialog must read as null afterwards for the check
        // above to build and connect a new one.
        m_dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Wraps a member function so that it runs inside runGuarded. The pack passes on just what
        // the signal carries, which must fit the handler: nothing for saveCurrent, a row for
        // rename.
        const auto guarded = [this](auto handler) {
            return [this, handler](auto... row) {
                runGuarded(m_platform, [&] { (this->*handler)(row...); });
            };
        };
        connect(m_dialog, &ProfileDialog::saveRequested, this,
                guarded(&ProfileControl::saveCurrent));
        // The other handlers that take a row check it themselves; apply takes a profile, so the
        // row is checked here before it indexes the list.
        connect(m_dialog, &ProfileDialog::loadRequested, this, [this](int row) {
            runGuarded(m_platform, [&] {
                if (row >= 0 && row < m_profiles.size())
                    apply(m_profiles[row]);
            });
        });
        connect(m_dialog, &ProfileDialog::renameRequested, this, guarded(&ProfileControl::rename));
        connect(m_dialog, &ProfileDialog::removeRequested, this, guarded(&ProfileControl::remove));
        connect(m_dialog, &ProfileDialog::exportRequested, this,
                guarded(&ProfileControl::exportProfile));
        connect(m_dialog, &ProfileDialog::importRequested, this,
                guarded(&ProfileControl::importFile));
        showNames(m_profiles.isEmpty() ? -1 : 0);
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
    // The exchange empties m_storeError before the box opens, so the text is shown once even if
    // showDialog is called again meanwhile.
    if (!m_storeError.isEmpty())
        m_platform.messageBox(std::exchange(m_storeError, QString()), tr("配置"));
}

void ProfileControl::showNames(int selectRow) {
    if (!m_dialog)
        return;
    QStringList names;
    for (const Profile& profile : std::as_const(m_profiles))
        names << profile.name;
    m_dialog->showNames(names, selectRow);
}

// The comparison is exact, so "Lab" and "lab" are two profiles. With a name held twice, the first
// row wins.
int ProfileControl::indexOf(const QString& name) const {
    for (int i = 0; i < m_profiles.size(); ++i)
        if (m_profiles[i].name == name)
            return i;
    return -1;
}

QString ProfileControl::freeName(const QString& name) const {
    QString free = name;
    // With "Lab" and "Lab (2)" in the list, "Lab" is taken, n = 2 gives "Lab (2)", also taken, and
    // n = 3 gives the free "Lab (3)".
    for (int n = 2; indexOf(free) >= 0; ++n)
        free = QStringLiteral("%1 (%2)").arg(name).arg(n);
    return free;
}

Profile ProfileControl::currentSetup(const QString& name) const {
    Profile profile;
    profile.name = name;
    m_areas.port.describeInto(profile, m_presentPorts());
    m_areas.receive.describeInto(profile);
    // The line ending is kept by its key; apply hands the same string back to chooseLineEnding.
    profile.lineEnding = QString::fromLatin1(m_areas.send.lineEnding().key);
    profile.readyCommands = m_areas.quickSend.commands().commands();
    return profile;
}

// The script to run at open is the one profile choice the window has no other place for: it is
// asked for as the profile is saved, the one it had proposed.
void ProfileControl::saveCurrent() {
    const int selected = m_dialog ? m_dialog->selectedRow() : -1;
    // Proposes the selected profile's name, so that accepting it leads to the question about
    // replacing. With none selected and three profiles in the list, it proposes number 4.
    const std::optional<QString> typed = m_platform.askText(
        tr("配置的名称:"), tr("保存当前设置"),
        selected >= 0 ? m_profiles[selected].name : tr("配置%1").arg(m_profiles.size() + 1));
    if (!typed)
        return;
    const QString name = typed->trimmed();
    if (name.isEmpty()) {
        m_platform.messageBox(tr("配置的名称不能为空。"), tr("配置"));
        return;
    }
    const int existing = indexOf(name);
    // askChoice answers with the index of the choice; anything but 0, the replacing, leaves the
    // list alone.
    if (existing >= 0 && m_platform.askChoice(tr("已有名为 \"%1\" 的配置。替换它?").arg(name),
                                              tr("配置"), {tr("替换"), tr("取消")}) != 0)
        return;
    const std::optional<QString> script =
        m_platform.askText(tr("打开串口后运行的脚本 (留空则不运行):"), tr("保存当前设置"),
                           existing >= 0 ? m_profiles[existing].scriptPath : QString());
    // No value means the user cancelled, which drops the whole save; an empty text goes on and
    // saves a profile without a script.
    if (!script)
        return;
    Profile profile = currentSetup(name);
    profile.scriptPath = script->trimmed();
    const QList<Profile> before = m_profiles;
    if (existing >= 0)
        m_profiles[existing] = profile;
    else
        m_profiles.append(profile);
    if (!writeStore()) {
        m_profiles = before;
        return;
    }
    showNames(existing >= 0 ? existing : int(m_profiles.size()) - 1);
}

// The result tells only whether the name was found: it is true even when the profile's port could
// not be opened.
bool ProfileControl::load(const QString& name) {
    const int row = indexOf(name);
    if (row < 0) {
        m_platform.messageBox(tr("没有名为 \"%1\" 的配置。").arg(name), tr("配置"));
        return false;
    }
    apply(m_profiles[row]);
    return true;
}

// The port comes first and the script last, so that the script starts with the profile's settings,
// line ending and commands in place. When the port does not open, or the user does not want it
// open, the other parts are still applied and only the script is left out.
void ProfileControl::apply(const Profile& profile) {
    m_areas.port.applyProfile(profile, resolveProfilePort(profile.port, m_presentPorts()));
    m_areas.receive.applyProfile(profile);
    m_areas.send.chooseLineEnding(profile.lineEnding);
    m_areas.quickSend.replaceCommands(profile.readyCommands);
    if (!profile.scriptPath.isEmpty() && m_session.isOpen())
        m_areas.scripts.runFile(profile.scriptPath);
}

void ProfileControl::rename(int row) {
    if (row < 0 || row >= m_profiles.size())
        return;
    const std::optional<QString> typed =
        m_platform.askText(tr("新的名称:"), tr("重命名配置"), m_profiles[row].name);
    // An unchanged name ends here, because the check below would find the profile itself and
    // refuse the name as taken.
    if (!typed || typed->trimmed() == m_profiles[row].name)
        return;
    const QString name = typed->trimmed();
    if (name.isEmpty() || indexOf(name) >= 0) {
        m_platform.messageBox(name.isEmpty() ? tr("配置的名称不能为空。")
                                             : tr("已有名为 \"%1\" 的配置。").arg(name),
                              tr("配置"));
        return;
    }
    const QString before = m_profiles[row].name;
    m_profiles[row].name = name;
    if (!writeStore())
        m_profiles[row].name = before;
    showNames(row);
}

void ProfileControl::remove(int row) {
    if (row < 0 || row >= m_profiles.size())
        return;
    if (m_platform.askChoice(tr("删除配置 \"%1\"?").arg(m_profiles[row].name), tr("配置"),
                             {tr("删除"), tr("取消")}) != 0)
        return;
    const Profile removed = m_profiles.takeAt(row);
    if (!writeStore())
        m_profiles.insert(row, removed);
    // Selects the profile that moved up into the row, or the new last one: removing row 2 of three
    // gives min(2, 1) = 1. Removing the only profile gives -1, no selection.
    showNames(std::min(row, int(m_profiles.size()) - 1));
}

void ProfileControl::exportProfile(int row) {
    if (row < 0 || row >= m_profiles.size())
        return;
    m_exportDialog.fileName = m_profiles[row].name + QStringLiteral(".json");
    if (!m_platform.executeSaveDialog(m_exportDialog))
        return;
    // fileName carries the proposal into the dialog and the chosen path out of it. The file is a
    // list of one in the store's own format, so importFile can read it.
    const QString error = ProfileFile::write(m_exportDialog.fileName, {m_profiles[row]});
    if (!error.isEmpty())
        m_platform.messageBox(error, tr("导出失败"));
}

// The profiles of a file are added after those in the list, a name already taken getting a
// number; a refused file adds none. A file from elsewhere must not start a script of this
// machine unasked: each script an imported profile names is kept only when the user says so.
void ProfileControl::importFile() {
    if (!m_platform.executeOpenDialog(m_importDialog))
        return;
    const ProfileFile::Reading reading = ProfileFile::read(m_importDialog.fileName);
    if (!reading.ok()) {
        m_platform.messageBox(reading.error, tr("导入失败"));
        return;
    }
    const QList<Profile> before = m_profiles;
    // Each profile is a copy, so its script and name can be changed before it joins the list.
    for (Profile profile : reading.profiles) {
        if (!profile.scriptPath.isEmpty() &&
            m_platform.askChoice(tr("配置 \"%1\" 会在打开串口后运行脚本 %2。保留这个脚本?")
                                     .arg(profile.name, profile.scriptPath),
                                 tr("导入配置"), {tr("保留脚本"), tr("去掉脚本")}) != 0)
            profile.scriptPath.clear();
        // Earlier profiles of the same file are already in the list by now, so a file holding
        // "Lab" twice adds "Lab" and "Lab (2)" when neither was there.
        profile.name = freeName(profile.name);
        m_profiles.append(profile);
    }
    // One write covers the whole import, so a failure takes back all the added profiles together.
    if (!writeStore()) {
        m_profiles = before;
        return;
    }
    // The old size is the row of the first profile added: with three in the list before, row 3 is
    // selected.
    showNames(int(before.size()));
}
