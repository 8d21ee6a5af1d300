// SPDX-License-Identifier: GPL-3.0-or-later
// The window's language: Chinese as designed by default, English by choice, switched while the
// program runs and remembered when chosen in the menu.
#include "accessible_name.h"
#include "core/command_line.h"
#include "core/cp936.h"
#include "core/receive/line_limits.h"
#include "ui/choices/settings_keys.h"
#include "ui/controls/check_box.h"
#include "ui/controls/line_edit.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/language/language.h"
#include "ui/receive/receive_view.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStyle>
#include <QTest>
#include <QTimer>

namespace {

// What a control shows and says about itself: caption, hint, the name screen readers read and
// the name given to it (a combo box's read name is its text; the given one is the label's).
struct Texts {
    QString caption;
    QString toolTip;
    QString name;
    QString givenName;
    bool operator==(const Texts&) const = default;
};

QString captionOf(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* panel = qobject_cast<Panel*>(widget))
        return panel->caption();
    return QString();
}

// Every named control of the window and of the contact window, by object name.
QMap<QString, Texts> textsOf(const WindowFixture& f) {
    QMap<QString, Texts> texts;
    for (QWidget* top :
         {static_cast<QWidget*>(f.window.get()), static_cast<QWidget*>(f.contact.get())}) {
        // The contact window's controls under "Form2/", apart from the main window's.
        const QString prefix = top == f.contact.get() ? QStringLiteral("Form2/") : QString();
        for (auto* widget : top->findChildren<QWidget*>()) {
            if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_"))
                texts[prefix + widget->objectName()] = {captionOf(widget), widget->toolTip(),
                                                        accessibleNameOf(widget),
                                                        widget->accessibleName()};
        }
    }
    return texts;
}

bool hasChinese(const QString& text) {
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}

// Captions that do not fit: a button's or check box's caption wider than the control, or a
// label whose visible text runs into the next control on its row.
QStringList cutCaptions(QWidget& top) {
    QStringList cut;
    for (auto* button : top.findChildren<QAbstractButton*>()) {
        // A push button draws its caption inside a 2-pixel frame; a check box or radio button
        // beside its indicator.
        const QStyle* style = button->style();
        const bool radio = qobject_cast<QRadioButton*>(button);
        const int beside = qobject_cast<QPushButton*>(button)
                               ? 4
                               : style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth
                                                          : QStyle::PM_IndicatorWidth) +
                                     style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing
                                                              : QStyle::PM_CheckBoxLabelSpacing);
        const int needed = button->fontMetrics().horizontalAdvance(button->text()) + beside;
        if (needed > button->width())
            cut << QStringLiteral("%1 \"%2\": %3 px in %4")
                       .arg(button->objectName(), button->text())
                       .arg(needed)
                       .arg(button->width());
    }
    for (auto* label : top.findChildren<QLabel*>()) {
        QWidget* parent = label->parentWidget();
        if (qobject_cast<Panel*>(parent) && parent->findChildren<QWidget*>().size() == 1) {
            // A caption plate: the label fills its panel.
            if (label->fontMetrics().horizontalAdvance(label->text()) > parent->width() - 4)
                cut << QStringLiteral("%1 \"%2\"").arg(label->objectName(), label->text());
            continue;
        }
        const int end =
            label->x() + label->fontMetrics().horizontalAdvance(label->text().trimmed());
        for (auto* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect other = sibling->geometry();
            const bool sameRow = other.top() < label->geometry().bottom() &&
                                 other.bottom() > label->geometry().top();
            if (sibling != label && sibling->isVisibleTo(&top) && sameRow &&
                other.left() > label->x() && other.left() < end)
                cut << QStringLiteral("%1 \"%2\" runs into %3")
                           .arg(label->objectName(), label->text(), sibling->objectName());
        }
    }
    return cut;
}

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void englishReplacesEveryChineseTextAndChineseComesBackExactly();
    void changedCaptionsFollowTheLanguage();
    void captionsFitInBothLanguages_data();
    void captionsFitInBothLanguages();
    void messagesFollowTheLanguage();
    void unknownLanguageChangesNothing();
    void menuChoiceIsRemembered();
    void stripRightClickOffersTheLanguages();
    void qtOwnTextsFollowTheLanguage();
    void contactWindowFollowsTheLanguageWhileOpen();
    void lineEndingMenuFollowsTheLanguage();
    void receiveAreaTextsMadeLaterFollowTheLanguage();
    void commandLineTextsAreWhollyInTheLanguage_data();
    void commandLineTextsAreWhollyInTheLanguage();
};

