// SPDX-License-Identifier: GPL-3.0-or-later
// Sharing the port from the port column's menu, on the scripted port: the status strip tells
// where the port is shared, who connected and who left, the client's bytes count as sent, an
// address other machines reach is warned of once, and the client's settings reach the port
// (and its boxes) only once allowed.
#include "support/port_server.h"
#include "support/window_fixture.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/panel.h"
#include "ui/port/port_choices.h"
#include "ui/port/port_menu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QSettings>
#include <QTcpSocket>
#include <QTest>

namespace {

constexpr int kWaitMs = 10000;

struct ShareWindow : WindowFixture {
    ShareWindow() { window->show(); }

    // Right-clicks the open button, as the user does, and gives the menu's item whose caption
    // starts with caption; null when there is none.
    [[nodiscard]] QAction* action(const QString& caption) const {
        QWidget* target = find<QWidget>("U_OPEN");
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                                target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &click);
        auto* menu = window->findChild<PortMenu*>();
        menu->hide();
        for (QAction* action : menu->actions())
            if (action->text().startsWith(caption))
                return action;
        return nullptr;
    }
    void choose(const QString& caption) {
        QAction* item = action(caption);
        QVERIFY2(item, qPrintable(caption));
        item->trigger();
    }
    // Shares at the address through the menu and its question.
    void share(const QString& address) {
        platform.textAnswers.push_back(address);
        choose(QStringLiteral("共享端口…"));
    }
    // The status strip's note and its tooltip, "note|words"; empty when none shows.
    [[nodiscard]] QString note() const {
        const auto* label = find<QLabel>("StatusNote");
        return label->isVisible() ? label->text() + u'|' + label->toolTip() : QString();
    }
};

QString localAddress(const QString& scheme, quint16 port) {
    return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(port);
}

} // namespace

class TestPortShareMenu : public QObject {
    Q_OBJECT
  private slots:
    void init() { QSettings().clear(); }

    void statusStripFollowsTheClient();
    void addressOtherMachinesReachIsWarnedOfOnce();
    void clientSettingsReachTheBoxesOnlyOnceAllowed_data();
    void clientSettingsReachTheBoxesOnlyOnceAllowed();
    void addressThatCannotBeSharedIsSaid();
};

// Shared at an address of this machine: no warning; the note names the address, then the
// client, whose bytes reach the port and count in TX, then a second client turned away, then
// that the first left; stopping ends it.
void TestPortShareMenu::statusStripFollowsTheClient() {
    ShareWindow f;
    const quint16 port = PortServer::freePort();
    const QString address = localAddress(QStringLiteral("tcp"), port);
    f.share(address);
    QCOMPARE(f.platform.messages, QStringList());
    QCOMPARE(f.note(), QStringLiteral("共享中|共享于 %1").arg(address));
    QCOMPARE(PortChoices::load().shareAddress, address);

    auto client = std::make_unique<QTcpSocket>();
    client->connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(client->waitForConnected(kWaitMs));
    const QString peer = QStringLiteral("127.0.0.1:%1").arg(client->localPort());
    QTRY_COMPARE_WITH_TIMEOUT(
        f.note(), QStringLiteral("共享: 客户端已连接|%1 已连接到共享端口 %2").arg(peer, address),
        kWaitMs);
    client->write("abc");
    QTRY_COMPARE_WITH_TIMEOUT(f.port.output, QByteArray("abc"), kWaitMs);
    QCOMPARE(f.find<Panel>("TXCount")->caption(), QStringLiteral("TX:3"));
    f.port.receive("board\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(client->bytesAvailable(), qint64(7), kWaitMs);
    QCOMPARE(client->readAll(), QByteArray("board\r\n"));

    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(second.waitForConnected(kWaitMs));
    const QString turnedAway = QStringLiteral("127.0.0.1:%1").arg(second.localPort());
    QTRY_COMPARE_WITH_TIMEOUT(
        f.note(),
        QStringLiteral("共享: 已拒绝客户端|已拒绝 %1: 共享端口一次只接受一个客户端")
            .arg(turnedAway),
        kWaitMs);

    client.reset();
    QTRY_COMPARE_WITH_TIMEOUT(
        f.note(), QStringLiteral("共享: 客户端已离开|%1 已离开共享端口").arg(peer), kWaitMs);

    f.choose(QStringLiteral("停止共享 %1").arg(address));
    QCOMPARE(f.note(), QString());
    QVERIFY(f.action(QStringLiteral("共享端口…")));
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(!late.waitForConnected(kWaitMs));
}

// RFC 2217 has no password: every address but the machine's own is warned of, once a run.
void TestPortShareMenu::addressOtherMachinesReachIsWarnedOfOnce() {
    ShareWindow f;
    const QString everywhere = QStringLiteral("rfc2217://0.0.0.0:%1").arg(PortServer::freePort());
    f.share(everywhere);
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY2(f.platform.messages[0].startsWith(
                 QStringLiteral("共享端口|%1 不只是本机可以连接").arg(everywhere)),
             qPrintable(f.platform.messages[0]));
    QCOMPARE(f.note(), QStringLiteral("共享中|共享于 %1").arg(everywhere));

    f.choose(QStringLiteral("停止共享"));
    f.share(everywhere);
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.note(), QStringLiteral("共享中|共享于 %1").arg(everywhere));
}

