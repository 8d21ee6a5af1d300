// SPDX-License-Identifier: GPL-3.0-or-later
// The right-click menu of the send area and the send button: line endings, hex send and the
// texts last sent by hand, remembered between runs; and the encoding the area is sent in.
#include "send_panel_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QTest>

namespace {

const QString kEndings = QString::fromUtf8("行尾");
const QString kHex = QString::fromUtf8("十六进制发送");
const QString kHistory = QString::fromUtf8("历史记录");
const QString kQuickSend = QString::fromUtf8("快捷发送...");
const QString kRunScript = QString::fromUtf8("运行脚本…");
const QString kTransfer = QString::fromUtf8("传输文件…");
const QString kChecksum = QString::fromUtf8("校验");
const QString kTurnRound = QString::fromUtf8("高低字节互换");
const QString kMore = QString::fromUtf8("更多…");

// The offscreen platform warns on every popup that it cannot raise it or grab the keyboard;
// those two notes are dropped, every other message goes on.
QtMessageHandler g_nextHandler = nullptr;
void dropPopupNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_nextHandler(type, context, message);
}

// The menu a right-click on the widget opens.
QMenu* openMenu(QWidget& widget) {
    emit widget.customContextMenuRequested(QPoint(4, 4));
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* entry(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The texts of a menu's entries, separators left out.
QStringList entryTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// Opens the widget's menu, chooses the entry at the end of the path and lets the menu close.
// False when an entry is missing or disabled.
bool choose(QWidget& widget, const QStringList& path) {
    QMenu* menu = openMenu(widget);
    if (!menu)
        return false;
    QAction* action = nullptr;
    for (const QString& text : path) {
        action = entry(*menu, text);
        if (!action || !action->isEnabled())
            break;
        if (action->menu())
            menu = action->menu();
    }
    const bool found = action && action->isEnabled() && action->text() == path.last();
    if (found)
        action->trigger();
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    return found;
}

// The history's entries as its submenu shows them, the end entries left out.
QStringList shownHistory(QWidget& widget) {
    QMenu* menu = openMenu(widget);
    if (!menu)
        return {QStringLiteral("no menu")};
    QStringList texts = entryTexts(*entry(*menu, kHistory)->menu());
    texts.removeAll(QString::fromUtf8("清除历史记录"));
    texts.removeAll(QString::fromUtf8("(无)"));
    menu->close();
    return texts;
}

// The checksum entries of a menu; those checked are added to checked.
QStringList shownChecksums(QWidget& widget, QStringList* checked) {
    QMenu* menu = openMenu(widget);
    if (!menu)
        return {QStringLiteral("no menu")};
    const QMenu* sub = entry(*menu, kChecksum)->menu();
    for (const QAction* action : sub->actions())
        if (action->isChecked())
            *checked << action->text();
    const QStringList texts = entryTexts(*sub);
    menu->close();
    return texts;
}

} // namespace

class TestSendPanelMenu : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { g_nextHandler = qInstallMessageHandler(dropPopupNotes); }
    void init();

    void menuOnAreaAndButton();
    void lineEndingOnManualSend_data();
    void lineEndingOnManualSend();
    void lineEndingOnAutoSend();
    void lineEndingOnFileSend_data();
    void lineEndingOnFileSend();
    void hexSend_data();
    void hexSend();
    void malformedHexShownOnceNothingSent_data();
    void malformedHexShownOnceNothingSent();
    void choicesFixedWhileAFileIsSent();
    void historyOfTextsSentByHand();
    void historyKeepsTwentyDistinct();
    void historyEntryPutBack();
    void choicesRememberedByANewPanel();
    void checksumEntries();
    void checksumOnEachSend_data();
    void checksumOnEachSend();
    void checksumByNameOrParameters();
    void checksumRememberedByANewPanel();
    void textEncoding_data();
    void textEncoding();
};

void TestSendPanelMenu::init() {
    QSettings().clear();
}

