// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profile/profile_file.h"
#include "core/profile/profile_port.h"
#include "tests/support/board_profile.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every field away from its default, so that a field the format forgets shows.
Profile fullProfile() {
    // What is not set below comes from boardProfile(), flow control among it:
    // fullProfileRoundTrips() looks for "xonxoff" in the file. A field added to Profile needs a
    // value other than its default in one of the two places.
    Profile profile = boardProfile(QStringLiteral("/home/me/check esp32.lua"));
    profile.name = QStringLiteral("ESP32 板 #2");
    profile.port = {QStringLiteral("/dev/ttyUSB3"),
                    QStringLiteral("/dev/serial/by-id/usb-Silicon_Labs_CP2102_0001-if00-port0"),
                    QStringLiteral("0001")};
    profile.lineSettings = {115200, Parity::Even, 7, 2};
    profile.dataTerminalReady = false;
    profile.requestToSend = false;
    profile.view = DisplayFormat::HexDump;
    profile.timestampForm = TimestampForm::SinceOpen;
    // The backslashes of the expression have to be escaped in JSON and read back the same.
    HighlightRule error{QStringLiteral("E \\(\\d+\\)"), true, {}, true};
    // The flag marks the number as an RGB colour, with red in the highest of its three bytes:
    // 0xFF0000 is expected in the file as "#ff0000".
    error.style.foreground = TextStyle::kRgbColour | 0xFF0000;
    error.style.background = TextStyle::kRgbColour | 0x00FF80;
    error.style.attributes = TextStyle::Bold;
    profile.highlightRules = {error, HighlightRule{QStringLiteral("WARN"), false, {}, false}};
    // This refers to an element of the list, so it must not be used after the append() below,
    // which may move the elements. It also needs boardProfile() to supply at least one command, as
    // first() must not be called on an empty list.
    QuickCommand& reset = profile.readyCommands.first();
    reset.lineEnding = QStringLiteral("lf");
    QuickCommand probe;
    probe.name = QStringLiteral("probe");
    probe.steps = {CommandStep{CommandStep::Kind::Send, QStringLiteral("AT")},
                   CommandStep{CommandStep::Kind::WaitFor, QStringLiteral("OK"), false, 500}};
    profile.readyCommands.append(probe);
    return profile;
}

// A file of one profile with the given members after its name.
QByteArray fileWith(const QByteArray& members) {
    // The comma is added only when there are members, because JSON allows none before a closing
    // brace. The members go in as they are, so a row can hold values of the wrong type.
    return R"({"format": "velmora-profiles", "version": 1, "profiles": [{"name": "board")" +
           (members.isEmpty() ? QByteArray() : ", " + members) + "}]}";
}

} // namespace

// write() and the reading both report trouble as a text, empty when all went well, so comparing it
// with QString() prints the reason when a test fails.
class TestProfileFile : public QObject {
    Q_OBJECT
  private slots:
    void fullProfileRoundTrips();
    void leftOutKeysTakeTheDefaults();
    void badFilesAreRefusedNamingTheFault_data();
    void badFilesAreRefusedNamingTheFault();
    void writingIsWholeOrNotAtAll();
    void boardIsFoundAgain_data();
    void boardIsFoundAgain();
    void savedPortKeepsEveryWayToFindIt();
};

void TestProfileFile::fullProfileRoundTrips() {
    Profile plain;
    plain.name = QStringLiteral("plain");
    // The second profile has nothing but a name, so defaults are written and read back too, beside
    // a profile with other values in the same file.
    const QList<Profile> profiles{fullProfile(), plain};
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("profiles.json"));
    QCOMPARE(ProfileFile::write(path, profiles), QString());
    const ProfileFile::Reading reading = ProfileFile::read(path);
    QCOMPARE(reading.error, QString());
    QCOMPARE(reading.profiles.size(), 2);
    QVERIFY(reading.profiles[0] == profiles[0]);
    QVERIFY(reading.profiles[1] == profiles[1]);
    // The file is for people too: indented, the choices by name.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("\"flowControl\": \"xonxoff\""));
    QVERIFY(text.contains("\"settings\": \"115200,E,7,2\""));
    QVERIFY(text.contains("\"foreground\": \"#ff0000\""));
}

