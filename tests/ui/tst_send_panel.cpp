// SPDX-License-Identifier: GPL-3.0-or-later
// The send panel's controls, its start-up and the manual send.
#include "accessible_name.h"
#include "send_panel_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

// A port that notes every write and the bytes counted as transmitted when it came.
class WatchedPort : public FakeSerialPort {
  public:
    QByteArrayList writes;
    // Has to be set before the first write, since calling an empty std::function throws.
    std::function<qint64()> counted;
    // Runs parallel to `writes`: entry n is the count found when write n came in.
    QList<qint64> countedAtWrite;

    // Takes both notes before the fake port gets the bytes. A panel that counts after the write
    // returns is therefore seen here with its old count.
    void write(QByteArrayView bytes) override {
        // The view is valid during the call only, so the bytes are copied.
        writes << bytes.toByteArray();
        countedAtWrite << counted();
        FakeSerialPort::write(bytes);
    }
};

QString captionOf(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    // For panels and input fields, which show no caption. A null string compares equal to the ""
    // in their rows.
    return QString();
}

} // namespace

// Checks the panel from its layout through its start to the manual send. Most tests use the
// fixture, in which a click on the send button ends in the fake port, a signal with the byte
// count, or a text noted by the test platform. The layout tests compare against fixed rows, and
// two tests hold back start() to see the state before it.
class TestSendPanel : public QObject {
    Q_OBJECT
  private slots:
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void textsBeforeStart();
    void startUpStates();
    void sendAreaTakesTheAddedWidth_data();
    void sendAreaTakesTheAddedWidth();

    void sendsEveryByteButLineBreaks_data();
    void sendsEveryByteButLineBreaks();
    void handsTheAreaOverInOneWriteThenCountsIt();
    void nothingWhilePortNotWanted();
    void failedWriteSendsAndCountsNothing();
    void everyFailingClickIsShown();
};

// Positions are relative to the parent named in the row. Panel6 starts at x = 1 and is 168 wide,
// so Send_Box begins right beside it at 169.
void TestSendPanel::controlsAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry"); // a label's size is that of its caption
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("accessibleName"); // checked when not empty

    QTest::newRow("Panel6") << "Panel6"
                            << "SendArea" << QRect(1, 1, 168, 75) << ""
                            << "";
    QTest::newRow("S_Clear") << "S_Clear"
                             << "Panel6" << QRect(8, 5, 73, 25) << "清空发送区"
                             << "清空发送区";
    QTest::newRow("Panel8") << "Panel8"
                            << "Panel6" << QRect(117, 3, 49, 25) << ""
                            << "";
    QTest::newRow("Label7") << "Label7"
                            << "Panel8" << QRect(0, 0, 49, 25) << "发送区:"
                            << "";
    QTest::newRow("Auto_Send") << "Auto_Send"
                               << "Panel6" << QRect(8, 33, 81, 17) << "自动发送"
                               << "自动发送";
    // The empty size marks a label that sizes itself to its caption, and the blanks at the end
    // belong to that caption. Label7 has a fixed size and is compared in full.
    QTest::newRow("Label8") << "Label8"
                            << "Panel6" << QRect(6, 57, 0, 0) << "周期:         "
                            << "";
    // The field has no caption of its own. Its accessible name joins the words of the labels to
    // its left and right.
    QTest::newRow("AutoSend_Time") << "AutoSend_Time"
                                   << "Panel6" << QRect(35, 52, 46, 21) << ""
                                   << "周期 毫秒";
    QTest::newRow("Label9") << "Label9"
                            << "Panel6" << QRect(84, 57, 0, 0) << "毫秒   "
                            << "";
    QTest::newRow("Send_Button") << "Send_Button"
                                 << "Panel6" << QRect(117, 31, 49, 41) << "发送"
                                 << "发送";
    QTest::newRow("Send_Box") << "Send_Box"
                              << "SendArea" << QRect(169, 1, 517, 75) << ""
                              << "发送区";
}

