// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profile/profile_file.h"

#include "core/quick_send/command_file.h"
#include "core/receive/colour_name.h"
#include "core/send/line_ending.h"
#include "core/small_file.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// Turns a list of profiles into JSON text and back, and reads and writes that text as a small
// file. On the way in the bytes are parsed, the root's format, version and list are checked, and
// each entry is built key by key through helpers that check type and range. A helper reports a bad
// value by throwing a Fault; the levels above catch it to put their place in front, and fromJson
// turns it into the error of a Reading, so no Fault gets out of that function. The way out uses
// the same keys and makes no checks of its own.
constexpr QLatin1StringView kFormat{"velmora-profiles"};

// A fault found inside one profile: what is wrong with it.
struct Fault {
    // Holds no place by itself: each catching level prefixes its own, so a bad colour in a rule
    // ends up as profile, rule number, key and value.
    QString what;
};

// The value as the file writes it, to quote in a refusal.
QString shown(const QJsonValue& value) {
    // Quotes keep an empty string visible, and tell the text "8" from the number 8.
    if (value.isString())
        return u'"' + value.toString() + u'"';
    // A list or object could be of any length, so a placeholder keeps the message to one short
    // phrase.
    if (value.isArray() || value.isObject())
        return value.isArray() ? QStringLiteral("[…]") : QStringLiteral("{…}");
    // A JSON document holds an array or object at its top, so the value is wrapped in an array and
    // the brackets are cut off: 1.5 becomes [1.5], then 1.5. A missing value turns to null in the
    // array and is shown as null.
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

// All three texts go into one arg() call, which fills the places in a single pass, so a value that
// contains "%3" is quoted as it stands. Being noreturn, it lets callers go on as if the check had
// passed, and lets choice() end without a return.
[[noreturn]] void refuse(const QString& key, const QJsonValue& value, const QString& expected) {
    throw Fault{QCoreApplication::translate("ProfileFile", "\"%1\" 的值 %2 不可用: %3")
                    .arg(key, shown(value), expected)};
}

// Called before any value of the object is read. The keys come sorted, so of several unknown ones
// the first in that order is named, not the first in the file.
void refuseUnknownKeys(const QJsonObject& object, std::initializer_list<QLatin1StringView> known) {
    for (const QString& key : object.keys())
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw Fault{QCoreApplication::translate("ProfileFile", "未知的项 \"%1\"").arg(key)};
}

// Only a key that is left out gives the fallback. An empty string is a value like any other, and
// null is refused.
QString text(const QJsonObject& object, const QString& key, const QString& otherwise = {}) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return otherwise;
    if (!value.isString())
        refuse(key, value, QCoreApplication::translate("ProfileFile", "应是文字"));
    return value.toString();
}

// No conversion is made: 1, "true" and null are refused, and only a missing key gives the
// fallback.
bool flag(const QJsonObject& object, const QString& key, bool otherwise) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return otherwise;
    if (!value.isBool())
        refuse(key, value, QCoreApplication::translate("ProfileFile", "应是 true 或 false"));
    return value.toBool();
}

// A missing key gives 0 even where 0 lies outside the range, so it suits only settings for which 0
// is the right default.
int wholeNumber(const QJsonObject& object, const QString& key, int minimum, int maximum) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return 0;
    const double number = value.toDouble(std::nan(""));
    // JSON has one number type, so 20.0 passes as 20 while 20.5 is refused because trunc() changes
    // it. The range is checked on the double, before the cast, since casting a number that int
    // cannot hold is undefined.
    if (!value.isDouble() || std::trunc(number) != number || number < minimum || number > maximum)
        refuse(key, value,
               QCoreApplication::translate("ProfileFile", "应是 %1~%2 之间的整数")
                   .arg(minimum)
                   .arg(maximum));
    return int(number);
}

