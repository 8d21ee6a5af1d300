// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text_encoding.h"

#include "core/cp936.h"

QByteArray encodeText(TextEncoding encoding, const QString& text) {
    switch (encoding) {
    case TextEncoding::Gb:
        return toCp936(text);
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Latin1:
        return text.toLatin1();
    }
    return {};
}

QString decodeText(TextEncoding encoding, const QByteArray& bytes) {
    switch (encoding) {
    case TextEncoding::Gb:
        return fromCp936(bytes);
    case TextEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case TextEncoding::Latin1:
        return QString::fromLatin1(bytes);
    }
    return {};
}
