// SPDX-License-Identifier: GPL-3.0-or-later
// What the status strip shows in the maker's line's place, in the window at its size: the send
// choices that change what a send puts out, a running file send's progress and a full receive
// buffer, each readable and covering no control.
#include "accessible_name.h"
#include "ui/choices/settings_keys.h"
#include "ui/controls/memo.h"
#include "ui/controls/timer.h"
#include "ui/language/language.h"
#include "ui/send/send_panel.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

namespace {

// What keeps the strip's message from being read whole, or nothing: it must be shown, lie
// inside the window at its size, hold its text within its bounds and share no pixel with
// another control of the strip.
QString unreadable(const QLabel& note, const QWidget& window) {
    if (!note.isVisible())
        return QStringLiteral("not shown");
    const QRect inWindow(note.mapTo(&window, QPoint(0, 0)), note.size());
    if (!window.rect().contains(inWindow))
        return QStringLiteral("outside the window");
    const QRect needed = QFontMetrics(note.font())
                             .boundingRect(note.contentsRect(),
                                           int(note.alignment()) | Qt::TextWordWrap, note.text());
    if (!note.contentsRect().contains(needed))
        return QStringLiteral("text needs %1x%2").arg(needed.width()).arg(needed.height());
    if (note.font().pixelSize() < 10)
        return QStringLiteral("%1 px").arg(note.font().pixelSize());
    for (const QWidget* other : note.parentWidget()->findChildren<QWidget*>())
        if (other != &note && other->isVisible() &&
            QRect(other->mapTo(&window, QPoint(0, 0)), other->size()).intersects(inWindow))
            return QStringLiteral("overlaps ") + other->objectName();
    return QString();
}

// The window started as a first run or with these choices remembered from an earlier one,
// shown at its size.
struct Window : WindowFixture {
    QLabel* note = find<QLabel>("StatusNote");
    QLabel* maker = find<QLabel>("Label10");
    Memo* sendBox = find<Memo>("Send_Box");

    Window() { window->show(); }

    [[nodiscard]] QString problem() const { return unreadable(*note, *window); }
    // The message as the strip shows it, or "" while the maker's line is shown.
    [[nodiscard]] QString shown() const {
        if (note->isVisible() == maker->isVisible())
            return QStringLiteral("both or neither");
        return note->isVisible() ? note->text() : QString();
    }
};

void remember(bool hex, const QString& checksum, bool turnedRound, const QString& ending) {
    QSettings settings;
    settings.clear();
    settings.setValue(SettingsKeys::Send::HexSend, hex);
    settings.setValue(SettingsKeys::Send::Checksum, checksum);
    settings.setValue(SettingsKeys::Send::ChecksumTurnedRound, turnedRound);
    settings.setValue(SettingsKeys::Send::LineEnding, ending);
}

} // namespace

class TestStatusMessages : public QObject {
    Q_OBJECT
  private slots:
    void init() { QSettings().clear(); }
    void cleanup() { applyLanguage("zh"); }
    void firstStartShowsTheMakerLine();
    void markOfRememberedChoices_data();
    void markOfRememberedChoices();
    void markFollowsTheMenuAtOnce();
    void fileSendShowsItsProgress();
    void fullBufferShownUntilReadingResumes();
};

void TestStatusMessages::firstStartShowsTheMakerLine() {
    Window w;
    QCOMPARE(w.shown(), QString());
    QCOMPARE(w.maker->text(), "Halvorn制作V1.2        ");
    QVERIFY(!w.sendBox->toolTip().contains("\n\n"));
}