void TestLanguage::init() {
    QSettings().clear();
    QVERIFY(applyLanguage("zh"));
}

void TestLanguage::cleanup() {
    applyLanguage("zh");
}

void TestLanguage::englishReplacesEveryChineseTextAndChineseComesBackExactly() {
    WindowFixture f(true, true);
    const QMap<QString, Texts> chinese = textsOf(f);
    QCOMPARE(currentLanguage(), "zh");
    // The window as designed, whatever the system's locale.
    QCOMPARE(chinese["T_Clear"].caption, "清空接收区");
    QCOMPARE(chinese["Label1"].caption, "串口:");
    QCOMPARE(chinese["Label8"].caption, "周期:         ");
    QCOMPARE(chinese["Label12"].caption, "联系我 ");
    QCOMPARE(chinese["Label12"].toolTip, "点击获取联系方式");
    QCOMPARE(chinese["Label10"].caption, "Halvorn制作V1.2        ");
    QCOMPARE(chinese["U_Port"].givenName, "串口");
    QCOMPARE(chinese["DISPLAY"].name, "接收区");
    QCOMPARE(chinese["Form2/Button1"].caption, "确定");
    QCOMPARE(chinese["Form2/Label2"].caption, "Halvorn制作    ");

    QVERIFY(applyLanguage("en"));
    QCOMPARE(currentLanguage(), "en");
    const QMap<QString, Texts> english = textsOf(f);
    QCOMPARE(english.keys(), chinese.keys());
    QStringList stillChinese;
    for (auto it = english.begin(); it != english.end(); ++it) {
        for (const QString& text : {it->caption, it->toolTip, it->name, it->givenName})
            if (hasChinese(text) && !text.contains("Language"))
                stillChinese << it.key() + ": " + text;
    }
    QVERIFY2(stillChinese.isEmpty(), qPrintable(stillChinese.join("; ")));
    QCOMPARE(english["T_Clear"].caption, "Clear RX");
    QCOMPARE(english["Label1"].caption, "Port:");
    QCOMPARE(english["Label12"].toolTip, "Click for the contact details");
    // Screen readers hear the new captions, and the names given to boxes and areas.
    QCOMPARE(english["T_Clear"].name, "Clear RX");
    QCOMPARE(english["Label12"].name, "Contact ");
    QCOMPARE(english["U_Port"].givenName, "Port");
    QCOMPARE(english["U_Status"].name, "Port state");
    QCOMPARE(english["DISPLAY"].name, "Receive area");
    QCOMPARE(english["Send_Box"].name, "Send area");
    QCOMPARE(english["AutoSend_Time"].name, "Period in ms");
    QCOMPARE(english["Form2/Button1"].name, "OK");
    // The geometry stays.
    QCOMPARE(f.window->size(), QSize(687, 428));
    QCOMPARE(f.contact->size(), QSize(241, 114));

    QVERIFY(applyLanguage("zh"));
    const QMap<QString, Texts> back = textsOf(f);
    for (auto it = chinese.begin(); it != chinese.end(); ++it)
        QCOMPARE(back[it.key()], it.value());
}

