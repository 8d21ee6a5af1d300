// SPDX-License-Identifier: GPL-3.0-or-later
// Profiles in the window: saved from the current setup, loaded as if each setting were chosen
// by hand (the port on a real pseudo-terminal found again by its serial number), renamed,
// deleted, exported and imported, and a bad file refused with nothing lost.
#include "core/profile/profile_file.h"
#include "device_window.h"
#include "tests/support/board_profile.h"
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/port/port_menu.h"
#include "ui/profile/profile_control.h"
#include "ui/profile/profile_dialog.h"
#include "ui/quick_send/quick_send.h"
#include "ui/receive/receive_choices.h"
#include "ui/receive/receive_view.h"
#include "ui/script/script_host.h"
#include "ui/send/send_choices.h"
#include "window_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Puts a list in the store for a window to find. Call it before building the window, which has
// read the store by the end of its construction. A failed compare returns from this helper alone
// and the calling test runs on, so a store that could not be written shows up later as missing
// profiles.
void keepProfiles(const QList<Profile>& profiles) {
    // The store's directory may not exist yet on a fresh machine. mkpath also succeeds when it is
    // already there.
    QDir().mkpath(QFileInfo(ProfileControl::storePath()).path());
    QCOMPARE(ProfileFile::write(ProfileControl::storePath(), profiles), QString());
}

// Reads the store from disk again instead of asking the window, so the tests see what a later
// start would find. The reading's error is dropped here: a store that cannot be read shows up as a
// wrong list.
QList<Profile> keptProfiles() {
    const ProfileFile::Reading reading = ProfileFile::read(ProfileControl::storePath());
    return reading.profiles;
}

// Opens the window of profiles as the port column's menu does.
ProfileDialog* openProfiles(MainWindow& window) {
    // Triggering the action runs its slots at once without the menu being shown, so the dialog can
    // be fetched on the next line.
    window.findChild<PortMenu*>("PortMenu")->findChild<QAction*>("profiles")->trigger();
    return window.profiles().dialog();
}

// The button is found by its object name, not by its caption, so the shown language does not
// matter. The connected slots have run when click returns, so queue the platform's answers before
// calling this. A disabled button ignores the click.
void click(ProfileDialog* dialog, const char* button) {
    dialog->findChild<QPushButton*>(button)->click();
}

// Names in row order, as the dialog shows them. Comparing them along with keptProfiles catches a
// list and a file that have drifted apart.
QStringList shownNames(ProfileDialog* dialog) {
    QStringList names;
    const auto* list = dialog->findChild<QListWidget*>("profileList");
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

} // namespace

// The first test drives a real pseudo-terminal, because it must prove which device was opened. The
// others use WindowFixture, whose port logs its calls and whose platform replaces the dialogs: it
// takes queued answers and records questions and messages. An answer queue must match the order in
// which the code asks.
class TestProfiles : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void loadingAppliesEverySettingOnTheBoardFoundBySerialNumber();
    void loadingReopensThePortOnceAsASettingsChangeDoes();
    void savingTakesTheCurrentSetupAndLoadingBringsItBack();
    void renameAndDeleteKeepTheFile();
    void exportedProfileImportsUnderAFreeName();
    void importedScriptIsKeptOnlyWhenAccepted();
    void badImportIsRefusedAndNothingIsLost();
    void badStoredFileIsKeptAndTold();
    void unknownNameIsTold();
};

// Runs before each test. Profiles and choices live on disk, so without this a test would start
// with what the one before it kept. A missing file just makes remove return false, which is of no
// interest here.
void TestProfiles::init() {
    QFile::remove(ProfileControl::storePath());
    QSettings().clear();
}