void TestProfileFile::leftOutKeysTakeTheDefaults() {
    const ProfileFile::Reading reading = ProfileFile::fromJson(fileWith({}));
    QCOMPARE(reading.error, QString());
    QCOMPARE(reading.profiles.size(), 1);
    // The expected profile is built from the defaults of Profile itself. If the reader fills in a
    // left-out key with anything else, the two differ here.
    Profile expected;
    expected.name = QStringLiteral("board");
    QVERIFY(reading.profiles[0] == expected);
}

void TestProfileFile::badFilesAreRefusedNamingTheFault_data() {
    QTest::addColumn<QByteArray>("json");
    // Every one of these must appear in the refusal.
    QTest::addColumn<QStringList>("named");
    // The text breaks off after 11 characters, so the 12 asked for is the position just past its
    // end.
    QTest::newRow("not JSON") << QByteArray("{\"format\": ") << QStringList{"JSON", "12"};
    QTest::newRow("another format")
        << QByteArray(R"({"format": "velmora-commands", "version": 1, "commands": []})")
        << QStringList{"format", "velmora-profiles"};
    // The refusal has to give both versions: the 2 found in the file and the 1 that can be read.
    QTest::newRow("newer version")
        << QByteArray(R"({"format": "velmora-profiles", "version": 2, "profiles": []})")
        << QStringList{"2", "1"};
    QTest::newRow("version not a number")
        << QByteArray(R"({"format": "velmora-profiles", "version": "one", "profiles": []})")
        << QStringList{"version", "\"one\""};
    QTest::newRow("no list") << QByteArray(R"({"format": "velmora-profiles", "version": 1})")
                             << QStringList{"profiles"};
    QTest::newRow("profile not an object")
        << QByteArray(R"({"format": "velmora-profiles", "version": 1, "profiles": [3]})")
        << QStringList{"1"};
    QTest::newRow("no name")
        << QByteArray(R"({"format": "velmora-profiles", "version": 1, "profiles": [{}]})")
        << QStringList{"name"};
    QTest::newRow("blank name")
        << QByteArray(
               R"({"format": "velmora-profiles", "version": 1, "profiles": [{"name": " "}]})")
        << QStringList{"name", "\" \""};
    // The second of the two is the one refused, and places are counted from 1 for the reader:
    // index 1 is 第 2 个配置.
    QTest::newRow("same name twice") << QByteArray(R"({"format": "velmora-profiles", "version": 1,
                          "profiles": [{"name": "a"}, {"name": "a"}]})")
                                     << QStringList{"第 2 个配置", "\"a\""};
    // An unknown key is refused, not skipped, so that a misspelt setting does not quietly fall
    // back to its default.
    QTest::newRow("unknown key") << fileWith(R"("baudrate": 9600)")
                                 << QStringList{"board", "baudrate"};
    QTest::newRow("bad settings") << fileWith(R"("settings": "9600,X,8,1")")
                                  << QStringList{"settings", "\"9600,X,8,1\""};
    QTest::newRow("settings not text")
        << fileWith(R"("settings": 9600)") << QStringList{"settings", "9600"};
    QTest::newRow("dtr not a flag") << fileWith(R"("dtr": "yes")") << QStringList{"dtr", "\"yes\""};
    // "rtscts" is not in the file: it is one of the accepted values, which the refusal has to
    // list. The rows for line ending, encoding and view ask for the same with "crlf", "UTF-8" and
    // "hexdump".
    QTest::newRow("unknown flow control") << fileWith(R"("flowControl": "dsrdtr")")
                                          << QStringList{"flowControl", "\"dsrdtr\"", "rtscts"};
    QTest::newRow("unknown line ending")
        << fileWith(R"("lineEnding": "lfcr")") << QStringList{"lineEnding", "\"lfcr\"", "crlf"};
    QTest::newRow("unknown encoding") << fileWith(R"("textEncoding": "Big5")")
                                      << QStringList{"textEncoding", "\"Big5\"", "UTF-8"};
    QTest::newRow("unknown view") << fileWith(R"("view": "octal")")
                                  << QStringList{"view", "\"octal\"", "hexdump"};
    QTest::newRow("unknown timestamp form")
        << fileWith(R"("timestampForm": "utc")") << QStringList{"timestampForm", "\"utc\""};
    // 60001 is one above the highest value allowed, and the message has to give that limit as well
    // as the value found.
    QTest::newRow("frame gap too long")
        << fileWith(R"("frameGapMs": 60001)") << QStringList{"frameGapMs", "60001", "60000"};
    QTest::newRow("frame gap not whole")
        << fileWith(R"("frameGapMs": 2.5)") << QStringList{"frameGapMs", "2.5"};
    QTest::newRow("port not an object")
        << fileWith(R"("port": "/dev/ttyUSB0")") << QStringList{"port", "\"/dev/ttyUSB0\""};
    QTest::newRow("unknown key of the port")
        << fileWith(R"("port": {"vid": 4292})") << QStringList{"port", "vid"};
    QTest::newRow("rules not a list")
        << fileWith(R"("highlightRules": {})") << QStringList{"highlightRules"};
    QTest::newRow("bad colour")
        << fileWith(R"("highlightRules": [{"pattern": "E", "foreground": "red"}])")
        << QStringList{"第 1 条高亮规则", "foreground", "\"red\""};
    // The flag is needed for this fault: "(" is an unclosed group as an expression, but an
    // ordinary character as plain text.
    QTest::newRow("expression that does not compile")
        << fileWith(R"("highlightRules": [{"pattern": "(", "regularExpression": true}])")
        << QStringList{"第 1 条高亮规则", "pattern", "\"(\""};
    // The fault lies inside a command of the list, so the message must lead there: the profile's
    // key, the command's name and the member at fault.
    QTest::newRow("bad ready command")
        << fileWith(R"("readyCommands": [{"name": "x", "text": "AT", "repeatMs": -1}])")
        << QStringList{"readyCommands", "repeatMs", "\"x\""};
    QTest::newRow("script not text")
        << fileWith(R"("script": true)") << QStringList{"script", "true"};
}