// Captions that name a state keep naming it after a switch, both ways.
void TestLanguage::changedCaptionsFollowTheLanguage() {
    WindowFixture f(true, true);
    f.find<QPushButton>("T_Stop")->click();
    f.find<QPushButton>("U_OPEN")->click();
    QTest::mouseClick(f.find<Panel>("FrontShow"), Qt::LeftButton);
    QVERIFY(applyLanguage("en"));
    QCOMPARE(f.find<QPushButton>("T_Stop")->text(), "Resume");
    QCOMPARE(f.find<QPushButton>("U_OPEN")->text(), "Open port");
    QCOMPARE(f.find<Panel>("FrontShow")->caption(), "OFF");
    f.find<QPushButton>("T_Stop")->click();
    QCOMPARE(f.find<QPushButton>("T_Stop")->text(), "Pause");
    QVERIFY(applyLanguage("zh"));
    QCOMPARE(f.find<QPushButton>("T_Stop")->text(), "停止显示");
    QCOMPARE(f.find<QPushButton>("U_OPEN")->text(), "打开串口");
    QCOMPARE(accessibleNameOf(f.find<QPushButton>("U_OPEN")), "打开串口");
}

void TestLanguage::captionsFitInBothLanguages_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << "zh";
    QTest::newRow("English") << "en";
}

void TestLanguage::captionsFitInBothLanguages() {
    QFETCH(QString, language);
    WindowFixture f(true, true);
    QVERIFY(applyLanguage(language));
    const QStringList cut = cutCaptions(*f.window) + cutCaptions(*f.contact);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
}

void TestLanguage::messagesFollowTheLanguage() {
    WindowFixture f;
    QVERIFY(applyLanguage("en"));
    f.find<LineEdit>("AutoSend_Time")->setText("x");
    f.find<LineEdit>("AutoSend_Time")->setText("70000");
    QCOMPARE(f.platform.messages, QStringList({"Input error|Please enter a number!",
                                               "Out of range|Period range: 1~65535 (ms)"}));
}

void TestLanguage::unknownLanguageChangesNothing() {
    WindowFixture f;
    QVERIFY(!applyLanguage("fr"));
    QVERIFY(!applyLanguage(""));
    QCOMPARE(currentLanguage(), "zh");
    QCOMPARE(f.find<QPushButton>("T_Clear")->text(), "清空接收区");
}

// A choice in the menu switches at once and is what the next start applies; a switch from
// elsewhere (the command line) is not remembered.
void TestLanguage::menuChoiceIsRemembered() {
    WindowFixture f;
    QMenu menu;
    addLanguageMenu(menu);
    QCOMPARE(menu.actions().size(), 1);
    QMenu* languages = menu.actions().first()->menu();
    QVERIFY(languages);
    QCOMPARE(languages->title(), "语言 (Language)");
    QStringList names;
    for (QAction* action : languages->actions())
        names << action->text() + (action->isChecked() ? "*" : "");
    QCOMPARE(names, QStringList({"中文*", "English"}));

    languages->actions().at(1)->trigger();
    QCOMPARE(currentLanguage(), "en");
    QCOMPARE(f.find<QPushButton>("T_Save")->text(), "Save");
    QCOMPARE(QSettings().value(SettingsKeys::Language::Code).toString(), "en");

    QVERIFY(applyLanguage("zh"));
    QCOMPARE(QSettings().value(SettingsKeys::Language::Code).toString(), "en");
    applyRememberedLanguage();
    QCOMPARE(currentLanguage(), "en");

    QSettings().setValue(SettingsKeys::Language::Code, "xx");
    applyRememberedLanguage();
    QCOMPARE(currentLanguage(), "zh");
}

void TestLanguage::stripRightClickOffersTheLanguages() {
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    auto* strip = f.find<Panel>("PANEL7");
    QVERIFY(strip->toolTip().contains("Language"));
    QStringList offered;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                offered << action->text();
            menu->close();
        }
    });
    // A right-click on a button of the strip reaches the strip's menu too.
    auto* button = f.find<QPushButton>("ClearTXRX");
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &click);
    QCOMPARE(offered, QStringList({"语言 (Language)"}));
}

