// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/remote_address.h"

#include <QTest>

Q_DECLARE_METATYPE(RemoteAddress::Kind)

class TestRemoteAddress : public QObject {
    Q_OBJECT

  private slots:
    void readsAddresses_data();
    void readsAddresses();
    void refusesMalformedAddresses_data();
    void refusesMalformedAddresses();
    void tellsAddressesFromPaths_data();
    void tellsAddressesFromPaths();
};

void TestRemoteAddress::readsAddresses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<RemoteAddress::Kind>("kind");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("written");

    using Kind = RemoteAddress::Kind;
    QTest::newRow("raw TCP, IPv4")
        << "tcp://127.0.0.1:2000" << Kind::Raw << "127.0.0.1" << 2000 << "tcp://127.0.0.1:2000";
    QTest::newRow("telnet, a name") << "telnet://lab-host.example:23" << Kind::Telnet
                                    << "lab-host.example" << 23 << "telnet://lab-host.example:23";
    // The host is kept without its brackets, and text() puts them back so that the port can be
    // told apart.
    QTest::newRow("port control, IPv6 loopback") << "rfc2217://[::1]:4001" << Kind::ComPortControl
                                                 << "::1" << 4001 << "rfc2217://[::1]:4001";
    QTest::newRow("full IPv6") << "rfc2217://[fe80::1:2:3:4]:65535" << Kind::ComPortControl
                               << "fe80::1:2:3:4" << 65535 << "rfc2217://[fe80::1:2:3:4]:65535";
    // The scheme is read in either case but written in lower case, so the written form differs
    // from the input here.
    QTest::newRow("scheme in capitals") << "RFC2217://board7:2001" << Kind::ComPortControl
                                        << "board7" << 2001 << "rfc2217://board7:2001";
    QTest::newRow("lowest port") << "tcp://localhost:1" << Kind::Raw << "localhost" << 1
                                 << "tcp://localhost:1";
}

void TestRemoteAddress::readsAddresses() {
    QFETCH(QString, text);
    QFETCH(RemoteAddress::Kind, kind);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, written);

    const RemoteAddressResult result = parseRemoteAddress(text);
    // A failing QVERIFY2 returns from the test, so the address below is read only from an accepted
    // result, and the log shows the parser's error.
    QVERIFY2(result.accepted(), qPrintable(result.error));
    QCOMPARE(result.address->kind, kind);
    QCOMPARE(result.address->host, host);
    // QCOMPARE wants the same type on both sides, hence the cast to the column's int.
    QCOMPARE(int(result.address->port), port);
    QCOMPARE(result.address->text(), written);
    // Of the three kinds, only port control may report that it carries settings.
    QCOMPARE(result.address->carriesSettings(), kind == RemoteAddress::Kind::ComPortControl);
    // What is written reads back as the same address.
    QCOMPARE(parseRemoteAddress(written).address, result.address);
}

void TestRemoteAddress::refusesMalformedAddresses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason"); // a part of the message, untranslated

    QTest::newRow("unknown scheme") << "ssh://host:22"
                                    << "未知的地址种类 ssh://";
    QTest::newRow("no port") << "tcp://host"
                             << "主机后面要有端口";
    QTest::newRow("empty port") << "tcp://host:"
                                << "端口必须是";
    QTest::newRow("port zero") << "tcp://host:0"
                               << "1 至 65535";
    // One past the highest port, 65535, which the table of good addresses accepts.
    QTest::newRow("port too large") << "tcp://host:65536"
                                    << "1 至 65535";
    QTest::newRow("port not a number") << "tcp://host:http"
                                       << "端口必须是";
    // Number conversions such as strtol take a leading plus sign, so a port that merely converts
    // is not enough.
    QTest::newRow("signed port") << "tcp://host:+20"
                                 << "端口必须是";
    QTest::newRow("no host") << "telnet://:23"
                             << "缺少主机";
    // Without brackets the colons of the address can't be told from the one before the port, so
    // the message has to mention brackets.
    QTest::newRow("IPv6 without brackets") << "tcp://::1:2000"
                                           << "方括号";
    QTest::newRow("unclosed bracket") << "tcp://[::1:2000"
                                      << "右括号";
    QTest::newRow("no IPv6 in brackets") << "tcp://[host]:2000"
                                         << "不是 IPv6 地址";
    QTest::newRow("two double colons") << "tcp://[1::2::3]:2000"
                                       << "不是 IPv6 地址";
    QTest::newRow("nothing after the bracket") << "tcp://[::1]2000"
                                               << "主机后面要有端口";
    QTest::newRow("space in the host") << "tcp://my host:2000"
                                       << "不是主机名或地址";
    // The characters would do for a host name, but four numbers with dots are held to the IPv4
    // limit of 255 each.
    QTest::newRow("IPv4 out of range") << "tcp://300.1.1.1:2000"
                                       << "不是主机名或地址";
    QTest::newRow("IPv4 too short") << "tcp://10.1.1:2000"
                                    << "不是主机名或地址";
    QTest::newRow("hyphen at a label's end") << "tcp://host-.lab:2000"
                                             << "不是主机名或地址";
    // Everything after the host's colon counts as the port, so 2000/x fails as a number and no
    // path is split off.
    QTest::newRow("path after the port") << "tcp://host:2000/x"
                                         << "端口必须是";
    QTest::newRow("no scheme") << "host:2000"
                               << "tcp://、telnet:// 或 rfc2217://";
}

void TestRemoteAddress::refusesMalformedAddresses() {
    QFETCH(QString, text);
    QFETCH(QString, reason);

    const RemoteAddressResult result = parseRemoteAddress(text);
    QVERIFY(!result.accepted());
    // Only part of the message is compared, so the wording around it can change. The parts are
    // Chinese source text, so the test relies on no translation being loaded.
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
}

void TestRemoteAddress::tellsAddressesFromPaths_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("remote");

    QTest::newRow("address") << "rfc2217://h:1" << true;
    // The form decides here, not validity: a text with a known scheme counts as an address even
    // with nothing after it.
    QTest::newRow("malformed address") << "tcp://" << true;
    QTest::newRow("device path") << "/dev/ttyUSB0" << false;
    // A colon alone must not turn a path into an address.
    QTest::newRow("relative path with a colon") << "dir/a:b" << false;
    QTest::newRow("empty") << "" << false;
}

void TestRemoteAddress::tellsAddressesFromPaths() {
    QFETCH(QString, text);
    QFETCH(bool, remote);
    QCOMPARE(isRemoteAddress(text), remote);
}

QTEST_GUILESS_MAIN(TestRemoteAddress)
#include "tst_remote_address.moc"
