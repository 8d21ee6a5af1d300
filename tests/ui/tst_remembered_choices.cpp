// SPDX-License-Identifier: GPL-3.0-or-later
// The choices each area remembers, read from a settings file as earlier runs left it, and saved
// in the same form: a user's stored choices survive an update of the program.
#include "ui/choices/save_choice.h"
#include "ui/choices/settings_keys.h"
#include "ui/language/language_choice.h"
#include "ui/port/port_choices.h"
#include "ui/quick_send/quick_send_choices.h"
#include "ui/receive/receive_choices.h"
#include "ui/send/send_choices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Every area's choices as loaded, each under the key it is stored under, in a form a table can
// name.
QMap<QString, QString> loadedReadings() {
    const PortChoices port = PortChoices::load();
    const ReceiveChoices receive = ReceiveChoices::load();
    const SendChoices send = SendChoices::load();
    const QuickSendChoices quickSend = QuickSendChoices::load();
    const LanguageChoice language = LanguageChoice::load();
    // The readings are text so that one table column can hold them all: switches become "true" or
    // "false", enums their names, numbers their decimal digits.
    const auto yes = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // Both arrays are indexed by the enum's numeric value, so the names must stand in the order of
    // the enumerators. A new enumerator needs its name here, or the lookup below runs past the
    // end.
    const QString flows[] = {"None", "RtsCts", "XonXoff"};
    const QString encodings[] = {"Gb", "Utf8", "Latin1"};
    namespace Keys = SettingsKeys;
    // The sent texts are joined with a bar rather than a comma, so a reading of "AT|ATI" shows two
    // separate texts and cannot be mistaken for one text that holds a comma.
    return {
        {Keys::Port::DataTerminalReady, yes(port.controls.dataTerminalReady)},
        {Keys::Port::RequestToSend, yes(port.controls.requestToSend)},
        {Keys::Port::FlowControl, flows[int(port.controls.flowControl)]},
        {Keys::Port::Reconnect, yes(port.reconnect)},
        {Keys::Receive::TextEncoding, encodings[int(receive.textEncoding)]},
        {Keys::Receive::AnsiColours, yes(receive.ansiColours)},
        {Keys::Receive::Timestamps, yes(receive.timestamps)},
        {Keys::Receive::FrameGapMs, QString::number(receive.frameGapMs)},
        {Keys::Receive::CaptureFile, receive.captureFile},
        {Keys::Receive::StampedSaveFile, receive.stampedSaveFile},
        {Keys::Receive::FrameChecksum, receive.frameChecksum.checksum.key()},
        {Keys::Receive::FrameChecksumTurnedRound, yes(receive.frameChecksum.turnedRound)},
        {Keys::Receive::ModbusRtu, yes(receive.modbusRtu)},
        {Keys::Send::LineEnding, QLatin1StringView(send.lineEnding->key)},
        {Keys::Send::HexSend, yes(send.hexSend)},
        {Keys::Send::Checksum, send.checksum.checksum.key()},
        {Keys::Send::ChecksumTurnedRound, yes(send.checksum.turnedRound)},
        {Keys::Send::History, send.history.texts().join(u'|')},
        {Keys::QuickSend::Geometry, QString::fromLatin1(quickSend.geometry)},
        {Keys::Language::Code, language.code},
    };
}

// The text after "name=" in the group's section of an ini file; null when the key is absent.
QString storedText(const QString& path, const QString& key) {
    // The part before the first slash is the section in the file, and the rest is the name of the
    // line within it.
    const QString group = key.section(u'/', 0, 0);
    const QString name = key.section(u'/', 1);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    bool inGroup = false;
    // The file is read as raw lines, not through QSettings, so the test sees the quotes, the
    // commas and the @ markers just as they are stored.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith('['))
            inGroup = line == '[' + group.toUtf8() + ']';
        else if (inGroup && line.startsWith(name.toUtf8() + '='))
            return QString::fromUtf8(line.mid(name.size() + 1));
    return QString();
}

} // namespace

// Qt Test runs the private slots: initTestCase once before the others, and the function ending in
// _data first to fill the table, after which its namesake runs once for each row.
class TestRememberedChoices : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void readsWhatEarlierRunsStoredAndSavesItAlike_data();
    void readsWhatEarlierRunsStoredAndSavesItAlike();
    void oneChoiceSavedKeepsWhatAnotherCopyStoredSince();

  private:
    // The settings file in a folder of its own, which the program's settings go to from now on.
    QString useFreshSettings();

    // QTemporaryDir deletes its folder when destroyed, so every folder is held here until the test
    // object goes and the paths handed out stay valid.
    std::vector<std::unique_ptr<QTemporaryDir>> m_folders;
};