void TestSendPanelMenu::menuOnAreaAndButton() {
    SendPanelFixture f;
    QVERIFY(f.sendBox.toolTip().contains(QString::fromUtf8("右键菜单")));

    for (QWidget* widget :
         {static_cast<QWidget*>(&f.sendButton), static_cast<QWidget*>(&f.sendBox)}) {
        QMenu* menu = openMenu(*widget);
        QVERIFY(menu);
        const QStringList texts = entryTexts(*menu);
        QCOMPARE(texts.mid(texts.size() - 8),
                 QStringList({kEndings, QString::fromUtf8("逐行发送…"), kHex, kChecksum, kHistory,
                              kQuickSend, kRunScript, kTransfer}));
        // The area keeps its edit entries before the send entries.
        QCOMPARE(texts.size() > 8, widget == &f.sendBox);

        const QMenu* endings = entry(*menu, kEndings)->menu();
        QCOMPARE(entryTexts(*endings),
                 QStringList({QString::fromUtf8("不发送"), "CR", "LF", "CR LF"}));
        QStringList checked;
        for (const QAction* action : endings->actions()) {
            QVERIFY(action->isCheckable());
            if (action->isChecked())
                checked << action->text();
        }
        QCOMPARE(checked, QStringList{QString::fromUtf8("不发送")});
        QVERIFY(entry(*menu, kHex)->isCheckable());
        QVERIFY(!entry(*menu, kHex)->isChecked());
        QCOMPARE(entryTexts(*entry(*menu, kHistory)->menu()),
                 QStringList{QString::fromUtf8("(无)")});
        menu->close();
    }
    // Opening the menus changed nothing.
    QCOMPARE(f.port.output, QByteArray());
    QCOMPARE(f.sendBox.text(), QString());
}

void TestSendPanelMenu::lineEndingOnManualSend_data() {
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("none") << QString::fromUtf8("不发送") << "AT\nATI" << QByteArray("ATATI");
    QTest::newRow("CR") << "CR"
                        << "AT" << QByteArray("AT\r");
    QTest::newRow("LF") << "LF"
                        << "ls\npwd" << QByteArray("ls\npwd\n");
    QTest::newRow("CR LF") << "CR LF"
                           << "AT" << QByteArray("AT\r\n");
    QTest::newRow("CR LF, final line break ends the line") << "CR LF"
                                                           << "AT\n"
                                                           << QByteArray("AT\r\n");
    QTest::newRow("CR LF, empty line kept") << "CR LF"
                                            << "a\n\nb" << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("CR LF, a line break alone") << "CR LF"
                                               << "\n"
                                               << QByteArray("\r\n");
    QTest::newRow("CR LF, double-byte text")
        << "CR LF" << QString::fromUtf8("发") << QByteArray("\xb7\xa2\r\n");
    QTest::newRow("CR LF, empty area") << "CR LF" << QString() << QByteArray();
}

void TestSendPanelMenu::lineEndingOnManualSend() {
    QFETCH(QString, ending);
    QFETCH(QString, text);
    QFETCH(QByteArray, sent);

    SendPanelFixture f;
    QVERIFY(choose(f.sendButton, {kEndings, ending}));
    f.sendBox.setText(text);
    f.sendButton.click();

    QCOMPARE(f.port.output, sent);
    QCOMPARE(f.transmitted(), sent.size()); // every byte counted, the ending's too
    QCOMPARE(f.platform.messages, QStringList());
    QCOMPARE(f.platform.exceptions, QStringList());
}

void TestSendPanelMenu::lineEndingOnAutoSend() {
    SendPanelFixture f;
    QVERIFY(choose(f.sendBox, {kEndings, "CR"}));
    f.sendBox.setText("AT\nATI");
    f.autoSend.setChecked(true);
    f.ticks(2);
    QVERIFY(choose(f.sendBox, {kEndings, "LF"})); // the next tick sends with the new ending
    f.tick();

    QCOMPARE(f.port.output, QByteArray("AT\rATI\rAT\rATI\rAT\nATI\n"));
    QCOMPARE(f.transmitted(), f.port.output.size());
}

void TestSendPanelMenu::lineEndingOnFileSend_data() {
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("none: line breaks passed over")
        << QString::fromUtf8("不发送") << QByteArray("A\nB\n") << QByteArray("AB");
    QTest::newRow("CR LF") << "CR LF" << QByteArray("A\nB") << QByteArray("A\r\nB\r\n");
    QTest::newRow("LF, file with CR LF")
        << "LF" << QByteArray("A\r\nB\r\n") << QByteArray("A\nB\n");
    QTest::newRow("CR, empty lines") << "CR" << QByteArray("A\n\nB\n") << QByteArray("A\r\rB\r");
}