void TestStatusMessages::markOfRememberedChoices_data() {
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("checksum");
    QTest::addColumn<bool>("turnedRound");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("words"); // in the send area's tooltip

    QTest::newRow("all off") << false << "none" << false << "none"
                             << "zh"
                             << ""
                             << "";
    QTest::newRow("hex") << true << "none" << false << "none"
                         << "zh"
                         << "HEX"
                         << "发送区的文字按十六进制字节发送";
    QTest::newRow("hex leaves the ending out")
        << true << "CRC-16/MODBUS" << false << "crlf"
        << "zh"
        << "HEX CRC-16/MODBUS"
        << "发送区的文字按十六进制字节发送\n每次发送附加校验 CRC-16/MODBUS";
    QTest::newRow("checksum and ending") << false << "CRC-16/IBM-3740" << false << "crlf"
                                         << "zh"
                                         << "CRC-16/IBM-3740 CR\u00a0LF"
                                         << "每次发送附加校验 CRC-16/IBM-3740\n每行以 CR LF 结尾";
    QTest::newRow("turned round") << true << "CRC-16/MODBUS" << true << "none"
                                  << "zh"
                                  << "HEX CRC-16/MODBUS\u00a0互换"
                                  << "每次发送附加校验 CRC-16/MODBUS, 高低字节互换";
    QTest::newRow("ending alone") << false << "none" << false << "lf"
                                  << "zh"
                                  << "LF"
                                  << "每行以 LF 结尾";
    QTest::newRow("English") << true << "CRC-16/MODBUS" << true << "none"
                             << "en"
                             << "HEX CRC-16/MODBUS\u00a0swapped"
                             << "Each send ends with the checksum CRC-16/MODBUS, its bytes swapped";
    QTest::newRow("English, ending") << false << "LRC" << false << "cr"
                                     << "en"
                                     << "LRC CR"
                                     << "Each line ends with CR";
}

void TestStatusMessages::markOfRememberedChoices() {
    QFETCH(bool, hex);
    QFETCH(QString, checksum);
    QFETCH(bool, turnedRound);
    QFETCH(QString, ending);
    QFETCH(QString, language);
    QFETCH(QString, mark);
    QFETCH(QString, words);

    remember(hex, checksum, turnedRound, ending);
    Window w;
    QVERIFY(applyLanguage(language));
    QCOMPARE(w.shown(), mark);
    if (mark.isEmpty()) {
        QVERIFY(!w.sendBox->toolTip().contains("\n\n"));
        return;
    }
    QVERIFY2(w.problem().isEmpty(), qPrintable(w.problem()));
    QCOMPARE(accessibleNameOf(w.note), mark);
    QVERIFY2(w.sendBox->toolTip().contains(words), qPrintable(w.sendBox->toolTip()));
    QVERIFY2(w.note->toolTip().contains(words), qPrintable(w.note->toolTip()));
}

void TestStatusMessages::markFollowsTheMenuAtOnce() {
    Window w;
    auto* hex = w.find<QAction>("hexSend");
    hex->trigger();
    QCOMPARE(w.shown(), "HEX");
    w.find<QAction>("lineEnding_crlf")->trigger();
    QCOMPARE(w.shown(), "HEX"); // hex send writes its line breaks itself
    hex->trigger();
    QCOMPARE(w.shown(), "CR\u00a0LF");
    QVERIFY(w.sendBox->toolTip().contains("每行以 CR LF 结尾"));
    w.find<QAction>("lineEnding_none")->trigger();
    QCOMPARE(w.shown(), QString());
    QVERIFY(!w.sendBox->toolTip().contains("\n\n"));
}

