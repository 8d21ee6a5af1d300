// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/checksum/modbus_rtu.h"

#include "core/line_settings.h"

#include <QCoreApplication>
#include <QStringList>
#include <cmath>

namespace {

// Address and function, then the CRC's two bytes.
constexpr qsizetype kCrcSize = 2;
constexpr qsizetype kShortestFrame = 2 + kCrcSize;
constexpr quint8 kExceptionBit = 0x80;

QString translated(const char* text) {
    return QCoreApplication::translate("Modbus", text);
}

struct Function {
    quint8 code;
    const char* name;
};

constexpr Function kFunctions[] = {
    {0x01, QT_TRANSLATE_NOOP("Modbus", "读线圈")},
    {0x02, QT_TRANSLATE_NOOP("Modbus", "读离散输入")},
    {0x03, QT_TRANSLATE_NOOP("Modbus", "读保持寄存器")},
    {0x04, QT_TRANSLATE_NOOP("Modbus", "读输入寄存器")},
    {0x05, QT_TRANSLATE_NOOP("Modbus", "写单个线圈")},
    {0x06, QT_TRANSLATE_NOOP("Modbus", "写单个寄存器")},
    {0x07, QT_TRANSLATE_NOOP("Modbus", "读异常状态")},
    {0x08, QT_TRANSLATE_NOOP("Modbus", "诊断")},
    {0x0F, QT_TRANSLATE_NOOP("Modbus", "写多个线圈")},
    {0x10, QT_TRANSLATE_NOOP("Modbus", "写多个寄存器")},
    {0x11, QT_TRANSLATE_NOOP("Modbus", "报告从站 ID")},
    {0x16, QT_TRANSLATE_NOOP("Modbus", "屏蔽写寄存器")},
    {0x17, QT_TRANSLATE_NOOP("Modbus", "读写多个寄存器")},
    {0x2B, QT_TRANSLATE_NOOP("Modbus", "读设备标识")},
};

constexpr Function kExceptions[] = {
    {0x01, QT_TRANSLATE_NOOP("Modbus", "非法功能")},
    {0x02, QT_TRANSLATE_NOOP("Modbus", "非法数据地址")},
    {0x03, QT_TRANSLATE_NOOP("Modbus", "非法数据值")},
    {0x04, QT_TRANSLATE_NOOP("Modbus", "从站设备故障")},
    {0x05, QT_TRANSLATE_NOOP("Modbus", "已确认")},
    {0x06, QT_TRANSLATE_NOOP("Modbus", "从站设备忙")},
    {0x08, QT_TRANSLATE_NOOP("Modbus", "存储奇偶性差错")},
    {0x0A, QT_TRANSLATE_NOOP("Modbus", "网关路径不可用")},
    {0x0B, QT_TRANSLATE_NOOP("Modbus", "网关目标设备无响应")},
};

template <std::size_t N> QString nameOf(const Function (&table)[N], quint8 code) {
    for (const Function& entry : table)
        if (entry.code == code)
            return translated(entry.name);
    return QString();
}

QString hexByte(quint8 b) {
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

// The PDU's data: the bytes after the function code, without the CRC.
class Data {
  public:
    explicit Data(QByteArrayView data) : m_data(data) {}
    [[nodiscard]] qsizetype size() const { return m_data.size(); }
    [[nodiscard]] quint8 byte(qsizetype i) const { return quint8(m_data[i]); }
    [[nodiscard]] int word(qsizetype i) const { return byte(i) << 8 | byte(i + 1); }
    // The registers from byte `from` on, in decimal.
    [[nodiscard]] QString registers(qsizetype from) const {
        QStringList values;
        for (qsizetype i = from; i + 1 < size(); i += 2)
            values << QString::number(word(i));
        return values.join(QStringLiteral(", "));
    }
    // The coils or inputs packed from byte `from` on, each byte's first bit first, as 0 and 1.
    [[nodiscard]] QString bits(qsizetype from) const {
        QStringList groups;
        for (qsizetype i = from; i < size(); ++i) {
            QString group;
            for (int bit = 0; bit < 8; ++bit)
                group += byte(i) >> bit & 1 ? u'1' : u'0';
            groups << group;
        }
        return groups.join(u' ');
    }

  private:
    QByteArrayView m_data;
};

QString startCount(const Data& d) {
    return QCoreApplication::translate("Modbus", "起始 %1 数量 %2").arg(d.word(0)).arg(d.word(2));
}

// The part after the function's name, for the functions whose layout is common knowledge.
QString details(quint8 function, const Data& d) {
    const qsizetype n = d.size();
    switch (function) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04: {
        const bool registers = function >= 0x03;
        // A response: a byte count and as many bytes (registers come in pairs). Otherwise a
        // request: the start and the count.
        const bool response = n >= 1 && d.byte(0) + 1 == n && (!registers || d.byte(0) % 2 == 0);
        if (response) {
            return QCoreApplication::translate("Modbus", "应答 %1 字节: %2")
                .arg(d.byte(0))
                .arg(registers ? d.registers(1) : d.bits(1));
        }
        return n == 4 ? startCount(d) : QString();
    }
    case 0x05:
        if (n != 4)
            return QString();
        return QCoreApplication::translate("Modbus", "地址 %1 值 %2")
            .arg(d.word(0))
            .arg(d.word(2) == 0xFF00 ? QStringLiteral("ON")
                 : d.word(2) == 0x0000
                     ? QStringLiteral("OFF")
                     : QStringLiteral("0x%1").arg(d.word(2), 4, 16, QLatin1Char('0')));
    case 0x06:
        return n == 4 ? QCoreApplication::translate("Modbus", "地址 %1 值 %2")
                            .arg(d.word(0))
                            .arg(d.word(2))
                      : QString();
    case 0x0F:
    case 0x10:
        // A request carries a byte count and the values; the response only the start and count.
        if (n >= 5 && d.byte(4) + 5 == n) {
            return startCount(d) + u' ' +
                   QCoreApplication::translate("Modbus", "值 %1")
                       .arg(function == 0x10 ? d.registers(5) : d.bits(5));
        }
        return n == 4 ? startCount(d) : QString();
    default:
        return QString();
    }
}

} // namespace

