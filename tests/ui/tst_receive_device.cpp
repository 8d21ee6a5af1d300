// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp936.h"
#include "core/text_encoding.h"
#include "device_window.h"
#include "flood_wait.h"
#include "ui/controls/check_box.h"
#include "ui/receive/receive_view.h"
#include "ui/receive/text_encoding_menu.h"

#include <QAction>
#include <QSettings>

#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// What the receive area's saved text holds for a received byte stream: zero bytes dropped,
// a line feed ends a line (CR LF in the text), and a byte above 128 takes the next byte
// with it whatever that is (a zero partner leaves it alone).
QByteArray savedTextOf(const QByteArray& stream) {
    QByteArray text;
    for (qsizetype i = 0; i < stream.size(); ++i) {
        const auto byte = uint8_t(stream[i]);
        if (byte == 0)
            continue;
        if (byte == '\n') {
            text += "\r\n";
        } else if (byte > 128 && i + 1 < stream.size()) {
            text += char(byte);
            if (stream[++i] != 0)
                text += stream[i];
        } else {
            text += char(byte);
        }
    }
    return text;
}

// The text with each CR LF as a bare line feed. A lead byte whose partner comes later than the
// pump waits for is shown alone, its partner then on its own, and a loaded machine can make that
// happen anywhere in a flood. The bytes stay the same and in order; the one difference is that a
// line feed after a byte above 128 then ends a line (CR LF) instead of being that byte's partner.
// Compared in this form, what a flood shows does not depend on the machine's speed.
QByteArray withBareLineFeeds(QByteArray text) {
    return text.replace("\r\n", "\n");
}

// One piece of the stream, ending with a line feed so that it can be saved on its own:
// ASCII lines, GB text lines and a block of random binary bytes.
QByteArray streamPiece(QRandomGenerator& random, int bytes) {
    QByteArray piece;
    const QByteArray gb = toCp936(QStringLiteral("接收数据正常,温度二十三度。"));
    while (piece.size() < bytes) {
        piece += "ASCII line " + QByteArray::number(piece.size()) + " of the stream\r\n";
        piece += gb + "\n";
        QByteArray noise(200, Qt::Uninitialized);
        for (char& byte : noise)
            byte = char(random.bounded(256));
        piece += noise;
        if (uint8_t(piece.back()) > 128)
            piece += 'x'; // a lead byte's partner travels in the same piece
        piece += "\nline after noise\n";
    }
    return piece;
}

} // namespace

// The receive side on the real port, with a pseudo-terminal as the device.
class TestReceiveDevice : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void floodArrivesInOrderWithNothingLost();
    void characterSplitAcrossWritesArrivesWhole_data();
    void characterSplitAcrossWritesArrivesWhole();

  private:
    std::unique_ptr<DeviceWindow> m_w;
};

void TestReceiveDevice::init() {
    QSettings().clear();
    m_w = std::make_unique<DeviceWindow>();
    QVERIFY(m_w->pty.isOpen());
    QVERIFY(m_w->port->isOpen());
    QVERIFY(m_w->platform.messages.isEmpty());
}

void TestReceiveDevice::cleanup() {
    m_w.reset();
    qunsetenv("VELMORA_COM1");
}

void TestReceiveDevice::floodArrivesInOrderWithNothingLost() {
    // 1 MB in pieces small enough for the area's line limit; each piece is written at full
    // speed, and saved and cleared once it is all shown, however long that takes while the
    // bytes keep coming.
    m_w->find<CheckBox>("T_AutoClear")->setChecked(false);
    ReceiveView* area = m_w->find<ReceiveView>("DISPLAY");
    const auto shown = [area] { return withBareLineFeeds(area->lines().text()).size(); };
    QRandomGenerator random(936);
    QByteArray stream;
    QByteArray saved;
    while (stream.size() < 1024 * 1024) {
        const QByteArray piece = streamPiece(random, 64 * 1024);
        const QByteArray expected = withBareLineFeeds(savedTextOf(piece));
        std::thread writer([this, &piece] { m_w->pty.writeAllAtMaster(piece); });
        QVERIFY2(waitWhileArriving([&] { return shown() >= expected.size(); }, shown),
                 qPrintable(QStringLiteral("%1 of %2 bytes shown after %3 bytes")
                                .arg(shown())
                                .arg(expected.size())
                                .arg(stream.size())));
        writer.join();
        QCOMPARE(m_w->session->bytesWaiting(), 0);
        saved += area->lines().text();
        m_w->find<QPushButton>("T_Clear")->click();
        stream += piece;
    }
    QVERIFY(m_w->platform.exceptions.isEmpty());
    const QByteArray expected = withBareLineFeeds(savedTextOf(stream));
    QCOMPARE(withBareLineFeeds(saved).size(), expected.size());
    QVERIFY(withBareLineFeeds(saved) == expected);
}

void TestReceiveDevice::characterSplitAcrossWritesArrivesWhole_data() {
    QTest::addColumn<QString>("encoding"); // as the menu offers it
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("split"); // bytes in the first write
    QTest::newRow("GB pair") << "GB (国标码)" << QStringLiteral("A发") << 2;
    QTest::newRow("UTF-8, 2 of 3 bytes first") << "UTF-8" << QStringLiteral("A中") << 3;
    QTest::newRow("UTF-8, 1 of 3 bytes first") << "UTF-8" << QStringLiteral("A中") << 2;
    QTest::newRow("UTF-8, 1 of 2 bytes first") << "UTF-8" << QStringLiteral("A°") << 2;
    QTest::newRow("UTF-8, 3 of 4 bytes first") << "UTF-8" << QStringLiteral("A\U0001F600") << 4;
    QTest::newRow("UTF-8, 1 of 4 bytes first") << "UTF-8" << QStringLiteral("A\U0001F600") << 2;
}

// A character's bytes in two writes 1 ms apart, so that they come in separate reads: the
// character still arrives whole. The area waits 2 ms for the rest of a character; a writer the
// machine held back longer than that makes a try that shows nothing, and is tried again.
void TestReceiveDevice::characterSplitAcrossWritesArrivesWhole() {
    QFETCH(QString, encoding);
    QFETCH(QString, text);
    QFETCH(int, split);
    for (QAction* item : m_w->find<TextEncodingMenu>("textEncodingMenu")->actions())
        if (item->text() == encoding)
            item->trigger();
    ReceiveView* area = m_w->find<ReceiveView>("DISPLAY");
    const QByteArray bytes = encodeText(area->lines().encoding(), text);
    constexpr auto kSurelyInTime = std::chrono::microseconds(1500);
    for (int attempt = 0; attempt < 20; ++attempt) {
        m_w->find<QPushButton>("T_Clear")->click();
        std::chrono::steady_clock::duration gap{};
        std::thread writer([this, &bytes, split, &gap] {
            m_w->pty.writeAtMaster(bytes.first(split));
            const auto first = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_w->pty.writeAtMaster(bytes.sliced(split));
            gap = std::chrono::steady_clock::now() - first;
        });
        QTRY_COMPARE(area->lines().text(), bytes);
        writer.join();
        const bool whole = area->lines().line(0).units == 2;
        if (!whole && gap > kSurelyInTime)
            continue;
        QVERIFY2(whole, "the character's bytes were shown apart");
        area->showChanges();
        QCOMPARE(area->document()->toPlainText(), text);
        return;
    }
    QFAIL("the machine held the writer back beyond the area's wait at every try");
}

QTEST_MAIN(TestReceiveDevice)
#include "tst_receive_device.moc"
