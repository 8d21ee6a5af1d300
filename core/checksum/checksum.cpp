// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/checksum/checksum.h"

#include "core/checksum/crc_table.h"

#include <QCoreApplication>
#include <QLatin1StringView>
#include <QList>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace {

// Turns text into a checksum, computes it, adds it to outgoing bytes and verifies it on received
// ones. Parsing tries the simple sums, then the catalogue's names, then a list of six parameters,
// and hands back a value or a translated reason. Sending and checking share size, valueOf and
// lowByteFirst, which keeps both sides in the same byte order. A CRC holds either a pointer into
// the catalogue or a table of its own, and valueOf relies on one of them being there.
constexpr std::array kParameterNames{"width", "poly", "init", "refin", "refout", "xorout"};

// Rounds the width up to whole hex digits and pads with zeros: at 16 bits, 5 becomes 0x0005; 14
// bits also take four digits.
QString hexValue(quint64 value, int width) {
    return QStringLiteral("0x%1").arg(value, (width + 3) / 4, 16, QLatin1Char('0'));
}

ChecksumVerdict refused(const QString& error) {
    return {std::nullopt, error};
}

// The parameters of a "name=value" list; every one of the six must be there.
ChecksumVerdict parseParameters(QStringView text) {
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    std::array<std::optional<QString>, kParameterNames.size()> values;
    for (const QString& item : text.toString().split(separators, Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(u'=');
        // Without an equals sign, left(-1) takes the whole item as the name and the value stays
        // empty, which no parameter accepts: a bare "width" is refused further down.
        const QString name = item.left(equals).toLower();
        const QString value = equals < 0 ? QString() : item.mid(equals + 1);
        if (name == u"check" || name == u"residue" || name == u"name")
            continue;
        const auto* known = std::find(kParameterNames.begin(), kParameterNames.end(), name);
        if (known == kParameterNames.end()) {
            return refused(
                QCoreApplication::translate(
                    "Checksum", "%1：不是 CRC 的参数（width、poly、init、refin、refout、xorout）。")
                    .arg(item.left(equals)));
        }
        // Slots follow kParameterNames, whatever order the text had. A parameter given twice keeps
        // its last value.
        values[std::size_t(known - kParameterNames.begin())] = value;
    }
    CrcParameters p;
    for (std::size_t i = 0; i < kParameterNames.size(); ++i) {
        const QLatin1StringView name(kParameterNames[i]);
        if (!values[i])
            return refused(QCoreApplication::translate("Checksum", "%1：缺少这个参数。").arg(name));
        const QString& value = *values[i];
        bool ok = false;
        if (name == u"width") {
            p.width = value.toInt(&ok, 10);
        } else if (name == u"refin" || name == u"refout") {
            const QString flag = value.toLower();
            ok = flag == u"true" || flag == u"false";
            (name == u"refin" ? p.refIn : p.refOut) = flag == u"true";
        } else {
            QStringView digits(value);
            if (digits.startsWith(u"0x", Qt::CaseInsensitive))
                digits = digits.sliced(2);
            // Always read as hex: 8005 and 0x8005 give the same number, and poly=10 means sixteen.
            // A number that needs more than 64 bits makes ok false.
            const quint64 number = digits.toULongLong(&ok, 16);
            ok = ok && !digits.isEmpty();
            (name == u"poly" ? p.poly : name == u"init" ? p.init : p.xorOut) = number;
        }
        if (!ok) {
            const char* expected = name == u"width" ? QT_TRANSLATE_NOOP("Checksum", "十进制整数")
                                   : name == u"refin" || name == u"refout"
                                       ? QT_TRANSLATE_NOOP("Checksum", "true 或 false")
                                       : QT_TRANSLATE_NOOP("Checksum", "十六进制数");
            return refused(
                QCoreApplication::translate("Checksum", "%1：“%2”不是%3。")
                    .arg(name, value, QCoreApplication::translate("Checksum", expected)));
        }
    }
    // Ranges are checked once all six are read, because the limit for poly, init and xorout
    // depends on the width. This has to come before Checksum::crc, which takes only accepted
    // parameters.
    if (std::optional<QString> error = crcParametersError(p))
        return refused(*error);
    return {Checksum::crc(p), {}};
}

constexpr std::array<ChecksumChoice, 10> kChoices{{
    {"none", QT_TRANSLATE_NOOP("Checksum", "无")},
    {"CRC-16/MODBUS", "CRC-16/MODBUS"},
    {"CRC-16/IBM-3740", QT_TRANSLATE_NOOP("Checksum", "CRC-16/IBM-3740 (CCITT-FALSE)")},
    {"CRC-16/XMODEM", "CRC-16/XMODEM"},
    {"CRC-8/SMBUS", "CRC-8/SMBUS"},
    {"CRC-8/MAXIM-DOW", "CRC-8/MAXIM-DOW"},
    {"CRC-32/ISO-HDLC", "CRC-32/ISO-HDLC"},
    {"SUM8", QT_TRANSLATE_NOOP("Checksum", "SUM8 (字节和)")},
    {"XOR8", QT_TRANSLATE_NOOP("Checksum", "XOR8 (异或)")},
    {"LRC", QT_TRANSLATE_NOOP("Checksum", "LRC (Modbus ASCII)")},
}};

} // namespace