// The receive area's standard entries (from Qt) read in the window's language, and follow a
// switch without a restart.
void TestLanguage::qtOwnTextsFollowTheLanguage() {
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // The entries' captions as read: without the shortcut key after the tab and without the
    // shortcut letter's mark ("复制(&C)", "&Copy").
    const auto standardEntries = [&f] {
        QStringList captions;
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                static const QRegularExpression mark(QStringLiteral("\\(&.\\)|&"));
                for (QAction* action : menu->actions())
                    captions << action->text().section(u'\t', 0, 0).remove(mark);
                menu->close();
            }
        });
        QWidget* view = f.find<QAbstractScrollArea>("DISPLAY")->viewport();
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                                view->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(view, &click);
        if (!QTest::qWaitFor([&captions] { return !captions.isEmpty(); }, 30000))
            return QStringList{QStringLiteral("no menu opened")};
        return captions;
    };
    QStringList chinese = standardEntries();
    QVERIFY2(chinese.contains("复制") && chinese.contains("全选"), qPrintable(chinese.join('|')));
    QVERIFY(!chinese.contains("Copy"));

    QVERIFY(applyLanguage("en"));
    const QStringList english = standardEntries();
    QVERIFY2(english.contains("Copy") && english.contains("Select All"),
             qPrintable(english.join('|')));
    QVERIFY(!english.contains("复制"));

    QVERIFY(applyLanguage("zh"));
    chinese = standardEntries();
    QVERIFY2(chinese.contains("复制") && chinese.contains("全选"), qPrintable(chinese.join('|')));
}

// The contact window's first line is the maker's line as the strip shows it; while the window
// is open, it follows a switch of language with the rest of the window.
void TestLanguage::contactWindowFollowsTheLanguageWhileOpen() {
    WindowFixture f(true, true);
    auto* makerLine = f.find<QLabel>("Label10");
    auto* firstLine = f.contact->findChild<QLabel*>("Label1");
    QTest::mouseClick(f.find<QWidget>("Label12"), Qt::LeftButton);
    QVERIFY(f.contact->isVisible());
    const QString chinese = makerLine->text();
    QCOMPARE(firstLine->text(), chinese);

    QVERIFY(applyLanguage("en"));
    QVERIFY(f.contact->isVisible());
    QVERIFY(makerLine->text() != chinese);
    QCOMPARE(firstLine->text(), makerLine->text());
    QCOMPARE(f.contact->findChild<QPushButton*>("Button1")->text(), "OK");

    QVERIFY(applyLanguage("zh"));
    QCOMPARE(firstLine->text(), chinese);
}

// The send area's line-ending entries read in the language of the moment, also when the menu
// was opened before the switch.
void TestLanguage::lineEndingMenuFollowsTheLanguage() {
    WindowFixture f;
    const auto endingEntries = [&f] {
        emit f.find<QWidget>("Send_Box")->customContextMenuRequested(QPoint(4, 4));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return QStringList{QStringLiteral("no menu opened")};
        QStringList texts;
        for (QAction* entry : menu->actions()) {
            for (QAction* sub : entry->menu() ? entry->menu()->actions() : QList<QAction*>())
                if (sub->objectName().startsWith("lineEnding_"))
                    texts << sub->text();
        }
        menu->close();
        return texts;
    };
    QCOMPARE(endingEntries(), QStringList({"不发送", "CR", "LF", "CR LF"}));
    QVERIFY(applyLanguage("en"));
    QCOMPARE(endingEntries(), QStringList({"None", "CR", "LF", "CR LF"}));
    QVERIFY(applyLanguage("zh"));
    QCOMPARE(endingEntries(), QStringList({"不发送", "CR", "LF", "CR LF"}));
}