void TestSendPanel::controlsAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QString, accessibleName);

    SendPanelFixture f;
    auto* widget = f.band.findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    // Such a label's size depends on the font in use, so its position is compared with the row and
    // its size with its own size hint.
    if (qobject_cast<QLabel*>(widget) && geometry.isEmpty()) {
        QCOMPARE(widget->pos(), geometry.topLeft());
        QCOMPARE(widget->size(), widget->sizeHint());
    } else {
        QCOMPARE(widget->geometry(), geometry);
    }
    QCOMPARE(captionOf(widget), caption);
    if (!accessibleName.isEmpty())
        QCOMPARE(accessibleNameOf(widget), accessibleName);
}

void TestSendPanel::textsBeforeStart() {
    // With false the fixture does not start the panel. The fields then still show their object
    // names, and no file state has been announced.
    SendPanelFixture f(false);
    QCOMPARE(f.period.text(), "AutoSend_Time");
    QCOMPARE(f.sendBox.text(), "Send_Box");
    QCOMPARE(f.timer2.interval(), 1000);
    QVERIFY(!f.timer2.enabled());
    QVERIFY(f.fileStates.isEmpty());
}

void TestSendPanel::startUpStates() {
    SendPanelFixture f(false);
    // The spies are connected before start(), so they catch the changes that it makes.
    QSignalSpy areaChanges(&f.sendBox, &Memo::changed);
    QSignalSpy periodChanges(&f.period, &LineEdit::changed);
    f.panel.start();

    QCOMPARE(f.sendBox.text(), QString());
    QCOMPARE(areaChanges.size(), 0); // emptied without a change event
    QCOMPARE(f.period.text(), "1000");
    // Unlike the send area, the field is set with its change event, so the period goes through the
    // same handler as typed text.
    QCOMPARE(periodChanges.size(), 1); // its change handler ran
    QCOMPARE(f.timer2.interval(), 1000);
    QVERIFY(!f.timer2.enabled());
    // Idle is announced exactly once at the start, so listeners get a first state without asking.
    QCOMPARE(f.announcedStates(), QList<FileSender::State>{FileSender::State::Idle});
    QVERIFY(f.sendButton.isEnabled());
    QVERIFY(f.autoSend.isEnabled());
    QVERIFY(!f.autoSend.isChecked());
    QCOMPARE(f.platform.messages, QStringList());
    QCOMPARE(f.platform.exceptions, QStringList());
    QCOMPARE(f.port.output, QByteArray());
}

void TestSendPanel::sendAreaTakesTheAddedWidth_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::newRow("start-up width") << 687;
    QTest::newRow("maximized") << 1920;
}

void TestSendPanel::sendAreaTakesTheAddedWidth() {
    QFETCH(int, windowWidth);

    SendPanelFixture f;
    // Qt holds back resize events of hidden widgets, so the band is shown before its size is
    // changed.
    f.band.show();
    f.band.resize(windowWidth, 104);
    f.panel.resize(windowWidth, 76);
    // 169 pixels lie to the left of the area and 1 to the right, together 170: a width of 687
    // leaves 517, and 1920 leaves 1750. The controls in Panel6 keep their place and size.
    QCOMPARE(f.sendBox.geometry(), QRect(169, 1, windowWidth - 170, 75));
    QCOMPARE(f.band.findChild<QWidget*>("Panel6")->geometry(), QRect(1, 1, 168, 75));
}

void TestSendPanel::sendsEveryByteButLineBreaks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("two lines") << "AB\nC" << QByteArray("ABC");
    QTest::newRow("double-byte character") << QString::fromUtf8("发") << QByteArray("\xb7\xa2");
    QTest::newRow("tab and text") << QString::fromUtf8("a\t发送")
                                  << QByteArray("a\t\xb7\xa2\xcb\xcd");
    QTest::newRow("empty") << QString() << QByteArray();
    // Once the breaks are dropped nothing is left, so this row expects no write and no count, just
    // like the empty one.
    QTest::newRow("line breaks only") << "\n\n\n" << QByteArray();
}

