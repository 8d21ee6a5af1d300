// SPDX-License-Identifier: GPL-3.0-or-later
// What a user who may not open a device is told to do: join the device's group only where
// that group may read and write it and is not root's; otherwise a udev rule that hands the
// device to the group dialout.
#include "serial/open_failure.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

// Checks the remedy and its wording in three steps: permissionRemedy on invented owner, group and
// mode values, then devicePermissions and openFailureAdvice on a file whose owner and mode are
// really changed, then permissionAdvice on unusual paths. Each _data slot fills the table that the
// slot of the same name reads with QFETCH, so column names and types must agree between the two.
// The metatype declaration is what lets PermissionRemedy be such a column. Tests share only the
// constant rule text, and those that need files make their own temporary folder.
Q_DECLARE_METATYPE(PermissionRemedy)

namespace {

// %1 takes the kernel's device name. The tests look for this line whole, so a change to the rule's
// text in the advice has to be made here too.
const QString kUdevLine =
    QStringLiteral("SUBSYSTEM==\"tty\", KERNEL==\"%1\", GROUP=\"dialout\", MODE=\"0660\"");

} // namespace

class TestOpenFailure : public QObject {
    Q_OBJECT
  private slots:
    void remedyFollowsOwnerGroupAndMode_data();
    void remedyFollowsOwnerGroupAndMode();
    void adviceOnARealFile_data();
    void adviceOnARealFile();
    void adviceNamesNoOddKernelName();
};

void TestOpenFailure::remedyFollowsOwnerGroupAndMode_data() {
    QTest::addColumn<QString>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<QString>("groupName");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<PermissionRemedy>("remedy");

    const auto join = PermissionRemedy::JoinGroup;
    const auto rule = PermissionRemedy::UdevRule;
    QTest::newRow("Debian's serial device") << "root" << 20u << "dialout" << 0660u << join;
    QTest::newRow("another group's device") << "root" << 986u << "uucp" << 0660u << join;
    // 02664 & 0060 is 0060: the set-group-ID bit and the read bit for others don't affect the
    // choice.
    QTest::newRow("group may read and write, more bits")
        << "root" << 20u << "dialout" << 02664u << join;
    QTest::newRow("root's alone") << "root" << 0u << "root" << 0600u << rule;
    // The group bits are enough here, as in the first row; group id 0 alone turns the answer to a
    // rule.
    QTest::newRow("root's group may read and write") << "root" << 0u << "root" << 0660u << rule;
    QTest::newRow("group may only read") << "root" << 20u << "dialout" << 0640u << rule;
    QTest::newRow("group may only write (a console)") << "root" << 5u << "tty" << 0620u << rule;
    QTest::newRow("owner only, group dialout") << "root" << 20u << "dialout" << 0600u << rule;
    QTest::newRow("a user's own, no bits") << "anna" << 1000u << "anna" << 0000u << rule;
    // The group digit is 0 and others get 4, read without write, so neither opens the device for
    // both.
    QTest::newRow("others may only read") << "root" << 20u << "dialout" << 0604u << rule;
    // Others may read and write, so the mode can't explain a refusal and no remedy is named,
    // though the group is root's as in the 0660 row.
    QTest::newRow("anyone may, by the bits")
        << "root" << 0u << "root" << 0666u << PermissionRemedy::Unknown;
}

void TestOpenFailure::remedyFollowsOwnerGroupAndMode() {
    QFETCH(QString, owner);
    QFETCH(uint, group);
    QFETCH(QString, groupName);
    QFETCH(uint, mode);
    QFETCH(PermissionRemedy, remedy);
    QCOMPARE(permissionRemedy({owner, gid_t(group), groupName, mode_t(mode)}), remedy);
}

// A real file's owner, group and mode, as stat gives them, lead to the advice.
void TestOpenFailure::adviceOnARealFile_data() {
    QTest::addColumn<bool>("dialout"); // given to the group dialout, or left to root's
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("joinGroup");

    QTest::newRow("root's, 0600") << false << 0600u << false;
    QTest::newRow("root's group, 0660") << false << 0660u << false;
    QTest::newRow("dialout, 0660") << true << 0660u << true;
    QTest::newRow("dialout, 0600") << true << 0600u << false;
}