// The value named, the first when the key is left out.
template <typename Value, size_t N>
Value choice(const QJsonObject& object, const QString& key, const ChoiceNames<Value, N>& names) {
    const QJsonValue value = object.value(key);
    // The table's order matters here: moving another entry to the front changes what files without
    // this key mean.
    if (value.isUndefined())
        return names.entries[0].first;
    if (value.isString())
        if (const std::optional<Value> known = names.valueOf(value.toString()))
            return *known;
    // Reached by an unknown name and by a value that is no string alike. The names come from the
    // same table as the lookup, so the message follows when an entry is added.
    QStringList allowed;
    for (const auto& [known, name] : names.entries)
        allowed << name;
    refuse(key, value,
           QCoreApplication::translate("ProfileFile", "应是 %1 其中之一")
               .arg(allowed.join(QStringLiteral(", "))));
}

// "#rrggbb", or empty for the default colour.
std::uint32_t colour(const QJsonObject& object, const QString& key) {
    // A missing key reads as empty text here and so gives the default colour. The test below asks
    // whether a colour was read at all, not what it is, so a colour of 0 passes.
    const std::optional<std::uint32_t> colour = colourOfName(text(object, key));
    if (!colour)
        refuse(key, object.value(key),
               QCoreApplication::translate("ProfileFile", "应是 #rrggbb 形式的颜色, 或空"));
    return *colour;
}

// The index counts from 0 and the message from 1: index 2 is reported as rule 3.
HighlightRule ruleFrom(const QJsonValue& value, qsizetype index) {
    const QString where =
        QCoreApplication::translate("ProfileFile", "第 %1 条高亮规则: ").arg(index + 1);
    // toObject() gives an empty object for anything else, so without this check a number in the
    // list would be read as a rule with all its keys left out.
    if (!value.isObject())
        throw Fault{where + QCoreApplication::translate("ProfileFile", "不是一个对象")};
    const QJsonObject object = value.toObject();
    try {
        refuseUnknownKeys(object,
                          {QLatin1StringView("pattern"), QLatin1StringView("regularExpression"),
                           QLatin1StringView("foreground"), QLatin1StringView("background"),
                           QLatin1StringView("bold"), QLatin1StringView("onlyMatchingLines")});
        HighlightRule rule;
        rule.pattern = text(object, QStringLiteral("pattern"));
        rule.regularExpression = flag(object, QStringLiteral("regularExpression"), false);
        rule.style.foreground = colour(object, QStringLiteral("foreground"));
        rule.style.background = colour(object, QStringLiteral("background"));
        // Bold is the one text attribute the file carries, so the whole attribute set is made from
        // this flag.
        rule.style.attributes = flag(object, QStringLiteral("bold"), false) ? TextStyle::Bold : 0;
        rule.onlyMatchingLines = flag(object, QStringLiteral("onlyMatchingLines"), false);
        // Asked once the rule is filled in, so that it is judged as a whole; its answer becomes
        // the reason given against the pattern.
        if (const QString fault = rule.fault(); !fault.isEmpty())
            refuse(QStringLiteral("pattern"), object.value(QLatin1StringView("pattern")), fault);
        return rule;
    } catch (const Fault& fault) {
        // The message is extended in a new Fault, and profileFrom lets it pass on to fromJson,
        // which adds the profile.
        throw Fault{where + fault.what};
    }
}

// Writes defaults too, so a saved rule shows each key a person may edit.
QJsonObject ruleJson(const HighlightRule& rule) {
    return {{QStringLiteral("pattern"), rule.pattern},
            {QStringLiteral("regularExpression"), rule.regularExpression},
            {QStringLiteral("foreground"), colourName(rule.style.foreground)},
            {QStringLiteral("background"), colourName(rule.style.background)},
            {QStringLiteral("bold"), rule.style.has(TextStyle::Bold)},
            {QStringLiteral("onlyMatchingLines"), rule.onlyMatchingLines}};
}

// The ready commands are written as the commands' own file writes its list, and read by it.
QList<QuickCommand> commandsFrom(const QJsonValue& value) {
    // The value is wrapped unchecked, so anything but a proper list is left for CommandFile to
    // refuse. A profile stores no version for its commands: they are read as the current
    // CommandFile::kVersion, so a change to that format also affects lists in profile files
    // already saved.
    const QJsonObject document{{QStringLiteral("format"), QStringLiteral("velmora-commands")},
                               {QStringLiteral("version"), CommandFile::kVersion},
                               {QStringLiteral("commands"), value}};
    const CommandFile::Reading reading =
        CommandFile::fromJson(QJsonDocument(document).toJson(QJsonDocument::Compact));
    if (!reading.ok())
        throw Fault{QStringLiteral("\"readyCommands\": ") + reading.error};
    return reading.commands;
}

