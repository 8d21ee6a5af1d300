// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp936.h"
#include "receive_panel_fixture.h"
#include "ui/choices/settings_keys.h"
#include "ui/controls/check_box.h"
#include "ui/receive/text_encoding_menu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <algorithm>

namespace {

using Fixture = ReceivePanelFixture;

TextEncodingMenu* encodingMenu(Fixture& f) {
    return f.find<TextEncodingMenu>("textEncodingMenu");
}

QAction* item(Fixture& f, const QString& text) {
    for (QAction* action : encodingMenu(f)->actions())
        if (action->text() == text)
            return action;
    qFatal("no encoding %s", qPrintable(text));
}

} // namespace

// The text display's encoding, chosen in the receive area's right-click menu.
class TestReceivePanelEncoding : public QObject {
    Q_OBJECT
  private slots:
    void init() { QSettings().clear(); }
    void menuHoldsSearchAndEncoding();
    void startsWithGbAndTheStartUpStates();
    void choosingAnEncodingReadsTheAreaAgainAndTellsTheSendArea();
    void bytesThatAreNoCharacterAreMarkedAndSavedRaw();
    void choiceIsRememberedBetweenRuns();
    void saysOnceWhenTheDeviceSeemsToSendUtf8();
};

void TestReceivePanelEncoding::menuHoldsSearchAndEncoding() {
    Fixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    ReceiveView* view = f.view();
    QVERIFY(view->toolTip().contains("右键"));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                            view->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(view->viewport(), &event);
    QMenu* menu = nullptr;
    // The assignment sits inside the condition so that it is made again at each retry: the popup
    // may not be active yet when the event has just been sent, and menu has to hold the one
    // finally found.
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QStringList texts;
    QAction* find = nullptr;
    for (QAction* action : menu->actions()) {
        texts << action->text();
        if (action->text() == "查找...")
            find = action;
    }
    QVERIFY2(texts.contains("文本编码"), qPrintable(texts.join(',')));
    QVERIFY(find);
    QCOMPARE(find->shortcut(), QKeySequence(QKeySequence::Find));
    QStringList encodings;
    // An asterisk after the checked text lets one comparison cover the order, the wording and
    // which single encoding is on.
    for (QAction* action : encodingMenu(f)->actions())
        encodings << action->text() + (action->isChecked() ? "*" : "");
    QCOMPARE(encodings, QStringList({"GB (国标码)*", "UTF-8", "Latin-1"}));
    menu->close();
}

void TestReceivePanelEncoding::startsWithGbAndTheStartUpStates() {
    Fixture f;
    QCOMPARE(f.session.textEncoding(), TextEncoding::Gb);
    QCOMPARE(f.lines().encoding(), TextEncoding::Gb);
    QVERIFY(!f.find<CheckBox>("T_TypeSet")->isChecked());
    QVERIFY(f.find<CheckBox>("T_AutoClear")->isChecked());
    f.receiveAll("\xB7\xA2\xCB\xCD");
    QCOMPARE(f.shownBlocks(), QStringList({"发送"}));
}

// The lines already shown are read again; the bytes stay, and later bytes come in the new
// encoding.
void TestReceivePanelEncoding::choosingAnEncodingReadsTheAreaAgainAndTellsTheSendArea() {
    Fixture f;
    QSignalSpy changed(&f.session, &Session::textEncodingChanged);
    f.receiveAll("\xE4\xB8\xAD\xE6\x96\x87\r\n");
    item(f, "UTF-8")->trigger();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.front().front().value<TextEncoding>(), TextEncoding::Utf8);
    QCOMPARE(f.session.textEncoding(), TextEncoding::Utf8);
    QCOMPARE(f.shownBlocks(), QStringList({"中文", ""}));
    f.receiveAll("\xE6\xB8\xA9\xE5\xBA\xA6 23\xC2\xB0"
                 "C");
    QCOMPARE(f.shownBlocks(), QStringList({"中文", "温度 23°C"}));
    QCOMPARE(f.lines().text(), QByteArray("\xE4\xB8\xAD\xE6\x96\x87\r\r\n"
                                          "\xE6\xB8\xA9\xE5\xBA\xA6 23\xC2\xB0"
                                          "C"));
    // Choosing the checked one again changes nothing.
    item(f, "UTF-8")->trigger();
    QCOMPARE(changed.size(), 1);
    item(f, "Latin-1")->trigger();
    QCOMPARE(changed.size(), 2);
    QCOMPARE(f.shownBlocks().back(), "\u00E6\u00B8\u00A9\u00E5\u00BA\u00A6 23\u00C2\u00B0C");
}