void TestSendPanelMenu::lineEndingOnFileSend() {
    QFETCH(QString, ending);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, sent);

    SendPanelFixture f;
    QVERIFY(choose(f.sendButton, {kEndings, ending}));
    f.load(file);
    f.startOrStop();
    for (int i = 0; i < 20 && f.fileState() == FileSender::State::Sending; ++i)
        f.tick();

    QCOMPARE(f.fileState(), FileSender::State::Loaded);
    QCOMPARE(f.port.output, sent);
    // One byte a tick, each counted on its own.
    QCOMPARE(f.sent.size(), sent.size());
    QCOMPARE(f.transmitted(), sent.size());
}

void TestSendPanelMenu::hexSend_data() {
    QTest::addColumn<QString>("how"); // "button", "auto-send" or "file send"
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("sent");

    const QString modbus = "01 03 00 00 00 0A C5 CD";
    const QByteArray frame("\x01\x03\x00\x00\x00\x0a\xc5\xcd", 8);
    QTest::newRow("button") << "button" << modbus << frame;
    QTest::newRow("auto-send") << "auto-send" << modbus << frame;
    QTest::newRow("file send") << "file send" << modbus << frame;
    QTest::newRow("lines and commas, no ending added")
        << "button"
        << "0x41,0x54\n0D 0A" << QByteArray("AT\r\n");
    QTest::newRow("file send of lines") << "file send"
                                        << "41 42\n43\n"
                                        << QByteArray("ABC");
    QTest::newRow("empty") << "button" << QString() << QByteArray();
}

void TestSendPanelMenu::hexSend() {
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QByteArray, sent);

    SendPanelFixture f;
    QVERIFY(choose(f.sendBox, {kEndings, "CR LF"}));
    QVERIFY(choose(f.sendBox, {kHex}));
    if (how == "button") {
        f.sendBox.setText(text);
        f.sendButton.click();
    } else if (how == "auto-send") {
        f.sendBox.setText(text);
        f.autoSend.setChecked(true);
        f.tick();
    } else {
        f.load(text.toLatin1());
        f.startOrStop();
        for (int i = 0; i < 40 && f.fileState() == FileSender::State::Sending; ++i)
            f.tick();
    }

    QCOMPARE(f.port.output, sent);
    QCOMPARE(f.transmitted(), sent.size());
    QCOMPARE(f.platform.messages, QStringList());
    // With hex send the text writes its own line breaks: the ending is not offered.
    QVERIFY(!choose(f.sendBox, {kEndings, "CR"}));
}

void TestSendPanelMenu::malformedHexShownOnceNothingSent_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << "button";
    QTest::newRow("auto-send") << "auto-send";
    QTest::newRow("file send") << "file send";
}

void TestSendPanelMenu::malformedHexShownOnceNothingSent() {
    QFETCH(QString, how);

    SendPanelFixture f;
    QVERIFY(choose(f.sendButton, {kHex}));
    const QString text = "01 02\n03 0G 04 5";
    if (how == "button") {
        f.sendBox.setText(text);
        f.sendButton.click();
    } else if (how == "auto-send") {
        f.sendBox.setText(text);
        f.autoSend.setChecked(true);
        for (int i = 0; i < 3 && f.timer2.enabled(); ++i)
            f.tick(); // a stopped timer ticks no more
        QVERIFY(!f.autoSend.isChecked());
        QVERIFY(!f.timer2.enabled()); // stopped at the first failure
    } else {
        f.load(text.toLatin1());
        f.startOrStop();
        QCOMPARE(f.fileState(), FileSender::State::Loaded); // the send did not start
        QVERIFY(!f.timer2.enabled());
    }

    QCOMPARE(f.platform.messages,
             QStringList{QString::fromUtf8("十六进制发送|第 2 行第 4 列的“0G”不是十六进制字节。\n"
                                           "每个字节写成两位十六进制数字（前面可加 0x），"
                                           "用空格或逗号分隔，也可不分隔。")});
    QCOMPARE(f.port.output, QByteArray());
    QCOMPARE(f.sent.size(), 0);
    QCOMPARE(f.platform.exceptions, QStringList());
    QCOMPARE(f.sendBox.text(), text); // the text stays, to be mended
    QCOMPARE(shownHistory(f.sendBox), QStringList());
}

