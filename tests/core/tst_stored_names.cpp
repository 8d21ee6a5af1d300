// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/flow_control.h"
#include "core/receive/ansi_parser.h"
#include "core/receive/colour_name.h"
#include "core/receive/display_format.h"
#include "core/receive/timestamp.h"
#include "core/text_encoding.h"

#include <QTest>

// The names choices are stored under in settings and profile files, spelled out here so that a
// renamed one fails: files already written must read the same.
class TestStoredNames : public QObject {
    Q_OBJECT
  private slots:
    void choicesReadBackUnderTheirStoredNames_data();
    void choicesReadBackUnderTheirStoredNames();
    void unknownNamesReadAsNone_data();
    void unknownNamesReadAsNone();
    void coloursRoundTripAsHashAndSixDigits_data();
    void coloursRoundTripAsHashAndSixDigits();
    void colourNamesInCapitalsReadTheSame();
    void colourNamesOfOtherFormsAreRefused_data();
    void colourNamesOfOtherFormsAreRefused();
};

namespace {

// Each table's value at the index, written under the name, and read back from it.
template <typename Value, size_t N>
void checkEntry(const ChoiceNames<Value, N>& names, int index, const QString& stored) {
    // N is the number of names in the table, so a value added to the enum without a name fails
    // here with its index, before the table is asked for it.
    QVERIFY2(index < int(N), qPrintable(QStringLiteral("no value at %1").arg(index)));
    const Value value = Value(index);
    // Both directions are checked against the literal name: a changed spelling would otherwise
    // still agree with itself when written and read by the same table.
    QCOMPARE(QString(names.nameOf(value)), stored);
    QCOMPARE(names.valueOf(stored), std::optional<Value>(value));
}

} // namespace

void TestStoredNames::choicesReadBackUnderTheirStoredNames_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("stored");
    // Takes the value as int so that four enum types fit one column. The row is named after table
    // and stored name, as in "encoding UTF-8", which keeps row names distinct across tables.
    const auto add = [](const char* table, int index, const char* stored) {
        QTest::addRow("%s %s", table, stored)
            << QString::fromLatin1(table) << index << QString::fromLatin1(stored);
    };
    add("flow control", int(FlowControl::None), "none");
    add("flow control", int(FlowControl::RtsCts), "rtscts");
    add("flow control", int(FlowControl::XonXoff), "xonxoff");
    add("encoding", int(TextEncoding::Gb), "GB");
    add("encoding", int(TextEncoding::Utf8), "UTF-8");
    add("encoding", int(TextEncoding::Latin1), "Latin-1");
    add("view", int(DisplayFormat::Text), "text");
    add("view", int(DisplayFormat::Hex), "hex");
    add("view", int(DisplayFormat::Decimal), "dec");
    add("view", int(DisplayFormat::HexDump), "hexdump");
    add("timestamp form", int(TimestampForm::Clock), "clock");
    add("timestamp form", int(TimestampForm::Microseconds), "microseconds");
    add("timestamp form", int(TimestampForm::SincePrevious), "sincePrevious");
    add("timestamp form", int(TimestampForm::SinceOpen), "sinceOpen");
}

void TestStoredNames::choicesReadBackUnderTheirStoredNames() {
    QFETCH(QString, table);
    QFETCH(int, index);
    QFETCH(QString, stored);
    // The title picks the table, since each has its own type. The last branch takes every title
    // not named above it, so a further table needs a branch of its own or its rows are checked
    // against the timestamp names.
    if (table == u"flow control")
        checkEntry(kFlowControlNames, index, stored);
    else if (table == u"encoding")
        checkEntry(kTextEncodingNames, index, stored);
    else if (table == u"view")
        checkEntry(kDisplayFormatNames, index, stored);
    else
        checkEntry(kTimestampFormNames, index, stored);
}