void TestPortShareMenu::clientSettingsReachTheBoxesOnlyOnceAllowed_data() {
    QTest::addColumn<bool>("allow");
    QTest::addColumn<QString>("baudAfter");
    QTest::newRow("not allowed (the default)") << false << "9600";
    QTest::newRow("allowed in the menu") << true << "115200";
}

// A client offers the COM-port option and asks for 115200 baud; the answer is the rate in
// force, and the baud box shows it.
void TestPortShareMenu::clientSettingsReachTheBoxesOnlyOnceAllowed() {
    QFETCH(bool, allow);
    QFETCH(QString, baudAfter);
    ShareWindow f;
    QAction* allowed = f.action(QStringLiteral("允许共享的客户端更改串口设置"));
    QVERIFY(allowed && allowed->isCheckable() && !allowed->isChecked());
    if (allow)
        f.choose(QStringLiteral("允许共享的客户端更改串口设置"));
    QCOMPARE(PortChoices::load().shareSettingsAllowed, allow);
    const quint16 port = PortServer::freePort();
    f.share(localAddress(QStringLiteral("rfc2217"), port));

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(client.waitForConnected(kWaitMs));
    client.write(QByteArray::fromHex("fffb2c"
                                     "fffa2c010001c200fff0"));
    const QByteArray answer = QByteArray::fromHex("fffa2c65") +
                              QByteArray::fromHex(baudAfter == u"9600" ? "00002580" : "0001c200") +
                              QByteArray::fromHex("fff0");
    QByteArray heard;
    QTRY_VERIFY_WITH_TIMEOUT((heard += client.readAll()).contains(answer), kWaitMs);
    QCOMPARE(f.find<ComboBox>("U_Bond")->currentText(), baudAfter);
    QCOMPARE(f.session.lineSettings().baudRate, baudAfter.toInt());
    QVERIFY(f.session.isOpen());
}

void TestPortShareMenu::addressThatCannotBeSharedIsSaid() {
    ShareWindow f;
    f.share(QStringLiteral("rfc2217://lab-pi:2217"));
    QCOMPARE(f.platform.messages,
             QStringList{QStringLiteral("共享端口|无法在这个地址上共享端口。")});
    QVERIFY2(f.platform.details[0].contains(u"IP address"), qPrintable(f.platform.details[0]));
    QCOMPARE(f.note(), QString());
    QVERIFY(f.action(QStringLiteral("共享端口…")));
}

QTEST_MAIN(TestPortShareMenu)
#include "tst_port_share_menu.moc"
