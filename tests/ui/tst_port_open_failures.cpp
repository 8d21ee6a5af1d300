// SPDX-License-Identifier: GPL-3.0-or-later
// A port that does not open: the failure message stays as it is, and below it come the reason
// the system gave and what to do about it: the devices present, the group to join, the program
// that holds the device. Real devices on pseudo-terminals, a forbidden one opened as the user
// nobody.
#include "device_window.h"
#include "fake_serial_port.h"
#include "ui/language/language.h"
#include "ui/receive/receive_view.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPortMissing = "系统错误|该串口不存在或串口被占用!请检查...";
constexpr uid_t kNobody = 65534;

QString ownName() {
    QFile comm("/proc/self/comm");
    return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                                          : QString();
}

// While it lives, a root process acts as the user nobody, with no supplementary groups: the
// kernel checks device permissions as for any user. Afterwards root is itself again.
class ActingAsNobody {
  public:
    ActingAsNobody() {
        m_groups.resize(size_t(std::max(::getgroups(0, nullptr), 0)));
        ::getgroups(int(m_groups.size()), m_groups.data());
        m_acting =
            ::setgroups(0, nullptr) == 0 && ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    }
    ~ActingAsNobody() {
        if (::seteuid(0) != 0 || ::setegid(0) != 0 ||
            ::setgroups(m_groups.size(), m_groups.data()) != 0)
            qFatal("cannot become root again");
    }
    [[nodiscard]] bool acting() const { return m_acting; }

  private:
    std::vector<gid_t> m_groups;
    bool m_acting = false;
};

} // namespace

class TestPortOpenFailures : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() {
        qunsetenv("VELMORA_COM1");
        qunsetenv("VELMORA_COM2");
    }
    void reasonAndAdviceFollowTheMessage_data();
    void reasonAndAdviceFollowTheMessage();
    void reasonIsInTheWindowsLanguage_data();
    void reasonIsInTheWindowsLanguage();
    void forbiddenDeviceNamesItsGroupAndTheHolderKeepsIt();
    void scriptedFailureIsShownAsThePortGaveIt();
};

// Each case: how COM1 is made unavailable, and the details expected below the message.
void TestPortOpenFailures::reasonAndAdviceFollowTheMessage_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("no such device") << "missing";
    QTest::newRow("held by another program") << "other program";
    QTest::newRow("held by another Velmora") << "velmora";
}

void TestPortOpenFailures::reasonAndAdviceFollowTheMessage() {
    QFETCH(QString, kind);
    PtyPair pty;
    QString device = pty.slavePath();
    QString expected; // a pattern
    QProcess holder;
    std::unique_ptr<DeviceWindow> velmora;
    if (kind == "missing") {
        device = "/dev/velmora-test-missing";
        qputenv("VELMORA_COM2", pty.slavePath().toLocal8Bit());
        // Devices of this machine may follow on the list.
        expected = QRegularExpression::escape(
                       QStringLiteral("COM1 (%1): 设备不存在\n\n本机现有的串口设备:COM2 = %2")
                           .arg(device, pty.slavePath())) +
                   "(, COM\\d+ = [^,]+)*" +
                   QRegularExpression::escape("。请检查连接线,或改选其中一个串口。");
    } else if (kind == "other program") {
        // flock(1) holds the device locked for the shell it runs.
        holder.start("flock", {"--exclusive", pty.slavePath(), "sh", "-c", "echo held; sleep 60"});
        QVERIFY(holder.waitForReadyRead(10000));
        const QString pid = QString::number(holder.processId());
        expected = QRegularExpression::escape(
            QStringLiteral("COM1 (%1): 另一个程序正占用设备\n\nflock(进程 %2) 正占用 "
                           "%1。请先关闭那个程序。")
                .arg(device, pid));
    } else {
        velmora = std::make_unique<DeviceWindow>();
        device = velmora->pty.slavePath();
        QVERIFY(velmora->port->isOpen());
        expected = QRegularExpression::escape(
            QStringLiteral("COM1 (%1): 另一个程序正占用设备\n\n%2(进程 %3) 正占用 "
                           "%1。请先关闭那个程序。")
                .arg(device, ownName(), QString::number(::getpid())));
    }
    qputenv("VELMORA_COM1", device.toLocal8Bit());

    TestPlatform platform;
    QtSerialPort port;
    Session session(port);
    MainWindow window(session, platform);
    window.start();
    holder.kill();
    holder.waitForFinished();
    QCOMPARE(platform.messages, QStringList{kPortMissing});
    QCOMPARE(platform.details.size(), 1);
    QVERIFY2(QRegularExpression("^" + expected + "$").match(platform.details.front()).hasMatch(),
             qPrintable(platform.details.front()));
    QVERIFY(!port.isOpen());
}

// The reason below the message is in the window's language, as the advice after it is.
void TestPortOpenFailures::reasonIsInTheWindowsLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("advice");
    QTest::newRow("Chinese") << "zh"
                             << "设备不存在"
                             << "本机现有的串口设备:";
    QTest::newRow("English") << "en"
                             << "no such device"
                             << "Serial devices present: ";
}