void TestSendPanelMenu::choicesFixedWhileAFileIsSent() {
    SendPanelFixture f;
    f.load("ABC");
    f.startOrStop();
    QVERIFY(!choose(f.sendBox, {kEndings, "CR"}));
    QVERIFY(!choose(f.sendBox, {kHex}));
    QVERIFY(!choose(f.sendBox, {kChecksum, "CRC-16/MODBUS"}));
    f.tick();
    f.startOrStop(); // stopped: the choices are free again
    QVERIFY(choose(f.sendBox, {kEndings, "CR"}));
    QCOMPARE(f.port.output, QByteArray("A"));
}

void TestSendPanelMenu::historyOfTextsSentByHand() {
    SendPanelFixture f;
    const auto send = [&f](const QString& text) {
        f.sendBox.setText(text);
        f.sendButton.click();
    };
    send("AT");
    send(QString::fromUtf8("ATI 发送"));
    send("AT+GMR\nAT+RST");
    send("AT"); // sent again: moves to the top, kept once
    f.sendBox.setText("auto");
    f.autoSend.setChecked(true);
    f.tick(); // auto-send is not sending by hand
    f.autoSend.setChecked(false);
    send(""); // nothing sent
    f.session.setWanted(false);
    send("port closed"); // nothing sent
    f.session.setWanted(true);
    f.port.failures["write"] = {"write failed", 1};
    send("write failed"); // the port refused it

    QCOMPARE(shownHistory(f.sendButton), QStringList({"AT", QString::fromUtf8("AT+GMR↵AT+RST"),
                                                      QString::fromUtf8("ATI 发送")}));
    QCOMPARE(f.platform.exceptions, QStringList{"write failed"});
}

void TestSendPanelMenu::historyKeepsTwentyDistinct() {
    SendPanelFixture f;
    for (int i = 1; i <= 25; ++i) {
        f.sendBox.setText(QStringLiteral("cmd %1").arg(i));
        f.sendButton.click();
    }
    QStringList newestFirst;
    for (int i = 25; i >= 6; --i)
        newestFirst << QStringLiteral("cmd %1").arg(i);
    QCOMPARE(shownHistory(f.sendBox), newestFirst);

    // A long text and an ampersand are shown as one short line that reads as the text.
    f.sendBox.setText(QString(60, u'x') + "&y");
    f.sendButton.click();
    const QString shown = shownHistory(f.sendBox).first();
    QCOMPARE(shown, QString(39, u'x') + u'…');
    f.sendBox.setText("a&b");
    f.sendButton.click();
    QCOMPARE(shownHistory(f.sendBox).first(), "a&&b");
    QCOMPARE(shownHistory(f.sendBox).size(), 20);
}

void TestSendPanelMenu::historyEntryPutBack() {
    SendPanelFixture f;
    for (const QString& text : {QString("first\nline two"), QString("second")}) {
        f.sendBox.setText(text);
        f.sendButton.click();
    }
    f.sendBox.setText("typed");
    QVERIFY(choose(f.sendBox, {kHistory, QString::fromUtf8("first↵line two")}));
    QCOMPARE(f.sendBox.text(), "first\nline two");

    // While a file is loaded, choosing an entry leaves file mode and shows the entry.
    f.load("file text");
    QCOMPARE(f.fileState(), FileSender::State::Loaded);
    QVERIFY(choose(f.sendButton, {kHistory, "second"}));
    QCOMPARE(f.fileState(), FileSender::State::Idle);
    QCOMPARE(f.sendBox.text(), "second");
    QVERIFY(f.sendButton.isEnabled());
    f.sendButton.click();
    QCOMPARE(f.port.output, QByteArray("firstline twosecondsecond"));

    QVERIFY(choose(f.sendBox, {kHistory, QString::fromUtf8("清除历史记录")}));
    QCOMPARE(shownHistory(f.sendBox), QStringList());
    SendPanelFixture next;
    QCOMPARE(shownHistory(next.sendBox), QStringList()); // the clearing is remembered too
}

