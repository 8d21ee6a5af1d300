// SPDX-License-Identifier: GPL-3.0-or-later
// The status strip: counters, keep-on-top, the file send button, the links and close.
#include "test_platform.h"
#include "ui/controls/link_label.h"
#include "ui/controls/panel.h"
#include "ui/status/status_strip.h"

#include "home_address.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The strip on a plain widget standing in for the bottom band, started as at start-up.
struct Strip {
    // The strip is built from the two members above it, and members are destroyed in reverse
    // order, so it goes while the platform and the band still exist. Keep this order.
    TestPlatform platform;
    QWidget band;
    StatusStrip strip{platform, &band};

    Strip() {
        // The strip covers x 1 to 685 of a band 687 wide and y 76 to 102 of one 104 high, which
        // leaves a pixel free on its right and below it.
        band.resize(687, 104);
        strip.setGeometry(1, 76, 685, 27);
        strip.start();
    }
    // Searches the band and everything below it by object name and type. A miss ends the whole run
    // through qFatal, so the tests use the result without a null check.
    template <typename W> [[nodiscard]] W* find(const char* name) {
        W* widget = band.findChild<W*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    [[nodiscard]] QString caption(const char* panel) { return find<Panel>(panel)->caption(); }
};

} // namespace

// Each test of the strip builds its own Strip, so no count, file state or recorded URL passes from
// one test to the next.
class TestStatusStrip : public QObject {
    Q_OBJECT
  private slots:
    void startsWithZeroCountsAndNoFileToSend();
    void oneEventCountsOneWhateverItCarries();
    void transmitCountWrapsAsA32BitNumber();
    void clearingStartsBothCountersAgain();
    // Qt Test pairs this slot with the next by the _data suffix: it fills the table, and the other
    // then runs once for each row. Rename the two together.
    void fileButtonShowsTheFileSend_data();
    void fileButtonShowsTheFileSend();
    void fileButtonsAskTheSendArea();
    void topTogglesAndNamesTheNextClick();
    void updatePageOpensInBrowser();
    void updateAddressToCopyWhereNoBrowserOpens();
    void contactAsksForTheWindowWithTheMakerLine();
    void closeAsksToEndTheProgram();
    void noteStandsInForTheMakerLineWhileShown();
};

void TestStatusStrip::startsWithZeroCountsAndNoFileToSend() {
    Strip s;
    QCOMPARE(s.caption("RXCount"), "RX:0");
    QCOMPARE(s.caption("TXCount"), "TX:0");
    QCOMPARE(s.caption("FrontShow"), "TOP");
    QVERIFY(!s.find<QPushButton>("Send_Files")->isEnabled());
    QCOMPARE(s.find<QPushButton>("Send_Files")->text(), "发送文件");
    // The trailing spaces belong to the label's text and are compared too.
    QCOMPARE(s.find<QLabel>("Label10")->text(), "Halvorn制作V1.2        ");
}

void TestStatusStrip::oneEventCountsOneWhateverItCarries() {
    Strip s;
    // The call takes no size, so the counter can only follow the number of calls: two calls give
    // RX:2.
    s.strip.countReceiveEvent();
    QCOMPARE(s.caption("RXCount"), "RX:1");
    s.strip.countReceiveEvent();
    QCOMPARE(s.caption("RXCount"), "RX:2");
}

void TestStatusStrip::transmitCountWrapsAsA32BitNumber() {
    Strip s;
    s.strip.countSent(3);
    QCOMPARE(s.caption("TXCount"), "TX:3");
    // The 3 already counted is taken off, so the total lands exactly on 2147483647, the largest
    // signed 32-bit value.
    s.strip.countSent(2147483647 - 3);
    QCOMPARE(s.caption("TXCount"), "TX:2147483647");
    // One more has to turn the caption negative; a counter that stopped at its limit or grew wider
    // would fail here.
    s.strip.countSent(1);
    QCOMPARE(s.caption("TXCount"), "TX:-2147483648");
}

void TestStatusStrip::clearingStartsBothCountersAgain() {
    Strip s;
    // Both counters leave zero first, otherwise the checks after the click would pass even if it
    // did nothing.
    s.strip.countReceiveEvent();
    s.strip.countSent(2);
    s.find<QPushButton>("ClearTXRX")->click();
    QCOMPARE(s.caption("RXCount"), "RX:0");
    QCOMPARE(s.caption("TXCount"), "TX:0");
    // Counting again shows that the counts behind the captions were reset too: had only the
    // captions changed, these would read RX:2 and TX:3.
    s.strip.countReceiveEvent();
    s.strip.countSent(1);
    QCOMPARE(s.caption("RXCount"), "RX:1");
    QCOMPARE(s.caption("TXCount"), "TX:1");
}

void TestStatusStrip::fileButtonShowsTheFileSend_data() {
    // The column names and types have to match the QFETCH lines of the test that reads them.
    QTest::addColumn<FileSender::State>("state");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("caption");
    QTest::newRow("no file") << FileSender::State::Idle << false << "发送文件";
    QTest::newRow("file loaded") << FileSender::State::Loaded << true << "发送文件";
    QTest::newRow("file sending") << FileSender::State::Sending << true << "终止发送";
}