void TestPortOpenFailures::reasonIsInTheWindowsLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, reason);
    QFETCH(QString, advice);
    PtyPair present;
    const QString missing = "/dev/velmora-test-missing";
    qputenv("VELMORA_COM1", missing.toLocal8Bit());
    qputenv("VELMORA_COM2", present.slavePath().toLocal8Bit());
    QVERIFY(applyLanguage(language));
    TestPlatform platform;
    QtSerialPort port;
    Session session(port);
    MainWindow window(session, platform);
    window.start();
    applyLanguage("zh");
    QCOMPARE(platform.details.size(), 1);
    const QString expected = QStringLiteral("COM1 (%1): %2\n\n%3COM2 = %4")
                                 .arg(missing, reason, advice, present.slavePath());
    QVERIFY2(platform.details.front().startsWith(expected), qPrintable(platform.details.front()));
    QVERIFY(!port.isOpen());
}

// A device the user may not open: the group that owns it and the command that adds the user
// to that group, or, for a device that only its owner may use, the udev rule that changes
// that. The program that holds it meanwhile loses nothing.
void TestPortOpenFailures::forbiddenDeviceNamesItsGroupAndTheHolderKeepsIt() {
    DeviceWindow holder;
    QVERIFY(holder.port->isOpen());
    const QByteArray device = holder.pty.slavePath().toLocal8Bit();
    QString groupName;
    if (::getuid() == 0) {
        // A serial device as Debian sets it up: root's, read and written by the group dialout.
        const group* dialout = ::getgrnam("dialout");
        const gid_t gid = dialout ? dialout->gr_gid : 20;
        groupName = dialout ? QString::fromLocal8Bit(dialout->gr_name) : QStringLiteral("20");
        QCOMPARE(::chown(device.constData(), 0, gid), 0);
        QCOMPARE(::chmod(device.constData(), 0660), 0);
    } else {
        // Not root: the device is ours; without any permission bits even its owner may not open
        // it, and no group may either.
        QCOMPARE(::chmod(device.constData(), 0), 0);
    }

    TestPlatform platform;
    QtSerialPort port;
    {
        std::optional<ActingAsNobody> nobody;
        if (::getuid() == 0) {
            nobody.emplace();
            if (!nobody->acting())
                QSKIP("cannot act as the user nobody here");
        }
        Session session(port);
        MainWindow second(session, platform);
        second.start();
    }
    QCOMPARE(platform.messages, QStringList{kPortMissing});
    if (!groupName.isEmpty()) {
        QCOMPARE(platform.details,
                 QStringList{QStringLiteral("COM1 (%1): 没有打开设备的权限\n\n当前用户没有打开 %1 "
                                            "的权限,该设备属于 %2 组。用下面的命令把自己加入该"
                                            "组:\n    sudo usermod -aG %2 $USER\n然后注销并重新"
                                            "登录。")
                                 .arg(holder.pty.slavePath(), groupName)});
    } else {
        QCOMPARE(platform.details.size(), 1);
        QVERIFY2(platform.details.front().startsWith(
                     QStringLiteral("COM1 (%1): 没有打开设备的权限\n\n%1 的权限只允许其所有者 ")
                         .arg(holder.pty.slavePath())),
                 qPrintable(platform.details.front()));
        QVERIFY2(platform.details.front().contains("GROUP=\"dialout\", MODE=\"0660\""),
                 qPrintable(platform.details.front()));
    }
    QVERIFY(!port.isOpen());

    holder.pty.writeAtMaster("still mine\n");
    QTRY_COMPARE(holder.find<ReceiveView>("DISPLAY")->lines().text(), QByteArray("still mine\r\n"));
    QVERIFY(holder.platform.messages.isEmpty());
    QVERIFY(holder.platform.exceptions.isEmpty());
}

// The window shows what the port says, whatever the port: the kind of failure in the window's
// words (the port's own reason where the kind is no known one), then the advice; a failure
// without advice shows that alone.
void TestPortOpenFailures::scriptedFailureIsShownAsThePortGaveIt() {
    TestPlatform platform;
    FakeSerialPort port;
    port.failures["open"] = {"COM1: scripted", 1, SerialErrorCode::Busy, "close the other one"};
    port.failures["open COM2 9600,N,8,1"] = {"COM2: no advice", 1};
    Session session(port);
    MainWindow window(session, platform);
    window.start();
    auto* portBox = window.findChild<QComboBox*>("U_Port");
    portBox->setCurrentIndex(1);
    emit portBox->activated(1);
    QCOMPARE(platform.messages, QStringList({kPortMissing, kPortMissing}));
    QCOMPARE(platform.details,
             QStringList({"另一个程序正占用设备\n\nclose the other one", "COM2: no advice"}));
}

QTEST_MAIN(TestPortOpenFailures)
#include "tst_port_open_failures.moc"
