// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp936.h"
#include "device_window.h"
#include "flood_wait.h"
#include "test_files.h"
#include "ui/controls/check_box.h"
#include "ui/receive/receive_panel.h"
#include "ui/receive/receive_recording.h"
#include "ui/receive/receive_view.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <thread>

namespace {

// Bursts of bytes on the device with silences between them.
constexpr int kBursts = 5;
// Six times the 50 ms frame gap the burst test sets, so a burst that arrives somewhat late is
// still divided from the one before it.
constexpr int kBurstGapMs = 300;

// A new QFileInfo for each call reads the size as it is now, where a kept one could answer from
// its cache. A file that does not exist counts as 0.
qint64 fileSize(const QString& path) {
    return QFileInfo(path).size();
}

// Text lines, GB text and blocks of random bytes (zeros, stray lead bytes, line feeds).
QByteArray mixedStream(qsizetype bytes) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(1206);
    const QByteArray gb = toCp936(QStringLiteral("记录文件,一个字节也不能少。"));
    QByteArray stream;
    // The length is tested before a whole round is added, so the result can run past the requested
    // size. Callers must use the size of what they get.
    while (stream.size() < bytes) {
        stream += "reading " + QByteArray::number(stream.size()) + "\r\n" + gb + '\n';
        // From 1 to 599 bytes, since the upper bound is excluded. They may stay uninitialized here
        // because the loop below sets each one.
        QByteArray noise(random.bounded(1, 600), Qt::Uninitialized);
        for (char& byte : noise)
            byte = char(random.bounded(256));
        stream += noise;
    }
    return stream;
}

} // namespace

// Capture and frames on the real port, with a pseudo-terminal as the device.
class TestReceiveCaptureDevice : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void captureIsTheStreamWithTheDisplayStoppedHalfway();
    void burstsWithGapsBecomeOneLineEach();

  private:
    QAction* action(const char* name) {
        return w_->window->findChild<QAction*>(QLatin1String(name));
    }
    // The reference points into the window, so it is valid until cleanup() destroys that window.
    ReceiveRecording& recording() { return w_->window->findChild<ReceivePanel*>()->recording(); }

    std::unique_ptr<DeviceWindow> w_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestReceiveCaptureDevice::init() {
    // The settings are emptied before the window is built, so nothing stored by an earlier test is
    // there when it starts.
    QSettings().clear();
    dir_ = std::make_unique<QTemporaryDir>();
    w_ = std::make_unique<DeviceWindow>();
    QVERIFY(w_->pty.isOpen());
    QVERIFY(w_->port->isOpen());
}

void TestReceiveCaptureDevice::cleanup() {
    // The window goes before the variable is unset and before the next init() replaces the
    // temporary directory its capture file is in.
    w_.reset();
    qunsetenv("VELMORA_COM1");
}