// QSettings objects made without arguments build their file path from these two names, so they
// must be set before any choice is loaded. The path in useFreshSettings() repeats them.
void TestRememberedChoices::initTestCase() {
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("velmora"));
}

QString TestRememberedChoices::useFreshSettings() {
    m_folders.push_back(std::make_unique<QTemporaryDir>());
    const QString folder = m_folders.back()->path();
    // This affects only QSettings objects made afterwards, so choices have to be loaded or saved
    // after the call to use the new folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    // QFile creates no folders, and the table test writes the file itself before QSettings has
    // written anything there.
    QDir(folder).mkpath(QStringLiteral("velmora"));
    return folder + QStringLiteral("/velmora/velmora.conf");
}

void TestRememberedChoices::readsWhatEarlierRunsStoredAndSavesItAlike_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");  // the line's text in the file; null: no line
    QTest::addColumn<QString>("reading"); // the choice as loaded
    QTest::addColumn<QString>("saved");   // the line's text once the choices are saved

    const auto row = [](const char* name, QLatin1StringView key, const QString& stored,
                        const QString& reading, const QString& saved) {
        // Values go in by column order and must have the column's exact type, hence the key's
        // conversion to QString.
        QTest::newRow(name) << QString(key) << stored << reading << saved;
    };
    namespace Keys = SettingsKeys;
    row("DTR off", Keys::Port::DataTerminalReady, "false", "false", "false");
    // The empty braces give a null text, so no line is written: the row checks the default and
    // that saving writes it out.
    row("DTR never chosen", Keys::Port::DataTerminalReady, {}, "true", "true");
    row("RTS off", Keys::Port::RequestToSend, "false", "false", "false");
    row("RTS/CTS flow", Keys::Port::FlowControl, "rtscts", "RtsCts", "rtscts");
    row("XON/XOFF flow", Keys::Port::FlowControl, "xonxoff", "XonXoff", "xonxoff");
    // An unknown word loads as the fallback, and the save then replaces it with the fallback's own
    // word.
    row("unknown flow", Keys::Port::FlowControl, "hardware", "None", "none");
    row("reconnect", Keys::Port::Reconnect, "true", "true", "true");
    row("UTF-8 text", Keys::Receive::TextEncoding, "UTF-8", "Utf8", "UTF-8");
    row("Latin-1 text", Keys::Receive::TextEncoding, "Latin-1", "Latin1", "Latin-1");
    row("unknown encoding", Keys::Receive::TextEncoding, "EBCDIC", "Gb", "GB");
    row("ANSI colours", Keys::Receive::AnsiColours, "true", "true", "true");
    row("timestamps", Keys::Receive::Timestamps, "true", "true", "true");
    row("frames by 20 ms", Keys::Receive::FrameGapMs, "20", "20", "20");
    // The gap is held within 0 to 60000: 99999 comes back as 60000 and, in the next row, -5 as 0.
    // The corrected number is also what gets saved.
    row("frame gap too long", Keys::Receive::FrameGapMs, "99999", "60000", "60000");
    row("frame gap below 0", Keys::Receive::FrameGapMs, "-5", "0", "0");
    // In this format a bare comma separates list entries. The quotes keep the path one string, and
    // saving must put them back.
    row("capture file with a comma", Keys::Receive::CaptureFile, "\"/tmp/rx,1.log\"",
        "/tmp/rx,1.log", "\"/tmp/rx,1.log\"");
    row("capture file never chosen", Keys::Receive::CaptureFile, {}, "RXCapture.log",
        "RXCapture.log");
    row("file saved with times", Keys::Receive::StampedSaveFile, "/home/u/rx.txt", "/home/u/rx.txt",
        "/home/u/rx.txt");
    row("frame CRC", Keys::Receive::FrameChecksum, "CRC-16/MODBUS", "CRC-16/MODBUS",
        "CRC-16/MODBUS");
    row("unknown frame check", Keys::Receive::FrameChecksum, "CRC-99/NOTHING", "none", "none");
    row("frame check turned round", Keys::Receive::FrameChecksumTurnedRound, "true", "true",
        "true");
    row("Modbus RTU", Keys::Receive::ModbusRtu, "true", "true", "true");
    row("CR LF", Keys::Send::LineEnding, "crlf", "crlf", "crlf");
    row("unknown line ending", Keys::Send::LineEnding, "nl", "none", "none");
    row("hex send", Keys::Send::HexSend, "true", "true", "true");
    row("send SUM8", Keys::Send::Checksum, "SUM8", "SUM8", "SUM8");
    row("send CRC-32", Keys::Send::Checksum, "CRC-32/ISO-HDLC", "CRC-32/ISO-HDLC",
        "CRC-32/ISO-HDLC");
    row("send checksum turned round", Keys::Send::ChecksumTurnedRound, "true", "true", "true");
    row("two sent texts", Keys::Send::History, "AT, ATI", "AT|ATI", "AT, ATI");
    // QSettings writes a list of one entry as a plain string, so the history must also load from a
    // value without a comma.
    row("one sent text", Keys::Send::History, "AT+CSQ", "AT+CSQ", "AT+CSQ");
    // This is how QSettings writes an empty list.
    row("no sent text", Keys::Send::History, "@Invalid()", "", "@Invalid()");
    // The marker tells QSettings that the value is a byte array, and only the bytes between the
    // brackets are loaded.
    row("ready commands' window", Keys::QuickSend::Geometry, "@ByteArray(place)", "place",
        "@ByteArray(place)");
    row("English window", Keys::Language::Code, "en", "en", "en");
    row("language never chosen", Keys::Language::Code, {}, "zh", "zh");
}

