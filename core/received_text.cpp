// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/received_text.h"

void ReceivedText::setEncoding(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Gb:
        m_decoder = QStringDecoder("GBK");
        return;
    case TextEncoding::Utf8:
        m_decoder = QStringDecoder(QStringConverter::Utf8);
        return;
    case TextEncoding::Latin1:
        m_decoder = QStringDecoder(QStringConverter::Latin1);
        return;
    }
}