void TestReceivePanelEncoding::bytesThatAreNoCharacterAreMarkedAndSavedRaw() {
    Fixture f;
    item(f, "UTF-8")->trigger();
    // A lone continuation byte, a truncated character, an overlong form, a surrogate and a
    // code point past U+10FFFF, each between text.
    const QByteArray stream = "a\x80"
                              "b\xE4\xB8"
                              "c\xC0\xAF"
                              "d\xED\xA0\x80"
                              "e\xF4\x90\x80\x80"
                              "f\xE4\xB8\xAD";
    f.receiveAll(stream);
    const QString none(QChar(0xFFFD));
    QCOMPARE(f.shownBlocks(),
             QStringList({"a" + none + "b" + none.repeated(2) + "c" + none.repeated(2) + "d" +
                          none.repeated(3) + "e" + none.repeated(4) + "f中"}));
    const QList<QTextLayout::FormatRange> runs = f.view()->document()->begin().textFormats();
    int dimmed = 0;
    for (const QTextLayout::FormatRange& run : runs)
        if (run.format.hasProperty(QTextFormat::ForegroundBrush))
            dimmed += run.length;
    QCOMPARE(dimmed, 12);

    QTemporaryDir dir;
    const QString path = dir.filePath("utf8.txt");
    f.platform.saveAnswers.push_back(path);
    f.find<QPushButton>("T_Save")->click();
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), stream);
}

void TestReceivePanelEncoding::choiceIsRememberedBetweenRuns() {
    {
        Fixture f;
        item(f, "UTF-8")->trigger();
    }
    QCOMPARE(QSettings().value(SettingsKeys::Receive::TextEncoding).toString(), "UTF-8");
    Fixture again;
    QCOMPARE(again.session.textEncoding(), TextEncoding::Utf8);
    QVERIFY(item(again, "UTF-8")->isChecked());
    again.receiveAll("\xE4\xB8\xAD");
    QCOMPARE(again.shownBlocks(), QStringList({"中"}));
    // The window's controls start in their start-up states all the same.
    QVERIFY(!again.find<CheckBox>("T_TypeSet")->isChecked());
    QVERIFY(again.find<CheckBox>("T_AutoClear")->isChecked());
    QCOMPARE(again.panel->format(), DisplayFormat::Text);

    QSettings().setValue(SettingsKeys::Receive::TextEncoding, "no such encoding");
    Fixture unknown;
    QCOMPARE(unknown.session.textEncoding(), TextEncoding::Gb);
}

// The text display reads GB: a UTF-8 log gets a note, once for each opening of the port, that
// names where UTF-8 is chosen, short enough for the status strip with its words for the tooltip;
// choosing an encoding ends it. GB text, the other displays and another encoding get none.
void TestReceivePanelEncoding::saysOnceWhenTheDeviceSeemsToSendUtf8() {
    Fixture f;
    QSignalSpy notes(f.panel.get(), &ReceivePanel::noteChanged);
    const auto shown = [&notes] {
        return std::count_if(notes.begin(), notes.end(), [](const QList<QVariant>& note) {
            return !note[0].toString().isEmpty();
        });
    };
    const QString log =
        QString::fromUtf8("[I] 系统启动, 版本 1.2.3\r\n[I] 温度传感器初始化完成\r\n");
    f.receiveAll(toCp936(log));
    QCOMPARE(notes.count(), 0);

    // Another board on the port, opened again: its log's characters split between reads.
    f.session.setWanted(false);
    f.session.setWanted(true);
    const QByteArray utf8 = log.toUtf8();
    f.receiveAll(utf8.left(7));
    f.receiveAll(utf8.mid(7));
    QCOMPARE(notes.count(), 1);
    const QString note = notes.first().at(0).toString();
    const QString words = notes.first().at(1).toString();
    QVERIFY2(note.contains("UTF-8") && note.contains(QString::fromUtf8("文本编码")),
             qPrintable(note));
    QVERIFY2(words.contains("UTF-8") && words.contains(QString::fromUtf8("右键菜单")),
             qPrintable(words));
    QCOMPARE(f.session.textEncoding(), TextEncoding::Gb);
    f.receiveAll(utf8);
    QCOMPARE(notes.count(), 1);

    // Opened again, the port gets its note again; the hex display and UTF-8 chosen get none,
    // and the choice ends the note that stands.
    f.session.setWanted(false);
    f.session.setWanted(true);
    f.find<CheckBox>("T_TypeSet")->click();
    f.receiveAll(utf8);
    QCOMPARE(shown(), 1);
    f.find<CheckBox>("T_TypeSet")->click();
    f.receiveAll(utf8);
    QCOMPARE(shown(), 2);
    item(f, "UTF-8")->trigger();
    QCOMPARE(notes.last().at(0).toString(), QString());
    f.receiveAll(utf8);
    QCOMPARE(shown(), 2);
    // Said once for this opening: GB chosen again brings no second note.
    item(f, QString::fromUtf8("GB (国标码)"))->trigger();
    f.receiveAll(utf8);
    QCOMPARE(shown(), 2);
    QCOMPARE(f.platform.exceptions, QStringList());
}

QTEST_MAIN(TestReceivePanelEncoding)
#include "tst_receive_panel_encoding.moc"