// Takes the bare list out of the document CommandFile writes; commandsFrom puts the format and
// version back around it.
QJsonValue commandsJson(const QList<QuickCommand>& commands) {
    return QJsonDocument::fromJson(CommandFile::toJson(commands))
        .object()
        .value(QLatin1StringView("commands"));
}

ProfilePort portFrom(const QJsonValue& value) {
    // Stands outside the try block because refuse() already names "port"; inside, the key would be
    // named twice.
    if (!value.isObject())
        refuse(QStringLiteral("port"), value,
               QCoreApplication::translate("ProfileFile", "应是一个对象"));
    const QJsonObject object = value.toObject();
    try {
        refuseUnknownKeys(object, {QLatin1StringView("device"), QLatin1StringView("byId"),
                                   QLatin1StringView("serialNumber")});
        // The values fill ProfilePort in the order of its fields. All three are strings, so a swap
        // would compile and mix them up. Each may be empty.
        return {text(object, QStringLiteral("device")), text(object, QStringLiteral("byId")),
                text(object, QStringLiteral("serialNumber"))};
    } catch (const Fault& fault) {
        throw Fault{QStringLiteral("\"port\": ") + fault.what};
    }
}

Profile profileFrom(const QJsonObject& object) {
    refuseUnknownKeys(object,
                      {QLatin1StringView("name"), QLatin1StringView("port"),
                       QLatin1StringView("settings"), QLatin1StringView("dtr"),
                       QLatin1StringView("rts"), QLatin1StringView("flowControl"),
                       QLatin1StringView("lineEnding"), QLatin1StringView("textEncoding"),
                       QLatin1StringView("view"), QLatin1StringView("timestamps"),
                       QLatin1StringView("timestampForm"), QLatin1StringView("frameGapMs"),
                       QLatin1StringView("ansiColours"), QLatin1StringView("highlightRules"),
                       QLatin1StringView("readyCommands"), QLatin1StringView("script")});
    Profile profile;
    // Trimmed before the duplicate check in fromJson, so "ESP32" and " ESP32 " count as the same
    // name.
    profile.name = text(object, QStringLiteral("name")).trimmed();
    // Catches a missing name, an empty one and one of spaces only. The message quotes the value
    // from the file, before trimming.
    if (profile.name.isEmpty())
        refuse(QStringLiteral("name"), object.value(QLatin1StringView("name")),
               QCoreApplication::translate("ProfileFile", "应是不空的文字"));
    // Left out, the port stays empty; given as null, it is refused by portFrom.
    if (object.contains(QLatin1StringView("port")))
        profile.port = portFrom(object.value(QLatin1StringView("port")));
    // Parsed only when the key is there, so a profile without it keeps the defaults of
    // LineSettings, while an empty string goes to the parser like any other text.
    if (object.contains(QLatin1StringView("settings"))) {
        const LineSettingsResult parsed =
            parseLineSettings(text(object, QStringLiteral("settings")));
        if (!parsed.accepted())
            refuse(QStringLiteral("settings"), object.value(QLatin1StringView("settings")),
                   parsed.error);
        profile.lineSettings = *parsed.settings;
    }
    // These fallbacks replace what Profile sets for its own members, so a default changed there
    // has to be changed here as well.
    profile.dataTerminalReady = flag(object, QStringLiteral("dtr"), true);
    profile.requestToSend = flag(object, QStringLiteral("rts"), true);
    profile.flowControl = choice(object, QStringLiteral("flowControl"), kFlowControlNames);
    profile.lineEnding = text(object, QStringLiteral("lineEnding"), profile.lineEnding);
    // The lookup's answer is compared with the key asked for: an entry with a different key means
    // the name is unknown, and the allowed keys are listed.
    if (lineEndingByKey(profile.lineEnding).key != profile.lineEnding) {
        QStringList keys;
        for (const LineEnding& ending : lineEndings())
            keys << QString::fromLatin1(ending.key);
        refuse(QStringLiteral("lineEnding"), object.value(QLatin1StringView("lineEnding")),
               QCoreApplication::translate("ProfileFile", "应是 %1 其中之一")
                   .arg(keys.join(QStringLiteral(", "))));
    }
    profile.textEncoding = choice(object, QStringLiteral("textEncoding"), kTextEncodingNames);
    profile.view = choice(object, QStringLiteral("view"), kDisplayFormatNames);
    profile.timestamps = flag(object, QStringLiteral("timestamps"), false);
    profile.timestampForm = choice(object, QStringLiteral("timestampForm"), kTimestampFormNames);
    // From 0 to 60000; left out it is 0, which turns frames by silence off.
    profile.frameGapMs =
        wholeNumber(object, QStringLiteral("frameGapMs"), 0, ProfileFile::kMaxFrameGapMs);
    profile.ansiColours = flag(object, QStringLiteral("ansiColours"), false);
    if (object.contains(QLatin1StringView("highlightRules"))) {
        const QJsonValue rules = object.value(QLatin1StringView("highlightRules"));
        // An empty list passes and gives no rules; null is refused.
        if (!rules.isArray())
            refuse(QStringLiteral("highlightRules"), rules,
                   QCoreApplication::translate("ProfileFile", "应是一个列表"));
        const QJsonArray array = rules.toArray();
        // Keeps the order of the file and stops at the first bad rule.
        for (qsizetype i = 0; i < array.size(); ++i)
            profile.highlightRules.append(ruleFrom(array.at(i), i));
    }
    if (object.contains(QLatin1StringView("readyCommands")))
        profile.readyCommands = commandsFrom(object.value(QLatin1StringView("readyCommands")));
    // Taken as plain text: whether the script exists is not looked at here.
    profile.scriptPath = text(object, QStringLiteral("script"));
    return profile;
}