// The capture dialog's filter and the notice of the receive area's hard limit are made in the
// language of the moment: English once English is chosen, whenever the area was built.
void TestLanguage::receiveAreaTextsMadeLaterFollowTheLanguage() {
    WindowFixture f;
    f.find<CheckBox>("T_AutoClear")->setChecked(false);
    auto* capture = f.window->findChild<QAction*>("captureToFile");
    QVERIFY(capture);
    capture->trigger();
    QVERIFY(applyLanguage("en"));
    capture->trigger();
    QCOMPARE(f.platform.dialogFilters, QStringList({"所有文件(*)|*", "All files(*)|*"}));

    auto* view = f.find<ReceiveView>("DISPLAY");
    f.port.receive(QByteArray(kMaxLines + 1, '\n') + "X");
    QTRY_COMPARE(view->toPlainText(), "Velmora: the data is too long, the area was cleared!X");
    QVERIFY(applyLanguage("zh"));
    f.port.receive(QByteArray(kMaxLines, '\n') + "Y");
    QTRY_COMPARE(view->toPlainText(), "Velmora提醒您,数据太长,自动清空!Y");
}

// What the command line prints, its help and each of its refusals, is wholly in the language
// installed: no Chinese in English, and the settings' own reason in the same language.
void TestLanguage::commandLineTextsAreWhollyInTheLanguage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("english");

    QTest::newRow("help") << QStringList{"--help"}
                          << "Usage: velmora [--port DEVICE] [--settings 115200,N,8,1] "
                             "[--share ADDRESS]\n               [--language zh|en] [--log-dir "
                             "FOLDER] [--profile NAME]\n";
    QTest::newRow("bad share address")
        << QStringList{"--share", "tcp://lab"} << "bad --share: tcp://lab: ";
    QTest::newRow("unknown option") << QStringList{"--baud"} << "unknown option: --baud";
    QTest::newRow("missing value") << QStringList{"-s"} << "-s needs a value after it";
    QTest::newRow("unexpected value") << QStringList{"-v=1"} << "-v takes no value";
    QTest::newRow("extra argument") << QStringList{"ttyS0"} << "unexpected argument: ttyS0";
    QTest::newRow("repeated option")
        << QStringList{"-l", "en", "-l", "en"} << "--language may be given only once";
    QTest::newRow("empty port") << QStringList{"-p="} << "--port needs a device";
    QTest::newRow("COM17") << QStringList{"-p", "COM17"}
                           << "port COM17 is not one of COM1 to COM16";
    QTest::newRow("parity") << QStringList{"-s", "9600,X,8,1"}
                            << "--settings is wrong: Parity \"X\" is not one of N, O, E, S, M";
    QTest::newRow("fields") << QStringList{"-s", "9600,N,8"}
                            << "--settings is wrong: Settings \"9600,N,8\" must have four "
                               "fields: baud rate, parity, data bits, stop bits";
    QTest::newRow("baud rate") << QStringList{"-s", "1,N,8,1"}
                               << "--settings is wrong: Baud rate \"1\" is not a whole number "
                                  "from 50 to 4000000";
    QTest::newRow("language") << QStringList{"-l", "de"} << "--language must be zh or en: de";
    QTest::newRow("empty profile")
        << QStringList{"--profile="} << "--profile needs the name of a profile";
}

void TestLanguage::commandLineTextsAreWhollyInTheLanguage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, english);

    const CommandLine commandLine = parseCommandLine(QStringList{"velmora"} + arguments);
    const auto text = [&commandLine] {
        return commandLine.action == CommandLine::Action::ShowHelp
                   ? commandLineHelp()
                   : commandLineErrorText(commandLine.error);
    };
    const QString chinese = text();
    QVERIFY2(hasChinese(chinese), qPrintable(chinese));
    QVERIFY(applyLanguage("en"));
    const QString inEnglish = text();
    QVERIFY2(inEnglish.startsWith(english), qPrintable(inEnglish));
    QVERIFY2(!hasChinese(inEnglish), qPrintable(inEnglish));
    QVERIFY(applyLanguage("zh"));
    QCOMPARE(text(), chinese);
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