QString modbusReading(QByteArrayView frame) {
    if (frame.size() < kShortestFrame)
        return QString();
    const quint8 address = quint8(frame[0]);
    const quint8 code = quint8(frame[1]);
    const Data data(frame.sliced(2, frame.size() - kShortestFrame));
    const quint8 function = code & ~kExceptionBit;
    QString name = nameOf(kFunctions, function);
    if (name.isEmpty())
        name = QCoreApplication::translate("Modbus", "功能 %1").arg(hexByte(function));
    QString reading = QCoreApplication::translate("Modbus", "从站 %1 %2").arg(address).arg(name);
    if (code & kExceptionBit) {
        if (data.size() != 1)
            return reading + u' ' + QCoreApplication::translate("Modbus", "异常");
        const QString why = nameOf(kExceptions, data.byte(0));
        return reading + u' ' +
               QCoreApplication::translate("Modbus", "异常 %1").arg(hexByte(data.byte(0))) +
               (why.isEmpty() ? QString() : u' ' + why);
    }
    const QString more = details(function, data);
    return more.isEmpty() ? reading : reading + u' ' + more;
}

int modbusSilenceMs(const LineSettings& settings) {
    constexpr double kFastSilenceMs = 1.75;
    constexpr qint32 kFastBaudRate = 19200;
    if (settings.baudRate > kFastBaudRate)
        return int(std::ceil(kFastSilenceMs));
    // A start bit, the data bits, the parity bit when there is one and the stop bits.
    const int bits =
        1 + settings.dataBits + (settings.parity == Parity::None ? 0 : 1) + settings.stopBits;
    return int(std::ceil(3.5 * bits * 1000.0 / settings.baudRate));
}