// Every key written here must also be in the known list of profileFrom, or the program would
// refuse its own file.
QJsonObject profileJson(const Profile& profile) {
    const LineSettings& line = profile.lineSettings;
    // The four texts are joined into one such as "115200,N,8,1", the form parseLineSettings is
    // given when the file is read.
    const QStringList box = settingsBoxTexts(line);
    return {
        {QStringLiteral("name"), profile.name},
        {QStringLiteral("port"),
         QJsonObject{{QStringLiteral("device"), profile.port.devicePath},
                     {QStringLiteral("byId"), profile.port.byIdPath},
                     {QStringLiteral("serialNumber"), profile.port.serialNumber}}},
        {QStringLiteral("settings"), formatSettingsText(box[0], box[1], box[2], box[3])},
        {QStringLiteral("dtr"), profile.dataTerminalReady},
        {QStringLiteral("rts"), profile.requestToSend},
        {QStringLiteral("flowControl"), kFlowControlNames.nameOf(profile.flowControl)},
        {QStringLiteral("lineEnding"), profile.lineEnding},
        {QStringLiteral("textEncoding"), kTextEncodingNames.nameOf(profile.textEncoding)},
        {QStringLiteral("view"), kDisplayFormatNames.nameOf(profile.view)},
        {QStringLiteral("timestamps"), profile.timestamps},
        {QStringLiteral("timestampForm"), kTimestampFormNames.nameOf(profile.timestampForm)},
        {QStringLiteral("frameGapMs"), profile.frameGapMs},
        {QStringLiteral("ansiColours"), profile.ansiColours},
        {QStringLiteral("highlightRules"),
         [&] {
             // Built in a lambda called on the spot, so the list can stand inside the initializer.
             QJsonArray rules;
             for (const HighlightRule& rule : profile.highlightRules)
                 rules.append(ruleJson(rule));
             return rules;
         }()},
        {QStringLiteral("readyCommands"), commandsJson(profile.readyCommands)},
        {QStringLiteral("script"), profile.scriptPath},
    };
}

// The error must not be empty, since an empty one is how Reading::ok() tells success.
ProfileFile::Reading refused(const QString& error) {
    return {{}, error};
}

} // namespace