void TestStatusMessages::fileSendShowsItsProgress() {
    Window w;
    auto* panel = w.window->findChild<SendPanel*>("SendArea");
    auto* timer2 = w.find<Timer>("Timer2");
    auto* sendFile = w.find<QPushButton>("Send_Files");
    qint64 nowMs = 0;
    panel->setClock([&nowMs] { return nowMs; });
    QSignalSpy progress(panel, &SendPanel::fileProgressChanged);
    QTemporaryDir dir;
    const QString path = dir.filePath("file.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2000, 'f'));
    file.close();
    w.platform.openAnswers.push_back(path);
    w.find<QPushButton>("Open_Filse")->click();
    QCOMPARE(w.shown(), QString()); // loaded, not sent yet
    sendFile->click();
    const auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            nowMs += timer2->interval();
            emit timer2->tick();
        }
    };

    QCOMPARE(w.shown(), "0/2000 字节\n剩余 0:02");
    QVERIFY2(w.problem().isEmpty(), qPrintable(w.problem()));
    QCOMPARE(sendFile->toolTip(), "文件发送中: 已发送 0 / 2000 字节, 剩余约 0:02");
    ticks(249);
    QCOMPARE(w.shown(), "0/2000 字节\n剩余 0:02"); // not once per byte
    ticks(1);
    QCOMPARE(w.shown(), "250/2000 字节\n剩余 0:02");
    // A tooltip open on the button reads each new progress.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), sendFile->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(sendFile, &enter);
    QToolTip::showText(sendFile->mapToGlobal(QPoint(5, 5)), sendFile->toolTip(), sendFile);
    QCOMPARE(QToolTip::text(), "文件发送中: 已发送 250 / 2000 字节, 剩余约 0:02");
    ticks(1000);
    QCOMPARE(QToolTip::text(), "文件发送中: 已发送 1250 / 2000 字节, 剩余约 0:01");
    QToolTip::hideText();
    QCOMPARE(w.shown(), "1250/2000 字节\n剩余 0:01");
    QCOMPARE(sendFile->toolTip(), "文件发送中: 已发送 1250 / 2000 字节, 剩余约 0:01");
    QCOMPARE(sendFile->text(), "终止发送"); // the caption stays as it is
    // A start, then every 250 ms of the 1250 sent.
    QCOMPARE(progress.count(), 6);

    QVERIFY(applyLanguage("en"));
    QCOMPARE(w.shown(), "1250/2000 B\n0:01 left");
    QVERIFY2(w.problem().isEmpty(), qPrintable(w.problem()));
    QCOMPARE(sendFile->toolTip(), "Sending the file: 1250 of 2000 bytes sent, about 0:01 left");
    QVERIFY(applyLanguage("zh"));

    // Stopped, the strip shows the maker's line again.
    sendFile->click();
    QCOMPARE(w.shown(), QString());
    QCOMPARE(sendFile->toolTip(), QString());
    // Sent to the end, likewise; the mark of the choices comes back.
    w.find<QAction>("hexSend")->trigger();
    w.find<QAction>("hexSend")->trigger();
    w.find<QAction>("lineEnding_lf")->trigger();
    QCOMPARE(w.shown(), "LF");
    sendFile->click();
    // The send goes on where it stopped, with the ending after the last line.
    QCOMPARE(w.shown(), "1250/2001 字节\n剩余 0:01");
    ticks(2000);
    QCOMPARE(sendFile->text(), "发送文件");
    QCOMPARE(w.shown(), "LF");
    QCOMPARE(sendFile->toolTip(), QString());
}

// With the display stopped nothing takes the bytes: the buffer fills and the strip says so
// until the display takes them again; the mark of the choices stands back meanwhile.
void TestStatusMessages::fullBufferShownUntilReadingResumes() {
    remember(true, "none", false, "none");
    Window w;
    constexpr qsizetype kBuffer = 64;
    w.session.setBufferBytes(kBuffer);
    auto* stop = w.find<QPushButton>("T_Stop");
    stop->click();
    QCOMPARE(stop->text(), "继续显示");
    w.port.receive(QByteArray(4 * kBuffer, 'x'));

    QTRY_COMPARE(w.shown(), "缓冲区满,暂停接收");
    QVERIFY2(w.problem().isEmpty(), qPrintable(w.problem()));
    QCOMPARE(w.note->toolTip(), "接收缓冲区已满(16 MB),暂停接收,直到显示或记录取走数据");
    QVERIFY(applyLanguage("en"));
    QCOMPARE(w.shown(), "Buffer full, paused");
    QVERIFY2(w.problem().isEmpty(), qPrintable(w.problem()));
    QVERIFY(applyLanguage("zh"));

    stop->click();
    QTRY_COMPARE(w.shown(), "HEX");
    QTRY_VERIFY(w.port.inputDrained());
    QCOMPARE(w.session.bytesWaiting(), 0);
}

QTEST_MAIN(TestStatusMessages)
#include "tst_status_messages.moc"