void TestProfileFile::badFilesAreRefusedNamingTheFault() {
    QFETCH(QByteArray, json);
    QFETCH(QStringList, named);
    const ProfileFile::Reading reading = ProfileFile::fromJson(json);
    QVERIFY2(!reading.ok(), json.constData());
    // One fault refuses the whole file. In "same name twice" the first profile is good by itself,
    // and still none may be handed out.
    QVERIFY(reading.profiles.isEmpty());
    // Only the parts that lead to the fault are looked for, so the wording around them can change
    // without touching the rows.
    for (const QString& part : named)
        QVERIFY2(reading.error.contains(part), qPrintable(reading.error + " lacks " + part));
}

// A write the disk cuts short leaves the file as it was.
void TestProfileFile::writingIsWholeOrNotAtAll() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("profiles.json"));
    Profile small;
    small.name = QStringLiteral("small");
    QCOMPARE(ProfileFile::write(path, {small}), QString());
    const qint64 written = QFileInfo(path).size();
    QString failure;
    {
        // The limit is 16 bytes above the size of the small file, so the longer list fails after
        // part of it is written, not at the first byte. The braces end the life of the limit
        // before the reading and the writes that follow.
        const FileSizeLimit limit(rlim_t(written) + 16);
        failure = ProfileFile::write(path, {fullProfile(), small});
    }
    QVERIFY2(failure.contains(path), qPrintable(failure));
    const ProfileFile::Reading reading = ProfileFile::read(path);
    QCOMPARE(reading.error, QString());
    QCOMPARE(reading.profiles.size(), 1);
    QVERIFY(reading.profiles[0] == small);
    // The failed write must not leave a temporary file beside the old one either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"profiles.json"});
    // A missing file is an error to read(), not an empty list; a caller for whom it is normal has
    // to check for it first.
    QVERIFY(!ProfileFile::read(dir.filePath(QStringLiteral("none.json"))).ok());
    // Profiles larger than read() takes are not written, so that the next start does not lose
    // them all to a refusal.
    Profile huge;
    huge.name = QStringLiteral("huge");
    QuickCommand text;
    text.steps = {
        CommandStep{CommandStep::Kind::Send, QString(QuickCommand::kMaxTextLength, u'z')}};
    // Each z takes one byte in the file, so once the texts alone exceed kMaxFileBytes the whole
    // file must too, whatever the keys and quotes add.
    while (huge.readyCommands.size() * QuickCommand::kMaxTextLength <= ProfileFile::kMaxFileBytes)
        huge.readyCommands.append(text);
    const QString tooLarge = ProfileFile::write(path, {huge});
    QVERIFY2(tooLarge.contains(QString::number(ProfileFile::kMaxFileBytes)), qPrintable(tooLarge));
    // The refused write leaves the file of the first one in place, still with its single profile.
    QCOMPARE(ProfileFile::read(path).profiles.size(), 1);
}