namespace ProfileFile {

// Names are written as they are. They must be non-empty and distinct once trimmed, or fromJson
// refuses the result.
QByteArray toJson(const QList<Profile>& profiles) {
    QJsonArray array;
    for (const Profile& profile : profiles)
        array.append(profileJson(profile));
    const QJsonObject root{{QStringLiteral("format"), kFormat},
                           {QStringLiteral("version"), kVersion},
                           {QStringLiteral("profiles"), array}};
    // QJsonObject keeps its keys sorted, so the file lists them alphabetically, not in the order
    // given above.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Reading fromJson(const QByteArray& json) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // The parser's offset starts at 0, the position in the message at 1.
    if (parseError.error != QJsonParseError::NoError)
        return refused(QCoreApplication::translate("ProfileFile",
                                                   "这不是可读的 JSON 文件 (第 %1 个字符处: %2)。")
                           .arg(parseError.offset + 1)
                           .arg(parseError.errorString()));
    const QJsonObject root = document.object();
    // A root that is a list gives an empty object above, so it is refused here with the same
    // message as a wrong format.
    if (!document.isObject() || root.value(QLatin1StringView("format")).toString() != kFormat)
        return refused(
            QCoreApplication::translate("ProfileFile", "这不是配置文件: \"format\" 应是 \"%1\"。")
                .arg(kFormat));
    const QJsonValue version = root.value(QLatin1StringView("version"));
    // Refuses a missing version, text, 0, -1 and 1.5. The number stays a double throughout, so a
    // huge one is compared without overflow.
    if (!version.isDouble() || version.toDouble() < 1 ||
        std::trunc(version.toDouble()) != version.toDouble())
        return refused(
            QCoreApplication::translate("ProfileFile", "\"version\" 的值 %1 不可用: 应是正整数。")
                .arg(shown(version)));
    // Checked apart from a malformed version, because the remedy differs: version 2 against a
    // kVersion of 1 asks the user to update the program. It comes before the profiles are looked
    // at, as their layout may be unknown.
    if (version.toDouble() > kVersion)
        return refused(QCoreApplication::translate(
                           "ProfileFile", "文件的版本 %1 比本程序能读的版本 %2 新, 请更新程序。")
                           .arg(version.toDouble())
                           .arg(kVersion));
    const QJsonValue profiles = root.value(QLatin1StringView("profiles"));
    if (!profiles.isArray())
        return refused(
            QCoreApplication::translate("ProfileFile", "文件中没有配置列表 \"profiles\"。"));
    const QJsonArray array = profiles.toArray();
    Reading reading;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue entry = array.at(i);
        // Read ahead of any checking, just for messages. An entry that is no object, or whose name
        // is no string, gives an empty name and is called by its number alone.
        const QString name = entry.toObject().value(QLatin1StringView("name")).toString();
        const QString where =
            name.isEmpty() ? QCoreApplication::translate("ProfileFile", "第 %1 个配置").arg(i + 1)
                           : QCoreApplication::translate("ProfileFile", "第 %1 个配置 \"%2\"")
                                 .arg(i + 1)
                                 .arg(name);
        if (!entry.isObject())
            return refused(where + QCoreApplication::translate("ProfileFile", ": 不是一个对象。"));
        try {
            Profile profile = profileFrom(entry.toObject());
            // Compares with the profiles accepted so far, exactly and with case, so the later of
            // two equal names is the one reported.
            for (const Profile& earlier : std::as_const(reading.profiles))
                if (earlier.name == profile.name)
                    throw Fault{
                        QCoreApplication::translate("ProfileFile", "名称 \"%1\" 在文件中已出现过")
                            .arg(profile.name)};
            // Moved only after the comparison and its message, which still need the name.
            reading.profiles.append(std::move(profile));
        } catch (const Fault& fault) {
            // Returns a fresh Reading, so the profiles read before the bad one are dropped with
            // it.
            return refused(where + QStringLiteral(": ") + fault.what);
        }
    }
    // The error was never set, so this counts as success, also for an empty list.
    return reading;
}

Reading read(const QString& path) {
    const SmallFileReading file = readSmallFile(path, kMaxFileBytes);
    // A file that could not be read is never parsed; the reader's own message is passed on.
    return file.error.isEmpty() ? fromJson(file.bytes) : refused(file.error);
}

// Held to the same size limit as read(), so a list too large to be read back is not written.
QString write(const QString& path, const QList<Profile>& profiles) {
    return writeSmallFile(path, toJson(profiles), kMaxFileBytes);
}

} // namespace ProfileFile