void TestRememberedChoices::readsWhatEarlierRunsStoredAndSavesItAlike() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, reading);
    QFETCH(QString, saved);

    const QString earlier = useFreshSettings();
    // A null text means no file at all, so the choices load from an empty folder.
    if (!stored.isNull()) {
        // The file closes at the end of this block, which puts its text on disk before the choices
        // are loaded.
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[%1]\n%2=%3\n")
                       .arg(key.section(u'/', 0, 0), key.section(u'/', 1), stored)
                       .toUtf8());
    }
    const QMap<QString, QString> readings = loadedReadings();
    // For a missing key value() returns an empty text, which would pass as the reading of the row
    // without sent texts.
    QVERIFY(readings.contains(key));
    QCOMPARE(readings.value(key), reading);

    // These must be loaded before the folder changes, since afterwards they would come from an
    // empty one.
    const PortChoices port = PortChoices::load();
    const ReceiveChoices receive = ReceiveChoices::load();
    const SendChoices send = SendChoices::load();
    const QuickSendChoices quickSend = QuickSendChoices::load();
    const LanguageChoice language = LanguageChoice::load();
    // The second folder starts empty, so a line found there was written by the saves below and is
    // not left over from the stored file.
    const QString later = useFreshSettings();
    port.save();
    receive.save();
    send.save();
    quickSend.save();
    language.save();
    // storedText() reads the file directly, so pending changes must be written out first.
    QSettings().sync();
    QCOMPARE(storedText(later, key), saved);
}

// Two copies of the program, one per board: a choice one makes does not undo a choice of the
// same area the other made after the first had loaded its choices.
void TestRememberedChoices::oneChoiceSavedKeepsWhatAnotherCopyStoredSince() {
    const QString file = useFreshSettings();
    // These three stand for the first copy and are loaded before the other copy saves, so they
    // never see its changes.
    ReceiveChoices receive = ReceiveChoices::load();
    SendChoices send = SendChoices::load();
    PortChoices port = PortChoices::load();

    ReceiveChoices otherReceive = ReceiveChoices::load();
    otherReceive.textEncoding = TextEncoding::Utf8;
    otherReceive.save();
    SendChoices otherSend = SendChoices::load();
    // The choice keeps a pointer, so the entry that lineEndingByKey() refers to must outlive it.
    otherSend.lineEnding = &lineEndingByKey(u"crlf");
    otherSend.save();
    PortChoices otherPort = PortChoices::load();
    otherPort.controls.flowControl = FlowControl::RtsCts;
    otherPort.save();

    receive.timestamps = true;
    // The member pointer names the one field to store. Saving the whole object would also write
    // the text encoding loaded earlier over the other copy's "UTF-8".
    saveChoice(receive, &ReceiveChoices::timestamps);
    send.hexSend = true;
    saveChoice(send, &SendChoices::hexSend);
    port.reconnect = true;
    saveChoice(port, &PortChoices::reconnect);
    QSettings().sync();

    namespace Keys = SettingsKeys;
    // Each pair below checks one area: first the choice saved alone, then the other copy's choice,
    // which must still be there.
    QCOMPARE(storedText(file, Keys::Receive::Timestamps), "true");
    QCOMPARE(storedText(file, Keys::Receive::TextEncoding), "UTF-8");
    QCOMPARE(storedText(file, Keys::Send::HexSend), "true");
    QCOMPARE(storedText(file, Keys::Send::LineEnding), "crlf");
    QCOMPARE(storedText(file, Keys::Port::Reconnect), "true");
    QCOMPARE(storedText(file, Keys::Port::FlowControl), "rtscts");
}

// This main makes only a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestRememberedChoices)
#include "tst_remembered_choices.moc"