void TestStoredNames::unknownNamesReadAsNone_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    // Differs from the stored "rtscts" only in case, so the lookup has to be case-sensitive.
    QTest::newRow("another case") << QStringLiteral("RTSCTS");
    // The space at the end must neither be trimmed nor pass because the text begins with a known
    // name.
    QTest::newRow("a longer name") << QStringLiteral("none ");
    QTest::newRow("a caption, not a name") << QStringLiteral("GB (国标码)");
}

void TestStoredNames::unknownNamesReadAsNone() {
    QFETCH(QString, name);
    // Every name is put to all four tables, so a row added above must be unknown to each of them,
    // not just to the one it resembles.
    QCOMPARE(kFlowControlNames.valueOf(name), std::nullopt);
    QCOMPARE(kTextEncodingNames.valueOf(name), std::nullopt);
    QCOMPARE(kDisplayFormatNames.valueOf(name), std::nullopt);
    QCOMPARE(kTimestampFormNames.valueOf(name), std::nullopt);
}

void TestStoredNames::coloursRoundTripAsHashAndSixDigits_data() {
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("stored");
    // The empty text stands for the default colour and reads back as that colour. This is a value,
    // not the nullopt given for a malformed name.
    QTest::newRow("default") << quint32(TextStyle::kDefaultColour) << QString();
    // The only kind here that does not survive the round trip: it is written as empty text and so
    // comes back as the default colour.
    QTest::newRow("a palette colour is not stored")
        << quint32(TextStyle::kPaletteColour | 9) << QString();
    // All three components are zero, so only the kind bits tell black from the default colour.
    QTest::newRow("black") << quint32(TextStyle::kRgbColour) << QStringLiteral("#000000");
    QTest::newRow("leading zeros kept")
        << quint32(TextStyle::kRgbColour | 0x00ff80) << QStringLiteral("#00ff80");
    QTest::newRow("white") << quint32(TextStyle::kRgbColour | 0xffffff)
                           << QStringLiteral("#ffffff");
}

void TestStoredNames::coloursRoundTripAsHashAndSixDigits() {
    QFETCH(quint32, colour);
    QFETCH(QString, stored);
    QCOMPARE(colourName(colour), stored);
    // The kind bits decide what to expect: an RGB colour returns unchanged, any other kind as the
    // default.
    const std::uint32_t readBack = (colour & TextStyle::kKindMask) == TextStyle::kRgbColour
                                       ? colour
                                       : TextStyle::kDefaultColour;
    QCOMPARE(colourOfName(stored), std::optional<std::uint32_t>(readBack));
}

void TestStoredNames::colourNamesInCapitalsReadTheSame() {
    // Capital and small digits are mixed, even within the last pair, and give the same number as
    // small ones.
    QCOMPARE(colourOfName(QStringLiteral("#FF00aB")),
             std::optional<std::uint32_t>(TextStyle::kRgbColour | 0xff00ab));
}

void TestStoredNames::colourNamesOfOtherFormsAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("no hash") << QStringLiteral("ff0000");
    // Six valid digits are not enough without the hash in front.
    QTest::newRow("three digits") << QStringLiteral("#f00");
    // The short form known from CSS is refused rather than widened to "#ff0000".
    QTest::newRow("eight digits") << QStringLiteral("#80ff0000");
    QTest::newRow("not a digit") << QStringLiteral("#ff00g0");
    // This row and the next two have the hash and exactly six characters after it, so a length
    // check lets them through. A general number conversion may also accept a sign, a 0x prefix or
    // a leading space, so each character has to be checked as a digit.
    QTest::newRow("a sign") << QStringLiteral("#+ff000");
    QTest::newRow("a prefix") << QStringLiteral("#0xff00");
    QTest::newRow("a space") << QStringLiteral("# ff000");
    QTest::newRow("a colour's name") << QStringLiteral("red");
}

void TestStoredNames::colourNamesOfOtherFormsAreRefused() {
    QFETCH(QString, name);
    // Refusal is nullopt, which a caller can tell from the default colour that empty text gives.
    QCOMPARE(colourOfName(name), std::nullopt);
}

QTEST_GUILESS_MAIN(TestStoredNames)
#include "tst_stored_names.moc"
