#include "core/settings_string.h"
#include "core/terminal_state.h"

#include <QTest>

class SettingsStringTest : public QObject {
    Q_OBJECT
  private slots:
    void joinsTheFourTexts_data() {
        QTest::addColumn<QByteArray>("baud");
        QTest::addColumn<QByteArray>("parity");
        QTest::addColumn<QByteArray>("dataBits");
        QTest::addColumn<QByteArray>("stopBits");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("defaults") << QByteArray("9600") << QByteArray("NONE") << QByteArray("8")
                                  << QByteArray("1") << QByteArray("9600,N,8,1");
        QTest::newRow("odd") << QByteArray("9600") << QByteArray("ODD") << QByteArray("8")
                             << QByteArray("1") << QByteArray("9600,O,8,1");
        QTest::newRow("even") << QByteArray("9600") << QByteArray("EVEN") << QByteArray("8")
                              << QByteArray("1") << QByteArray("9600,E,8,1");
        QTest::newRow("space") << QByteArray("9600") << QByteArray("SPACE") << QByteArray("8")
                               << QByteArray("1") << QByteArray("9600,S,8,1");
        QTest::newRow("mark") << QByteArray("115200") << QByteArray("MARK") << QByteArray("7")
                              << QByteArray("2") << QByteArray("115200,M,7,2");
        QTest::newRow("empty baud") << QByteArray() << QByteArray("NONE") << QByteArray("8")
                                    << QByteArray("1") << QByteArray(",N,8,1");
        QTest::newRow("empty parity") << QByteArray("9600") << QByteArray() << QByteArray("8")
                                      << QByteArray("1") << QByteArray("9600,,8,1");
        QTest::newRow("empty data and stop")
            << QByteArray("9600") << QByteArray("NONE") << QByteArray() << QByteArray()
            << QByteArray("9600,N,,");
        QTest::newRow("all empty")
            << QByteArray() << QByteArray() << QByteArray() << QByteArray() << QByteArray(",,,");
    }
    void joinsTheFourTexts() {
        QFETCH(QByteArray, baud);
        QFETCH(QByteArray, parity);
        QFETCH(QByteArray, dataBits);
        QFETCH(QByteArray, stopBits);
        QFETCH(QByteArray, expected);
        TerminalState state;
        state.BaudText = baud;
        state.ParityText = parity;
        state.DataBitsText = dataBits;
        state.StopBitsText = stopBits;
        QCOMPARE(BuildSettingsString(state), expected);
    }
};

QTEST_APPLESS_MAIN(SettingsStringTest)
#include "tst_settings_string.moc"
