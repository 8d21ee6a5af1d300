// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plot/plot_csv.h"
#include "device_window.h"
#include "test_files.h"
#include "ui/plot/plot_window.h"
#include "ui/receive/receive_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstring>
#include <thread>

// The plot on the real port, with a pseudo-terminal as the device: lines written at the far
// end come out of the CSV export as the values sent, whether the display shows them or is
// stopped.
class TestPlotDevice : public QObject {
    Q_OBJECT
  private slots:
    void linesInCsvOut_data();
    void linesInCsvOut();
};

void TestPlotDevice::linesInCsvOut_data() {
    QTest::addColumn<bool>("displayStopped");
    QTest::newRow("display shown") << false;
    QTest::newRow("display stopped") << true;
}

void TestPlotDevice::linesInCsvOut() {
    QFETCH(bool, displayStopped);
    DeviceWindow w;
    if (displayStopped)
        w.find<QPushButton>("T_Stop")->click();
    auto* view = w.find<ReceiveView>("DISPLAY");
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                            view->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(view->viewport(), &click);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    menu->findChild<QAction*>("plot")->trigger();
    menu->close();
    PlotWindow* plot = w.window->plotWindow();
    QVERIFY(plot);

    // Four channels of random doubles in their shortest text, hexadecimal integers and units;
    // a channel left out of some lines; CR LF, LF and CR endings.
    QRandomGenerator random(1214);
    QByteArray sent;
    QByteArrayList expectedRows;
    constexpr int kLines = 3000;
    for (int line = 0; line < kLines; ++line) {
        double value;
        do {
            const quint64 bits = random.generate64();
            std::memcpy(&value, &bits, sizeof value);
        } while (!std::isfinite(value));
        const QByteArray a = csvNumber(value);
        const qint64 hex = random.bounded(1 << 20);
        const QByteArray c = csvNumber(double(random.bounded(-100000, 100000)) / 1000);
        const bool withB = line % 7 != 3;
        sent += "a=" + a + " ";
        if (withB)
            sent += "b=0x" + QByteArray::number(hex, 16) + ", ";
        sent += "c:" + c + "mV";
        sent += line % 3 == 0 ? "\r\n" : line % 3 == 1 ? "\n" : "\r";
        expectedRows << a + "," + (withB ? QByteArray::number(hex) : QByteArray()) + "," + c;
    }
    // The far end writes on a thread of its own while the window reads.
    std::thread writer([&] { w.pty.writeAllAtMaster(sent); });
    QTRY_COMPARE_WITH_TIMEOUT(plot->samples().lineCount(), kLines, 30000);
    writer.join();

    const QTemporaryDir dir;
    const QString path = dir.filePath("plot.csv");
    w.platform.saveAnswers.push_back(path);
    QTest::mouseClick(plot->findChild<QPushButton*>("plotExportCsv"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!plot->exportingCsv(), 30000);
    QByteArrayList rows = contents(path).split('\n');
    QCOMPARE(rows.takeFirst(), QByteArray("time_s,a,b,c\r"));
    QCOMPARE(rows.takeLast(), QByteArray());
    QCOMPARE(rows.size(), kLines);
    for (int i = 0; i < kLines; ++i) {
        const QByteArray row = rows[i].chopped(1);
        const qsizetype comma = row.indexOf(',');
        QCOMPARE(row.mid(comma + 1), expectedRows[i]);
    }
}

QTEST_MAIN(TestPlotDevice)
#include "tst_plot_device.moc"