void TestSendPanel::sendsEveryByteButLineBreaks() {
    QFETCH(QString, text);
    QFETCH(QByteArray, sent);

    SendPanelFixture f;
    f.sendBox.setText(text);
    f.sendButton.click();

    QCOMPARE(f.port.output, sent);
    // Counted once for the whole send; nothing handed over, nothing counted.
    QCOMPARE(f.sent.size(), sent.isEmpty() ? 0 : 1);
    QCOMPARE(f.transmitted(), sent.size());
    QCOMPARE(f.platform.exceptions, QStringList());
    QCOMPARE(f.sendBox.text(), text); // the send leaves the area as it was
}

void TestSendPanel::handsTheAreaOverInOneWriteThenCountsIt() {
    // The parts are put together by hand because the session needs the watching port. Their order
    // matters: the panel is declared after the band that is its parent, so it is destroyed first
    // and the band does not try to delete it.
    TestPlatform platform;
    WatchedPort port;
    Session session(port);
    session.open();
    QWidget band;
    SendPanel panel(session, platform, &band);
    panel.start();
    QSignalSpy sent(&panel, &SendPanel::bytesSent);
    // Counts the signals, not the bytes. The value 0 noted at the write shows that the signal had
    // not been emitted yet.
    port.counted = [&sent] { return qint64(sent.size()); };

    namedChild<Memo>(band, "Send_Box").setText("AB\nC");
    namedChild<QPushButton>(band, "Send_Button").click();

    QCOMPARE(port.writes, QByteArrayList{"ABC"});
    QCOMPARE(port.countedAtWrite, QList<qint64>{0}); // counted after the port took the bytes
    QCOMPARE(sent.size(), 1);
    // A, B and C make 3; the dropped line break is not counted.
    QCOMPARE(sent.first().at(0).toLongLong(), 3);
}

void TestSendPanel::nothingWhilePortNotWanted() {
    SendPanelFixture f;
    f.sendBox.setText("ABC");
    // A click now does nothing and reports nothing. The text stays in the area, so the same click
    // sends it once the port is wanted again.
    f.session.setWanted(false);
    f.sendButton.click();

    QCOMPARE(f.port.output, QByteArray());
    QCOMPARE(f.sent.size(), 0);
    QCOMPARE(f.platform.exceptions, QStringList());

    f.session.setWanted(true);
    f.sendButton.click();
    QCOMPARE(f.port.output, QByteArray("ABC"));
}

void TestSendPanel::failedWriteSendsAndCountsNothing() {
    SendPanelFixture f;
    // The number says how many writes fail: 1 stands for the next one, and -1, used below, for all
    // that follow.
    f.port.failures["write"] = {"write failed", 1};
    f.sendBox.setText("ABCD");
    f.sendButton.click();

    QCOMPARE(f.port.output, QByteArray());
    QCOMPARE(f.sent.size(), 0);
    QCOMPARE(f.platform.exceptions, QStringList{"write failed"});
    // The text is kept, so the user can press the button again.
    QCOMPARE(f.sendBox.text(), "ABCD");
}

void TestSendPanel::everyFailingClickIsShown() {
    SendPanelFixture f;
    f.port.failures["write"] = {"device gone", -1};
    f.sendBox.setText("A");
    f.sendButton.click();
    f.sendButton.click();

    // Two clicks give two reports of the same text. A click is the user's own act and needs an
    // answer, while the automatic send shows a repeated failure once.
    QCOMPARE(f.platform.exceptions, QStringList({"device gone", "device gone"}));
    QCOMPARE(f.sent.size(), 0);
}

QTEST_MAIN(TestSendPanel)
#include "tst_send_panel.moc"