std::span<const ChecksumChoice> checksumChoices() {
    return kChoices;
}

// Keeps a pointer to the entry, not a copy. crcOf finds the engine from the entry's place in the
// catalogue, so the argument has to be an element of it.
Checksum Checksum::crc(const CrcAlgorithm& algorithm) {
    Checksum checksum(Kind::Crc);
    checksum.m_algorithm = &algorithm;
    checksum.m_parameters = algorithm.parameters;
    return checksum;
}

// Parameters the catalogue knows become its entry, so that CRC-16/MODBUS typed out as six
// parameters equals the one chosen by name and has the same key and byte order. Others get their
// table here, before the first value is computed.
Checksum Checksum::crc(const CrcParameters& parameters) {
    if (const CrcAlgorithm* known = crcByParameters(parameters))
        return crc(*known);
    Checksum checksum(Kind::Crc);
    checksum.m_parameters = parameters;
    checksum.m_table = std::make_shared<const CrcTable>(parameters);
    return checksum;
}

QString Checksum::key() const {
    switch (m_kind) {
    case Kind::None:
        return QStringLiteral("none");
    case Kind::Sum8:
        return QStringLiteral("SUM8");
    case Kind::Xor8:
        return QStringLiteral("XOR8");
    case Kind::Lrc:
        return QStringLiteral("LRC");
    case Kind::Crc:
        break;
    }
    if (m_algorithm)
        return QLatin1StringView(m_algorithm->name);
    const CrcParameters& p = m_parameters;
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("width=%1 poly=%2 init=%3 refin=%4 refout=%5 xorout=%6")
        .arg(p.width)
        .arg(hexValue(p.poly, p.width), hexValue(p.init, p.width), flag(p.refIn), flag(p.refOut),
             hexValue(p.xorOut, p.width));
}

int Checksum::size() const {
    switch (m_kind) {
    case Kind::None:
        return 0;
    case Kind::Crc:
        // Rounded up to whole bytes: 16 bits take 2, 12 bits also 2, and 3 bits take 1.
        return (m_parameters.width + 7) / 8;
    case Kind::Sum8:
    case Kind::Xor8:
    case Kind::Lrc:
        return 1;
    }
    return 0;
}