void TestSendPanelMenu::choicesRememberedByANewPanel() {
    {
        SendPanelFixture f;
        QVERIFY(choose(f.sendBox, {kEndings, "CR LF"}));
        for (const QString& text :
             {QString("AT"), QString::fromUtf8("发送\n第二行"), QString("AT")}) {
            f.sendBox.setText(text);
            f.sendButton.click();
        }
        QVERIFY(choose(f.sendBox, {kHex}));
    }
    SendPanelFixture next;
    QCOMPARE(shownHistory(next.sendBox), QStringList({"AT", QString::fromUtf8("发送↵第二行")}));
    QVERIFY(choose(next.sendBox, {kHistory, QString::fromUtf8("发送↵第二行")}));
    QCOMPARE(next.sendBox.text(), QString::fromUtf8("发送\n第二行"));

    // Hex send came back on; turned off, the remembered CR LF applies again.
    next.sendBox.setText("41");
    next.sendButton.click();
    QCOMPARE(next.port.output, QByteArray("A"));
    QVERIFY(choose(next.sendBox, {kHex}));
    next.sendButton.click();
    QCOMPARE(next.port.output, QByteArray("A41\r\n"));
    // The specified controls start as specified.
    QCOMPARE(next.period.text(), "1000");
    QVERIFY(!next.autoSend.isChecked());

    SendPanelFixture third;
    third.sendBox.setText("41");
    third.sendButton.click();
    QCOMPARE(third.port.output, QByteArray("41\r\n"));
}

void TestSendPanelMenu::checksumEntries() {
    SendPanelFixture f;
    QStringList checked;
    QCOMPARE(shownChecksums(f.sendButton, &checked),
             QStringList({QString::fromUtf8("无"), "CRC-16/MODBUS", "CRC-16/IBM-3740 (CCITT-FALSE)",
                          "CRC-16/XMODEM", "CRC-8/SMBUS", "CRC-8/MAXIM-DOW", "CRC-32/ISO-HDLC",
                          QString::fromUtf8("SUM8 (字节和)"), QString::fromUtf8("XOR8 (异或)"),
                          "LRC (Modbus ASCII)", kTurnRound, kMore}));
    QCOMPARE(checked, QStringList{QString::fromUtf8("无")});
    // A checksum of one byte has no order to turn round.
    QVERIFY(!choose(f.sendButton, {kChecksum, kTurnRound}));
    QVERIFY(choose(f.sendButton, {kChecksum, QString::fromUtf8("SUM8 (字节和)")}));
    QVERIFY(!choose(f.sendButton, {kChecksum, kTurnRound}));
    QVERIFY(choose(f.sendButton, {kChecksum, "CRC-8/SMBUS"}));
    QVERIFY(!choose(f.sendButton, {kChecksum, kTurnRound}));
    QVERIFY(choose(f.sendButton, {kChecksum, "CRC-16/XMODEM"}));
    QVERIFY(choose(f.sendButton, {kChecksum, kTurnRound}));
}

void TestSendPanelMenu::checksumOnEachSend_data() {
    QTest::addColumn<QString>("how");         // "button", "auto-send" or "history"
    QTest::addColumn<QStringList>("choices"); // menu paths: the menu, a slash, the entry
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("sent");

    const QString modbus = kChecksum + "/CRC-16/MODBUS";
    QTest::newRow("hex frame with CRC-16/MODBUS, low byte first")
        << "button" << QStringList{kHex, modbus} << "01 03 00 00 00 0A"
        << QByteArray::fromHex("01030000000AC5CD");
    QTest::newRow("auto-send, turned round")
        << "auto-send" << QStringList{kHex, modbus, kChecksum + "/" + kTurnRound}
        << "01 03 00 00 00 0A" << QByteArray::fromHex("01030000000ACDC5");
    QTest::newRow("before the line ending, high byte first")
        << "button" << QStringList{kEndings + "/CR LF", kChecksum + "/CRC-16/XMODEM"} << "123456789"
        << QByteArray("123456789\x31\xc3\r\n");
    QTest::newRow("over the line endings inside the text")
        << "button" << QStringList{kEndings + "/CR", kChecksum + QString::fromUtf8("/XOR8 (异或)")}
        << "A\nB" << QByteArray("A\rB\x0e\r");
    QTest::newRow("a history entry sent again")
        << "history" << QStringList{kChecksum + "/LRC (Modbus ASCII)"} << "AB"
        << QByteArray("AB\x7d"
                      "AB\x7d");
    QTest::newRow("an empty area sends nothing")
        << "button" << QStringList{modbus} << QString() << QByteArray();
}