void TestProfileFile::boardIsFoundAgain_data() {
    QTest::addColumn<QString>("serialNumber");
    QTest::addColumn<bool>("byIdExists");
    QTest::addColumn<QString>("found");
    // The serial number comes first: the by-id link exists and the old device path is present too,
    // and neither may win over it.
    QTest::newRow("by serial number on another device") << "A6008isP" << true << "/dev/ttyUSB1";
    // BYID is replaced in the test by the link's path, which lies in a temporary folder and is not
    // known while the rows are made.
    QTest::newRow("by-id name when no adapter has the number") << "B0000000" << true << "BYID";
    QTest::newRow("device path when neither is there") << "B0000000" << false << "/dev/ttyUSB0";
    QTest::newRow("no serial number saved") << "" << false << "/dev/ttyUSB0";
}

// The board was saved on ttyUSB0; it came back on ttyUSB1, a second adapter on ttyUSB0.
void TestProfileFile::boardIsFoundAgain() {
    QFETCH(QString, serialNumber);
    QFETCH(bool, byIdExists);
    QFETCH(QString, found);
    const QTemporaryDir dir;
    const QString byId = dir.filePath(QStringLiteral("usb-FTDI_FT232R_A6008isP-if00-port0"));
    // Any target that exists will do, so the link points at the folder itself; for the rows
    // without it the saved path leads nowhere.
    if (byIdExists)
        QVERIFY(QFile::link(dir.path(), byId));
    // The serial port has no serial number. In the row with none saved, two empty numbers must not
    // count as a match, or /dev/ttyS0 would be found in place of /dev/ttyUSB0.
    const QList<PortCandidate> present{{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("0002")},
                                       {QStringLiteral("/dev/ttyUSB1"), QStringLiteral("A6008isP")},
                                       {QStringLiteral("/dev/ttyS0"), QString()}};
    const ProfilePort port{QStringLiteral("/dev/ttyUSB0"), byId, serialNumber};
    QCOMPARE(resolveProfilePort(port, present), found == "BYID" ? byId : found);
}

void TestProfileFile::savedPortKeepsEveryWayToFindIt() {
    const QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("ttyUSB7"));
    // An empty file plays the device, so that the by-id link made below has a real target to lead
    // to.
    QFile touched(device);
    QVERIFY(touched.open(QIODevice::WriteOnly));
    const QString byIdFolder = dir.filePath(QStringLiteral("by-id"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("by-id")));
    const QString byId = byIdFolder + QStringLiteral("/usb-board_77-if00");
    // A link to another device, listed before the board's own, must not be taken.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("ttyUSB8")),
                        byIdFolder + QStringLiteral("/usb-another_12-if00")));
    QVERIFY(QFile::link(device, byId));
    // The other adapter is first in this list as well, so taking the first candidate would give 12
    // and not 77.
    const QList<PortCandidate> present{{dir.filePath(QStringLiteral("ttyUSB8")), "12"},
                                       {device, QStringLiteral("77")}};
    const ProfilePort port = describeProfilePort(device, present, byIdFolder);
    QCOMPARE(port.devicePath, device);
    QCOMPARE(port.serialNumber, QStringLiteral("77"));
    QCOMPARE(port.byIdPath, byId);
    // A device no adapter list knows, and no by-id folder: the path alone.
    const ProfilePort bare = describeProfilePort(QStringLiteral("/dev/pts/9"), present,
                                                 dir.filePath(QStringLiteral("none")));
    QCOMPARE(bare, (ProfilePort{QStringLiteral("/dev/pts/9"), {}, {}}));
}

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profile_file.moc"
