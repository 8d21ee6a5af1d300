// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text_encoding.h"

#include <QTest>

// Each encoding writes the same text as its own bytes and reads them back unchanged.
class TestTextEncoding : public QObject {
    Q_OBJECT
  private slots:
    void roundTrips_data() {
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("GB") << TextEncoding::Gb << QStringLiteral("发a€")
                            << QByteArray("\xB7\xA2"
                                          "a\x80");
        QTest::newRow("UTF-8") << TextEncoding::Utf8 << QStringLiteral("发a€")
                               << QByteArray("\xE5\x8F\x91"
                                             "a\xE2\x82\xAC");
        QTest::newRow("Latin-1") << TextEncoding::Latin1 << QStringLiteral("äa\u00FF")
                                 << QByteArray("\xE4"
                                               "a\xFF");
    }
    void roundTrips() {
        QFETCH(TextEncoding, encoding);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encodeText(encoding, text), bytes);
        QCOMPARE(decodeText(encoding, bytes), text);
    }
};

QTEST_GUILESS_MAIN(TestTextEncoding)
#include "tst_text_encoding.moc"