void TestSendPanelMenu::checksumOnEachSend() {
    QFETCH(QString, how);
    QFETCH(QStringList, choices);
    QFETCH(QString, text);
    QFETCH(QByteArray, sent);

    SendPanelFixture f;
    for (const QString& path : choices) {
        // Names hold slashes of their own: the menu is the part before the first one.
        const qsizetype slash = path.indexOf(u'/');
        QVERIFY2(choose(f.sendBox, slash < 0 ? QStringList{path}
                                             : QStringList{path.left(slash), path.mid(slash + 1)}),
                 qPrintable(path));
    }
    f.sendBox.setText(text);
    if (how == "auto-send") {
        f.autoSend.setChecked(true);
        f.tick();
    } else {
        f.sendButton.click();
        if (how == "history") {
            f.sendBox.setText("other");
            QVERIFY(choose(f.sendBox, {kHistory, text}));
            f.sendButton.click();
        }
    }

    QCOMPARE(f.port.output.toHex(' '), sent.toHex(' '));
    QCOMPARE(f.transmitted(), sent.size());
    QCOMPARE(f.platform.messages, QStringList());
}

void TestSendPanelMenu::checksumByNameOrParameters() {
    SendPanelFixture f;
    // A refused text is named and comes back for mending; a name of the catalogue is taken.
    f.platform.textAnswers = {"width=16 poly=0x18005 init=0 refin=false refout=false xorout=0",
                              "crc-16/arc"};
    QVERIFY(choose(f.sendBox, {kChecksum, kMore}));
    QCOMPARE(f.platform.messages,
             QStringList{QString::fromUtf8("校验|poly：0x18005 超出了 16 位的宽度。")});
    QCOMPARE(f.platform.questions.size(), 2);
    QStringList checked;
    QCOMPARE(shownChecksums(f.sendBox, &checked).at(10), "CRC-16/ARC");
    QCOMPARE(checked, QStringList{"CRC-16/ARC"});
    f.sendBox.setText("123456789");
    f.sendButton.click();
    QCOMPARE(f.port.output, QByteArray("123456789\xbb\x3d"));

    // Parameters outside the catalogue; cancelling the next box keeps them.
    const QString custom = "width=8 poly=0x2f init=0x12 refin=false refout=false xorout=0x00";
    f.platform.textAnswers = {custom, std::nullopt};
    QVERIFY(choose(f.sendBox, {kChecksum, kMore}));
    QVERIFY(choose(f.sendBox, {kChecksum, kMore}));
    checked.clear();
    QCOMPARE(shownChecksums(f.sendBox, &checked).at(10), custom);
    QCOMPARE(checked, QStringList{custom});
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.exceptions, QStringList());
}

void TestSendPanelMenu::checksumRememberedByANewPanel() {
    {
        SendPanelFixture f;
        f.platform.textAnswers = {"CRC-32/ISCSI"};
        QVERIFY(choose(f.sendBox, {kChecksum, kMore}));
        QVERIFY(choose(f.sendBox, {kChecksum, kTurnRound}));
    }
    SendPanelFixture next;
    QStringList checked;
    shownChecksums(next.sendButton, &checked);
    QCOMPARE(checked, QStringList({"CRC-32/ISCSI", kTurnRound}));
    next.sendBox.setText("123456789");
    next.sendButton.click();
    // 0xE3069283 turned round.
    QCOMPARE(next.port.output, QByteArray("123456789\x83\x92\x06\xe3"));
}

void TestSendPanelMenu::textEncoding_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("GB") << TextEncoding::Gb << QByteArray("\xb7\xa2:\xa8\xa6");
    QTest::newRow("UTF-8") << TextEncoding::Utf8 << QByteArray("\xe5\x8f\x91:\xc3\xa9");
    QTest::newRow("Latin-1") << TextEncoding::Latin1 << QByteArray("?:\xe9");
}

void TestSendPanelMenu::textEncoding() {
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, sent);

    SendPanelFixture f;
    f.session.setTextEncoding(encoding);
    f.sendBox.setText(QString::fromUtf8("发:é"));
    f.sendButton.click();
    QCOMPARE(f.port.output, sent);
    QCOMPARE(f.transmitted(), sent.size());
}

QTEST_MAIN(TestSendPanelMenu)
#include "tst_send_panel_menu.moc"