// Auto-clear stays on; the display is stopped after the first half arrived and resumed once
// the second half did. The capture holds every byte, the area shows the end of the stream.
void TestReceiveCaptureDevice::captureIsTheStreamWithTheDisplayStoppedHalfway() {
    QVERIFY(w_->find<CheckBox>("T_AutoClear")->isChecked());
    const QString path = dir_->filePath("capture.bin");
    // The path has to be in place before the trigger, because capturing is expected to be on as
    // soon as the trigger returns.
    w_->platform.saveAnswers = {path};
    action("captureToFile")->trigger();
    QVERIFY(recording().capturing());

    // The leading line feed sets the marker apart from the random bytes that end the mixed stream.
    const QByteArray stream = mixedStream(1024 * 1024) + "\nEND OF STREAM\n";
    // Halving rounds down and the second part takes the rest: 1001 bytes would split into 500 and
    // 501. The cut may fall inside a two-byte character.
    const QByteArray first = stream.first(stream.size() / 2);
    const QByteArray second = stream.sliced(first.size());
    // Each wait lasts as long as the bytes keep coming.
    const auto capturedSize = [&path] { return fileSize(path); };
    // Half a megabyte is far more than a pseudo-terminal buffers, so the write can block until the
    // other end is read. A thread of its own leaves this one free to wait.
    std::thread firstWriter([this, &first] { w_->pty.writeAllAtMaster(first); });
    // The file is measured while capture is still on, so bytes held back in a buffer would not
    // count.
    QVERIFY(waitWhileArriving([&] { return capturedSize() >= first.size(); }, capturedSize));
    firstWriter.join();
    QCOMPARE(capturedSize(), first.size());

    w_->find<QPushButton>("T_Stop")->click();
    ReceiveView* area = w_->find<ReceiveView>("DISPLAY");
    // Taken after the stop and before the second half is sent, so the later comparison shows that
    // the area stood still while the file grew.
    const QByteArray shownWhenStopped = area->lines().text();
    std::thread secondWriter([this, &second] { w_->pty.writeAllAtMaster(second); });
    QVERIFY(waitWhileArriving([&] { return capturedSize() >= stream.size(); }, capturedSize));
    secondWriter.join();
    QCOMPARE(capturedSize(), stream.size());
    QCOMPARE(area->lines().text(), shownWhenStopped);

    w_->find<QPushButton>("T_Stop")->click();
    // Progress is judged by the text itself: with auto-clear on, its length can shrink or stay the
    // same while new bytes arrive.
    const auto shown = [area] { return area->lines().text(); };
    QVERIFY2(waitWhileArriving([&] { return shown().endsWith("END OF STREAM\r\n"); }, shown),
             shown().right(40).constData());
    action("captureToFile")->trigger();
    QVERIFY(!recording().capturing());
    // Read after capture has ended. Sizes are compared first because they print as two numbers,
    // while the contents go through QVERIFY to keep a megabyte out of the failure message.
    const QByteArray captured = contents(path);
    QCOMPARE(captured.size(), stream.size());
    QVERIFY(captured == stream);
    QVERIFY(w_->platform.messages.isEmpty() && w_->platform.exceptions.isEmpty());
}

// Frames of a hexadecimal display divided by silence, each with the time it came.
void TestReceiveCaptureDevice::burstsWithGapsBecomeOneLineEach() {
    w_->find<CheckBox>("T_TypeSet")->click();
    recording().setFrameGapMs(50);
    recording().setTimestampsShown(true);
    QList<QByteArray> expected;
    QByteArray bursts;
    for (int i = 0; i < kBursts; ++i) {
        QByteArray burst;
        // Burst 2 holds 0x20 to 0x2B. No value occurs twice in the five bursts, so a lost or
        // misplaced byte shows.
        for (int j = 0; j < 12; ++j)
            burst += char(i * 16 + j);
        bursts += burst;
        // Each byte becomes two digits and two spaces, the last one included, which makes 48
        // characters for a burst of 12.
        expected << burst.toHex(' ').toUpper().replace(" ", "  ") + "  ";
    }
    std::thread writer([this, &bursts] {
        for (int i = 0; i < kBursts; ++i) {
            if (i > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(kBurstGapMs));
            w_->pty.writeAtMaster(bursts.sliced(i * 12, 12));
        }
    });
    ReceiveView* area = w_->find<ReceiveView>("DISPLAY");
    // Five lines of 48 and four CR LF pairs between them: 240 + 8 = 248. The times are shown but
    // are not part of the text, so they add nothing.
    const qsizetype expectedSize = kBursts * 12 * 4 + (kBursts - 1) * 2;
    const auto shown = [area] { return area->lines().text().size(); };
    QVERIFY(waitWhileArriving([&] { return shown() >= expectedSize; }, shown));
    writer.join();
    QCOMPARE(shown(), expectedSize);
    QList<QByteArray> lines;
    for (int i = 0; i < area->lines().count(); ++i)
        lines << QByteArray::fromStdString(area->lines().line(i).bytes);
    QCOMPARE(lines, expected);
    // Half the gap, 150 ms, is enough: a burst read late gets a later time, which brings it closer
    // to the next one.
    for (int i = 1; i < kBursts; ++i)
        QVERIFY(area->lines().line(i).time - area->lines().line(i - 1).time >= kBurstGapMs / 2);
}

QTEST_MAIN(TestReceiveCaptureDevice)
#include "tst_receive_capture_device.moc"