// The profile's board was on ttyUSB9; it is back on another device (a pseudo-terminal) with the
// same serial number, and every choice of the profile is in force as if chosen by hand.
void TestProfiles::loadingAppliesEverySettingOnTheBoardFoundBySerialNumber() {
    // Declared before the window, so it is destroyed after it and the device stays there as long
    // as the window can use it.
    PtyPair board;
    const QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("hello.lua"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("port.send('hello from the profile')\n");
    // Closing flushes the script to disk. It has to be complete before load, which starts it.
    file.close();
    keepProfiles({boardProfile(script)});
    DeviceWindow w;
    // Two ports are present: the window's own terminal as OTHER1 and the board as BOARD42. The
    // first is a decoy, so a load that merely kept the open port, or took the first one listed,
    // would fail the checks on the board's line below.
    w.window->profiles().setPresentPorts([&] {
        return QList<PortCandidate>{{w.pty.slavePath(), QStringLiteral("OTHER1")},
                                    {board.slavePath(), QStringLiteral("BOARD42")}};
    });
    QVERIFY(w.window->profiles().load(QStringLiteral("STM32 板")));

    QCOMPARE(w.platform.messages, QStringList());
    QVERIFY(w.session->isOpen());
    // Read from the board's terminal and not from the session, so it shows that the settings
    // reached this very device. It is empty when there is no line to read, hence the check before
    // it is used.
    const std::optional<TtyLine> line = board.line();
    QVERIFY(line);
    QCOMPARE(line->outputSpeed, 115200u);
    QVERIFY(line->twoStopBits);
    QCOMPARE(w.find<ComboBox>("U_Bond")->currentText(), QStringLiteral("115200"));
    QCOMPARE(w.find<ComboBox>("U_Stop")->currentText(), QStringLiteral("2"));
    QCOMPARE(w.session->lineControls().flowControl, FlowControl::XonXoff);
    QCOMPARE(w.session->textEncoding(), TextEncoding::Utf8);
    QVERIFY(w.find<CheckBox>("T_TypeSet")->isChecked());
    QVERIFY(w.find<RadioButton>("T_Type_Hex")->isChecked());
    const auto* view = w.window->findChild<ReceiveView*>();
    QVERIFY(view->timestampsShown());
    QVERIFY(view->ansiColours());
    QCOMPARE(view->highlightRules().rules(), boardProfile().highlightRules);
    // The choices are loaded afresh from where they are kept, apart from the view checked above: a
    // loaded profile must also be remembered, as a choice made by hand is.
    const ReceiveChoices remembered = ReceiveChoices::load();
    QCOMPARE(remembered.timestampForm, TimestampForm::SincePrevious);
    QCOMPARE(remembered.frameGapMs, 20);
    QCOMPARE(remembered.textEncoding, TextEncoding::Utf8);
    QCOMPARE(QString::fromLatin1(SendChoices::load().lineEnding->key), QStringLiteral("crlf"));
    QCOMPARE(w.window->quickSend().commands().commands(), boardProfile().readyCommands);
    // The script runs on the board once its port is open.
    QCOMPARE(board.readAtMaster(22, 30000), QByteArray("hello from the profile"));
    // The bytes can arrive before the script has ended. Waiting here keeps the window from being
    // torn down with the script still running.
    QTRY_VERIFY(!w.window->scriptHost().isRunning());
}

void TestProfiles::loadingReopensThePortOnceAsASettingsChangeDoes() {
    keepProfiles({boardProfile()});
    WindowFixture f;
    // No port is present, so no serial number can match and the load has to go by the device's
    // path.
    f.window->profiles().setPresentPorts([] { return QList<PortCandidate>{}; });
    f.port.presentPorts = {1};
    qputenv("VELMORA_COM1", "/dev/ttyUSB9");
    // Building the window has already used the port. Clearing the log leaves the calls made by
    // load alone.
    f.port.log.clear();
    QVERIFY(f.window->profiles().load(QStringLiteral("STM32 板")));
    // The variable belongs to the whole process, so windows built by later tests would see it too.
    qunsetenv("VELMORA_COM1");
    // The whole log is compared, order included, so one more close or open than listed here fails
    // the test. The 2 at the end of the settings is the profile's two stop bits.
    QCOMPARE(f.port.log, (QStringList{"close", "check COM1 115200,N,8,2", "open COM1 115200,N,8,2",
                                      "close", "open COM1 115200,N,8,2"}));
}

void TestProfiles::savingTakesTheCurrentSetupAndLoadingBringsItBack() {
    WindowFixture f;
    f.window->profiles().setPresentPorts([] { return QList<PortCandidate>{}; });
    ProfileDialog* dialog = openProfiles(*f.window);
    QVERIFY(dialog);
    // Nothing is stored yet, so there is no row that could be loaded.
    QVERIFY(!dialog->findChild<QPushButton*>("loadProfile")->isEnabled());
    // Saving asks for two texts: first the name, then the script to run once the port is open.
    f.platform.textAnswers = {QStringLiteral("bench"), QStringLiteral("/tmp/at-open.lua")};
    click(dialog, "saveProfile");
    QCOMPARE(shownNames(dialog), QStringList{"bench"});
    const QList<Profile> kept = keptProfiles();
    QCOMPARE(kept.size(), 1);
    // The current setup does not hold the script path typed while saving, so the path is put in by
    // hand before comparing.
    Profile expected = f.window->profiles().currentSetup(QStringLiteral("bench"));
    expected.scriptPath = QStringLiteral("/tmp/at-open.lua");
    QVERIFY(kept[0] == expected);
    QCOMPARE(kept[0].lineSettings, LineSettings{});

    // Changed by hand, then the profile brings the setup back.
    f.find<ComboBox>("U_Bond")->setCurrentText(QStringLiteral("57600"));
    // Setting the text does not count as the user's choice. The signal is what makes the session
    // take 57600, and the check below makes sure that the setup really differs before the profile
    // is loaded.
    emit f.find<ComboBox>("U_Bond")->changed();
    f.find<CheckBox>("T_TypeSet")->setChecked(true);
    QCOMPARE(f.session.lineSettings().baudRate, 57600);
    dialog->findChild<QListWidget*>("profileList")->setCurrentRow(0);
    click(dialog, "loadProfile");
    QCOMPARE(f.session.lineSettings(), LineSettings{});
    QVERIFY(!f.find<CheckBox>("T_TypeSet")->isChecked());
    QCOMPARE(f.window->profiles().currentSetup(QStringLiteral("bench")).view, DisplayFormat::Text);

    // Saved again under the same name: replaced when the user says so.
    f.platform.textAnswers = {QStringLiteral("bench"), QString()};
    f.platform.choiceAnswers = {0};
    click(dialog, "saveProfile");
    // Two texts for the first save, two for the second and one question about replacing make 5.
    // Loading in between asked nothing.
    QCOMPARE(f.platform.questions.size(), 5);
    QCOMPARE(keptProfiles().size(), 1);
    // The empty answer replaces the path from the first save, so the old script does not linger in
    // the profile.
    QCOMPARE(keptProfiles()[0].scriptPath, QString());
}

void TestProfiles::renameAndDeleteKeepTheFile() {
    Profile a = boardProfile();
    a.name = QStringLiteral("a");
    Profile b = boardProfile();
    b.name = QStringLiteral("b");
    keepProfiles({a, b});
    WindowFixture f;
    ProfileDialog* dialog = openProfiles(*f.window);
    QCOMPARE(shownNames(dialog), (QStringList{"a", "b"}));
    // A name already taken is refused; another is taken.
    f.platform.textAnswers = {QStringLiteral("b"), QStringLiteral(" c ")};
    // No row has been chosen, so the dialog must open with its first row current: "a" is what gets
    // renamed. The answer "b" is refused with a message, and the next try starts from the
    // unchanged list.
    click(dialog, "renameProfile");
    QCOMPARE(f.platform.messages, QStringList{"配置|已有名为 \"b\" 的配置。"});
    click(dialog, "renameProfile");
    QCOMPARE(shownNames(dialog), (QStringList{"c", "b"}));
    // The name was typed as " c " and is kept without the spaces around it.
    QCOMPARE(keptProfiles().at(0).name, QStringLiteral("c"));
    QVERIFY(keptProfiles().at(0).readyCommands == a.readyCommands);
    // Deleting asks first.
    f.platform.choiceAnswers = {1, 0};
    click(dialog, "deleteProfile");
    QCOMPARE(keptProfiles().size(), 2);
    click(dialog, "deleteProfile");
    QCOMPARE(shownNames(dialog), QStringList{"b"});
    QCOMPARE(keptProfiles().size(), 1);
    QCOMPARE(keptProfiles().at(0).name, QStringLiteral("b"));
}

void TestProfiles::exportedProfileImportsUnderAFreeName() {
    keepProfiles({boardProfile()});
    WindowFixture f;
    ProfileDialog* dialog = openProfiles(*f.window);
    const QTemporaryDir dir;
    const QString exported = dir.filePath(QStringLiteral("board.json"));
    f.platform.saveAnswers = {exported};
    click(dialog, "exportProfile");
    // The proposed file name is the profile's name with .json added.
    QCOMPARE(f.platform.dialogProposals.last(), QStringLiteral("STM32 板.json"));
    const ProfileFile::Reading reading = ProfileFile::read(exported);
    QCOMPARE(reading.error, QString());
    QCOMPARE(reading.profiles.size(), 1);
    QVERIFY(reading.profiles[0] == boardProfile());

    // The same file is imported twice while its name is already taken. The first import becomes
    // (2) and the second (3); the profile already there is not replaced.
    f.platform.openAnswers = {exported, exported};
    click(dialog, "importProfile");
    click(dialog, "importProfile");
    QCOMPARE(shownNames(dialog), (QStringList{"STM32 板", "STM32 板 (2)", "STM32 板 (3)"}));
    QCOMPARE(keptProfiles().size(), 3);
    Profile second = boardProfile();
    second.name = QStringLiteral("STM32 板 (2)");
    QVERIFY(keptProfiles().at(1) == second);
}

// A profile from elsewhere that names a script keeps it only when the user says so.
void TestProfiles::importedScriptIsKeptOnlyWhenAccepted() {
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("from-a-colleague.json"));
    Profile other = boardProfile(QStringLiteral("/tmp/wipe.lua"));
    other.name = QStringLiteral("other");
    QCOMPARE(ProfileFile::write(file, {boardProfile(QStringLiteral("/tmp/check.lua")), other}),
             QString());
    WindowFixture f;
    ProfileDialog* dialog = openProfiles(*f.window);
    f.platform.openAnswers = {file};
    // Answers go by the order of profiles in the file: 0 keeps the script of the first, 1 drops
    // that of the second. Neither script has to exist, since nothing is loaded here.
    f.platform.choiceAnswers = {0, 1};
    click(dialog, "importProfile");
    QCOMPARE(f.platform.questions,
             (QStringList{
                 "导入配置|配置 \"STM32 板\" 会在打开串口后运行脚本 /tmp/check.lua。保留这个脚本?",
                 "导入配置|配置 \"other\" 会在打开串口后运行脚本 /tmp/wipe.lua。保留这个脚本?"}));
    QCOMPARE(keptProfiles().size(), 2);
    QCOMPARE(keptProfiles().at(0).scriptPath, QStringLiteral("/tmp/check.lua"));
    // Refusing the script does not refuse the profile: it is imported with an empty path.
    QCOMPARE(keptProfiles().at(1).scriptPath, QString());
}

