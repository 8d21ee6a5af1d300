// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/send/hex_text.h"

#include <QCoreApplication>

namespace {

bool isSeparator(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u',' || c == u'\uFF0C' ||
           c == u'\u3000';
}

} // namespace

HexVerdict parseHexText(QStringView text) {
    HexVerdict verdict;
    const qsizetype n = text.size();
    int line = 1;
    qsizetype lineStart = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (isSeparator(c)) {
            // CR LF, a lone CR and a lone LF each start one new line.
            if (c == u'\n' || (c == u'\r' && (i + 1 >= n || text[i + 1] != u'\n'))) {
                ++line;
                lineStart = i + 1;
            }
            ++i;
            continue;
        }
        const bool prefixed =
            c == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X');
        const qsizetype digits = prefixed ? i + 2 : i;
        const int high = digits < n ? hexDigitValue(text[digits]) : -1;
        const int low = digits + 1 < n ? hexDigitValue(text[digits + 1]) : -1;
        if (high < 0 || low < 0) {
            // The item is what stands where a byte should be: up to its length, never past a
            // separator.
            qsizetype end = i;
            while (end < n && end < digits + 2 && !isSeparator(text[end]))
                ++end;
            return {false, {}, text.sliced(i, end - i).toString(), line, int(i - lineStart + 1)};
        }
        verdict.bytes.append(char(high * 16 + low));
        i = digits + 2;
    }
    return verdict;
}

QString hexErrorMessage(const HexVerdict& verdict) {
    return QCoreApplication::translate(
               "HexText",
               "第 %1 行第 %2 列的“%3”不是十六进制字节。\n"
               "每个字节写成两位十六进制数字（前面可加 0x），用空格或逗号分隔，也可不分隔。")
        .arg(verdict.line)
        .arg(verdict.column)
        .arg(verdict.item);
}

QString hexErrorCaption() {
    return QCoreApplication::translate("HexText", "十六进制发送");
}

int hexDigitValue(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}
