// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/send_mark.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// A checksum of the catalogue by its name, the others by their short name; parameters of no
// catalogue algorithm would not fit a mark.
QString checksumMark(const Checksum& checksum) {
    if (checksum.kind() == Checksum::Kind::Crc && !checksum.algorithm())
        return QCoreApplication::translate("SendMark", "自定义 CRC");
    return checksum.key();
}

} // namespace

SendMark sendMark(bool hexSend, const ChecksumSetting& checksum, const LineEnding& ending) {
    QStringList marks;
    QStringList words;
    if (hexSend) {
        marks << QStringLiteral("HEX");
        words << QCoreApplication::translate("SendMark", "发送区的文字按十六进制字节发送");
    }
    const Checksum& sum = checksum.checksum;
    if (sum.kind() != Checksum::Kind::None) {
        const bool turned = checksum.turnedRound && sum.size() > 1;
        marks << (turned ? QCoreApplication::translate("SendMark", "%1 互换").arg(checksumMark(sum))
                         : checksumMark(sum));
        words << (turned
                      ? QCoreApplication::translate("SendMark", "每次发送附加校验 %1, 高低字节互换")
                      : QCoreApplication::translate("SendMark", "每次发送附加校验 %1"))
                     .arg(sum.key());
    }
    if (!hexSend && !ending.bytes.isEmpty()) {
        const QString name = QCoreApplication::translate("LineEnding", ending.name);
        marks << name;
        words << QCoreApplication::translate("SendMark", "每行以 %1 结尾").arg(name);
    }
    // A mark set on two lines breaks between its parts, never inside one ("CR LF").
    for (QString& part : marks)
        part.replace(u' ', QChar::Nbsp);
    return {marks.join(u' '), words.join(u'\n')};
}