void TestProfiles::badImportIsRefusedAndNothingIsLost() {
    keepProfiles({boardProfile()});
    WindowFixture f;
    ProfileDialog* dialog = openProfiles(*f.window);
    const QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.json"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first profile is good and the second asks for 9 data bits. A reader that added profiles
    // as it went would leave "ok" in the list.
    file.write(R"({"format": "velmora-profiles", "version": 1, "profiles": [
                   {"name": "ok"}, {"name": "x", "settings": "9600,N,9,1"}]})");
    file.close();
    f.platform.openAnswers = {bad};
    click(dialog, "importProfile");
    QCOMPARE(f.platform.messages.size(), 1);
    // Profiles are counted from 1 in the message. The start alone is compared, which leaves the
    // rest of the wording free to change.
    QVERIFY2(f.platform.messages[0].startsWith("导入失败|第 2 个配置 \"x\": \"settings\" 的值 "
                                               "\"9600,N,9,1\" 不可用"),
             qPrintable(f.platform.messages[0]));
    QCOMPARE(shownNames(dialog), QStringList{"STM32 板"});
    QCOMPARE(keptProfiles().size(), 1);
    QVERIFY(keptProfiles()[0] == boardProfile());
}

void TestProfiles::badStoredFileIsKeptAndTold() {
    QDir().mkpath(QFileInfo(ProfileControl::storePath()).path());
    QFile file(ProfileControl::storePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Well-formed JSON whose name is a number, so it is the check of the values that must refuse
    // it, not the parser.
    file.write(R"({"format": "velmora-profiles", "version": 1, "profiles": [{"name": 7}]})");
    file.close();
    WindowFixture f;
    QVERIFY(f.window->profiles().profiles().isEmpty());
    // The bad file has been moved aside while the window was built, so a later save cannot
    // overwrite what the user might still mend.
    QVERIFY(!QFile::exists(ProfileControl::storePath()));
    const QStringList kept = QDir(QFileInfo(ProfileControl::storePath()).path())
                                 .entryList({QStringLiteral("profiles.json.*.bad")});
    QCOMPARE(kept.size(), 1);
    openProfiles(*f.window);
    QCOMPARE(f.platform.messages.size(), 1);
    // One message both names the file set aside and says which value was bad.
    QVERIFY(f.platform.messages[0].contains(kept[0]));
    QVERIFY(f.platform.messages[0].contains("\"name\" 的值 7"));
    // init removes the store but not this copy. Left behind, it would make the next run count two.
    QFile::remove(QFileInfo(ProfileControl::storePath()).path() + u'/' + kept[0]);
}

void TestProfiles::unknownNameIsTold() {
    WindowFixture f;
    // The load reports failure to its caller as well as to the user, and the compare below allows
    // no second message.
    QVERIFY(!f.window->profiles().load(QStringLiteral("none")));
    QCOMPARE(f.platform.messages, QStringList{"配置|没有名为 \"none\" 的配置。"});
}

QTEST_MAIN(TestProfiles)
#include "tst_profiles.moc"