void TestStatusStrip::fileButtonShowsTheFileSend() {
    QFETCH(FileSender::State, state);
    QFETCH(bool, enabled);
    QFETCH(QString, caption);
    Strip s;
    // Sending comes first so that each row starts from an enabled button reading "终止发送". The idle
    // row would otherwise pass on the start-up state alone.
    s.strip.showFileState(FileSender::State::Sending);
    s.strip.showFileState(state);
    QCOMPARE(s.find<QPushButton>("Send_Files")->isEnabled(), enabled);
    QCOMPARE(s.find<QPushButton>("Send_Files")->text(), caption);
}

void TestStatusStrip::fileButtonsAskTheSendArea() {
    Strip s;
    // A spy records only what is emitted after it is made, so both come before the clicks.
    QSignalSpy open(&s.strip, &StatusStrip::openFileClicked);
    QSignalSpy send(&s.strip, &StatusStrip::fileSendClicked);
    s.find<QPushButton>("Open_Filse")->click();
    QCOMPARE(open.count(), 1);
    // click() does nothing on a disabled button, and Send_Files starts disabled, so a file has to
    // be loaded first.
    s.strip.showFileState(FileSender::State::Loaded);
    s.find<QPushButton>("Send_Files")->click();
    QCOMPARE(send.count(), 1);
}

void TestStatusStrip::topTogglesAndNamesTheNextClick() {
    Strip s;
    QSignalSpy onTop(&s.strip, &StatusStrip::stayOnTopChanged);
    // The caption names what the next click will do: the click on "TOP" turns keep-on-top on and
    // leaves "OFF" to be read.
    QTest::mouseClick(s.find<Panel>("FrontShow"), Qt::LeftButton);
    QCOMPARE(s.caption("FrontShow"), "OFF");
    QTest::mouseClick(s.find<Panel>("FrontShow"), Qt::LeftButton);
    QCOMPARE(s.caption("FrontShow"), "TOP");
    QCOMPARE(onTop.count(), 2);
    QCOMPARE(onTop.at(0).at(0).toBool(), true);
    QCOMPARE(onTop.at(1).at(0).toBool(), false);
}

void TestStatusStrip::updatePageOpensInBrowser() {
    Strip s;
    QTest::mouseClick(s.find<LinkLabel>("Label11"), Qt::LeftButton);
    // The whole list is compared, so opening the page twice would fail as well.
    QCOMPARE(s.platform.openedUrls, QList<QUrl>({QUrl(QString(kHomeUrl) + "/releases")}));
    QVERIFY(s.platform.messages.isEmpty());
    QVERIFY(s.platform.exceptions.isEmpty());
}

// The address comes in a box the user can copy it from, once the opener has said it failed.
void TestStatusStrip::updateAddressToCopyWhereNoBrowserOpens() {
    Strip s;
    // Has to be set before the click, which is when the strip asks for the page.
    s.platform.urlsOpen = false;
    QTest::mouseClick(s.find<LinkLabel>("Label11"), Qt::LeftButton);
    const QString address = QString(kHomeUrl) + "/releases";
    QCOMPARE(s.platform.openedUrls, QList<QUrl>({QUrl(address)}));
    // The box comes some time after the click, so the check is retried while events run. One entry
    // holds title, message and address, parted by "|".
    QTRY_COMPARE(s.platform.copyableTexts,
                 QStringList("软件升级|没有可以打开升级网页的浏览器。请把下面的网址复制到浏览器中"
                             "打开:|" +
                             address));
    QVERIFY(s.platform.messages.isEmpty());
    QVERIFY(s.platform.exceptions.isEmpty());
}

void TestStatusStrip::contactAsksForTheWindowWithTheMakerLine() {
    Strip s;
    QSignalSpy contact(&s.strip, &StatusStrip::contactRequested);
    QTest::mouseClick(s.find<LinkLabel>("Label12"), Qt::LeftButton);
    // The count is checked first because a failed QCOMPARE leaves the test, which keeps at(0) off
    // an empty spy.
    QCOMPARE(contact.count(), 1);
    QCOMPARE(contact.at(0).at(0).toString(), "Halvorn制作V1.2        ");
}

void TestStatusStrip::closeAsksToEndTheProgram() {
    Strip s;
    QSignalSpy close(&s.strip, &StatusStrip::closeRequested);
    s.find<QPushButton>("Close_Uart")->click();
    QCOMPARE(close.count(), 1);
}

// The contact window still gets the maker's line while a note is shown.
void TestStatusStrip::noteStandsInForTheMakerLineWhileShown() {
    Strip s;
    // isVisible() is true only when the parents are shown too. With the band hidden, the checks
    // for a hidden label would pass whatever the strip did.
    s.band.show();
    auto* note = s.find<QLabel>("StatusNote");
    auto* maker = s.find<QLabel>("Label10");
    QVERIFY(!note->isVisible());
    s.strip.showNote("COM1 已重新连接");
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), "COM1 已重新连接");
    QVERIFY(!maker->isVisible());
    QSignalSpy contact(&s.strip, &StatusStrip::contactRequested);
    QTest::mouseClick(s.find<LinkLabel>("Label12"), Qt::LeftButton);
    QCOMPARE(contact.at(0).at(0).toString(), "Halvorn制作V1.2        ");
    // This second call ends the note, and the two labels change places again.
    s.strip.showNote(QString());
    QVERIFY(!note->isVisible());
    QVERIFY(maker->isVisible());
}

// Supplies main() with an application object, which the widgets need. The moc include below is
// there because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestStatusStrip)
#include "tst_status_strip.moc"
