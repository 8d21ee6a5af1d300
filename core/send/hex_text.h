// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The send area's text read as bytes written in hex: each byte two hex digits with an optional
// 0x or 0X before them, the bytes separated by spaces, tabs, line breaks, commas (also the
// full-width comma and space of a Chinese input method) or by nothing.
struct HexVerdict {
    bool valid = true;
    QByteArray bytes; // the bytes, when valid
    QString item;     // the first malformed item, when not
    int line = 0;     // where that item starts, both counted from 1
    int column = 0;

    friend bool operator==(const HexVerdict&, const HexVerdict&) = default;
};

[[nodiscard]] HexVerdict parseHexText(QStringView text);

// The message that names a malformed item and where it is, and its caption.
[[nodiscard]] QString hexErrorMessage(const HexVerdict& verdict);
[[nodiscard]] QString hexErrorCaption();
// The value of a hex digit (0-9, a-f, A-F), or -1 for any other character.
[[nodiscard]] int hexDigitValue(QChar c);