void TestOpenFailure::adviceOnARealFile() {
    QFETCH(bool, dialout);
    QFETCH(uint, mode);
    QFETCH(bool, joinGroup);
    if (::getuid() != 0)
        QSKIP("giving a file to root and dialout needs root");
    const group* dialoutGroup = ::getgrnam("dialout");
    if (!dialoutGroup)
        QSKIP("no group dialout here");
    // getgrnam's result lies in static storage that a later group lookup may overwrite, so the id
    // is copied out at once.
    const gid_t dialoutId = dialoutGroup->gr_gid;
    QTemporaryDir dir;
    const QString path = dir.filePath("ttyUSB7");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray name = QFile::encodeName(path);
    // The owner is set before the mode, since chown may clear set-ID bits of a mode already given.
    QCOMPARE(::chown(name.constData(), 0, dialout ? dialoutId : 0), 0);
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);

    const std::optional<DevicePermissions> permissions = devicePermissions(path);
    QVERIFY(permissions);
    // stat reports a regular file of mode 0660 as 0100660; the equality holds only if the file
    // type bits are masked off.
    QCOMPARE(permissions->mode, mode_t(mode));
    QCOMPARE(permissions->ownerName, "root");
    const QString advice = openFailureAdvice(SerialErrorCode::PermissionDenied, path);
    QCOMPARE(advice, permissionAdvice(path, *permissions));
    QVERIFY2(!advice.contains("-aG root"), qPrintable(advice));
    if (joinGroup) {
        // The group's name appears twice in the text, and the one %2 argument fills both places.
        QCOMPARE(advice, QStringLiteral("当前用户没有打开 %1 的权限,该设备属于 %2 组。用下面的"
                                        "命令把自己加入该组:\n    sudo usermod -aG %2 $USER\n"
                                        "然后注销并重新登录。")
                             .arg(path, "dialout"));
    } else {
        QVERIFY2(advice.startsWith(path + " 的权限只允许其所有者 root 读写。"), qPrintable(advice));
        QVERIFY2(advice.contains("/etc/udev/rules.d/"), qPrintable(advice));
        QVERIFY2(advice.contains("\n    " + kUdevLine.arg("ttyUSB7") + "\n"), qPrintable(advice));
        // The rule gives the device to dialout, so the user still has to be a member of that group
        // for it to help.
        QVERIFY2(advice.contains("sudo usermod -aG dialout $USER"), qPrintable(advice));
    }
}

// The rule names the device as the kernel does, through a symlink too; a name that a rule
// could not hold as it stands is replaced by an example.
void TestOpenFailure::adviceNamesNoOddKernelName() {
    QTemporaryDir dir;
    // Permissions are passed in rather than read from the files, so this test runs without root
    // and only the path varies.
    const DevicePermissions rootsAlone{"root", 0, "root", 0600};
    // The quote in the name would close the KERNEL string early: KERNEL=="tty" GROUP="root" would
    // then stand in the rule, so ttyUSB0 is expected instead.
    const QString odd = dir.filePath("tty\" GROUP=\"root");
    QFile oddFile(odd);
    QVERIFY(oddFile.open(QIODevice::WriteOnly));
    oddFile.close();
    QVERIFY2(permissionAdvice(odd, rootsAlone).contains(kUdevLine.arg("ttyUSB0")),
             qPrintable(permissionAdvice(odd, rootsAlone)));

    const QString device = dir.filePath("ttyACM3");
    QFile deviceFile(device);
    QVERIFY(deviceFile.open(QIODevice::WriteOnly));
    deviceFile.close();
    const QString link = dir.filePath("com1");
    // The advice is asked for com1, but the rule must say ttyACM3, the link's target, because
    // udev's KERNEL key matches the kernel's name and not a link's.
    QVERIFY(QFile::link(device, link));
    QVERIFY2(permissionAdvice(link, rootsAlone).contains(kUdevLine.arg("ttyACM3")),
             qPrintable(permissionAdvice(link, rootsAlone)));
}

QTEST_GUILESS_MAIN(TestOpenFailure)
#include "tst_open_failure.moc"