quint64 Checksum::valueOf(QByteArrayView bytes) const {
    quint8 sum = 0;
    quint8 xored = 0;
    switch (m_kind) {
    case Kind::None:
        return 0;
    case Kind::Crc:
        return m_algorithm ? crcOf(*m_algorithm, bytes) : m_table->of(bytes);
    case Kind::Sum8:
    // Both add modulo 256. The LRC is then negated, so that data and check add up to zero: for 01
    // 03 the sum is 04 and the LRC is FC.
    case Kind::Lrc:
        for (const char b : bytes)
            sum = quint8(sum + quint8(b));
        return m_kind == Kind::Sum8 ? sum : quint8(-sum);
    case Kind::Xor8:
        for (const char b : bytes)
            xored ^= quint8(b);
        return xored;
    }
    return 0;
}

bool Checksum::lowByteFirst(bool turnedRound) const {
    const bool modbus = m_algorithm && QLatin1StringView(m_algorithm->name) == u"CRC-16/MODBUS";
    return modbus != turnedRound;
}

QByteArray Checksum::bytesOf(QByteArrayView bytes, bool turnedRound) const {
    const int n = size();
    const quint64 value = valueOf(bytes);
    const bool lowFirst = lowByteFirst(turnedRound);
    QByteArray out(n, Qt::Uninitialized);
    // Shifts the wanted byte to the bottom and cuts off the rest. A CRC-16/MODBUS value of 0x4b37
    // is shifted by 0, then by 8, and goes out as 37 4B; high byte first it goes out as 4B 37.
    for (int i = 0; i < n; ++i)
        out[i] = char(quint8(value >> (8 * (lowFirst ? i : n - 1 - i))));
    return out;
}

ChecksumVerdict parseChecksum(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(u"none", Qt::CaseInsensitive) == 0)
        return {Checksum(), {}};
    for (const Checksum& simple : {Checksum::sum8(), Checksum::xor8(), Checksum::lrc()})
        if (trimmed.compare(simple.key(), Qt::CaseInsensitive) == 0)
            return {simple, {}};
    if (const CrcAlgorithm* algorithm = crcByName(trimmed))
        return {Checksum::crc(*algorithm), {}};
    if (trimmed.contains(u'='))
        return parseParameters(trimmed);
    return refused(
        QCoreApplication::translate("Checksum", "“%1”不是已知的算法名称，也不是一组 CRC 参数。")
            .arg(trimmed.toString()));
}

QByteArray withChecksum(const QByteArray& sendBytes, QByteArrayView lineEnding,
                        const Checksum& checksum, bool turnedRound) {
    if (checksum.kind() == Checksum::Kind::None || sendBytes.isEmpty())
        return sendBytes;
    // For the bytes 41 42 0D 0A with the ending 0D 0A the body is 41 42, and the check goes
    // between the two. A send that is nothing but the ending has an empty body and still gets a
    // checksum.
    const qsizetype bodySize = !lineEnding.isEmpty() && sendBytes.endsWith(lineEnding)
                                   ? sendBytes.size() - lineEnding.size()
                                   : sendBytes.size();
    const QByteArrayView body = QByteArrayView(sendBytes).first(bodySize);
    QByteArray out;
    out.reserve(sendBytes.size() + checksum.size());
    out.append(body);
    out.append(checksum.bytesOf(body, turnedRound));
    out.append(QByteArrayView(sendBytes).sliced(bodySize));
    return out;
}

bool frameChecksumHolds(QByteArrayView frame, const Checksum& checksum, bool turnedRound) {
    const qsizetype n = checksum.size();
    if (n == 0 || frame.size() <= n)
        return false;
    // The value the frame carries, read in the order it was sent.
    const QByteArrayView carried = frame.last(n);
    const bool lowFirst = checksum.lowByteFirst(turnedRound);
    quint64 value = 0;
    // Takes the most significant byte first, undoing bytesOf: 37 4B sent low byte first is read
    // from its end, 4B and then 37, giving 0x4b37.
    for (qsizetype i = 0; i < n; ++i)
        value = value << 8 | quint8(carried[lowFirst ? n - 1 - i : i]);
    // Whole bytes are compared, so the unused high bits of a width such as 12 have to arrive as
    // zero.
    return checksum.valueOf(frame.first(frame.size() - n)) == value;
}
