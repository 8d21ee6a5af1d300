// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_name.h"
#include "core/plot/plot_csv.h"
#include "test_files.h"
#include "test_platform.h"
#include "ui/controls/panel.h"
#include "ui/language/language.h"
#include "ui/plot/plot_legend.h"
#include "ui/plot/plot_window.h"
#include "ui/receive/receive_view.h"
#include "window_fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <qcustomplot.h>

namespace {

// The plot window on its own, its time zero at 0 and its clock set by the test.
struct PlotFixture {
    TestPlatform platform;
    qint64 now = 0;
    std::unique_ptr<PlotWindow> window;

    PlotFixture() {
        window = std::make_unique<PlotWindow>(platform, 0);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->setClock([this] { return now; });
        window->show();
    }
    template <typename W = QWidget> [[nodiscard]] W* find(const char* name) const {
        W* widget = window->findChild<W*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    [[nodiscard]] QCustomPlot* plot() const { return find<QCustomPlot>("plot"); }
    // Bytes arriving at a time, the clock moved on to it.
    void receive(const QByteArray& bytes, qint64 at) {
        now = at;
        window->receive({bytes, {at, false}});
    }
    [[nodiscard]] QStringList legend() const {
        QStringList entries;
        for (int channel = 1;; ++channel) {
            auto* entry =
                window->findChild<QCheckBox*>(QStringLiteral("plotChannel%1").arg(channel));
            if (!entry)
                return entries;
            entries << entry->text();
        }
    }
};

// Opens the plot from the receive area's right-click menu.
void openPlotFromMenu(ReceiveView& view) {
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                            view.mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(view.viewport(), &click);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QAction* plot = menu->findChild<QAction*>("plot");
    QVERIFY(plot);
    QCOMPARE(plot->text(), currentLanguage() == "en" ? "Plot…" : "绘图…");
    plot->trigger();
    menu->close();
}

void moveMouse(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

class TestPlotWindow : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void legendShowsNamesColoursAndLatestValues();
    void clickingAnEntryHidesAndShowsItsChannel();
    void pauseHoldsTheViewWhileSamplesAreKept();
    void hoverAndTwoMarksShowValuesAndDifferences();
    void exportWritesEveryKeptSampleAsCsv();
    void exportFailureIsShown();
    void exportRunsWhileTheWindowAnswers();
    void cancelledExportWritesNoFile();
    void longTextsLeaveTheWindowsSize();
    void namesOnlyIgnoresBareNumbers();
    void memoryLimitSetsTheSamplesPerChannel();
    void pngIsThePlotAsShown();
    void keepLimitAndClear();
    void choicesAreRemembered();
    void valueAxisFollowsTheDataUnlessFixed();
    void manySamplesAreDrawnAsEachColumnsExtremes();
    void curveCoversEachColumnsExtremes();
    void laterCurvesShowOverEarlierOnes();
    void hostileInputLeavesTheWindowAnswering();
    void captionsFollowTheLanguage();
    void receiveMenuOpensThePlotAndReopeningStartsAfresh();
    void plotTakesLinesWhileTheDisplayIsStopped();
    void keepOnTopHoldsThePlotToo();
};

void TestPlotWindow::init() {
    QSettings().clear();
    applyLanguage("zh");
}

void TestPlotWindow::legendShowsNamesColoursAndLatestValues() {
    PlotFixture f;
    f.receive("a=1 b=2\r\n", 1000);
    QTRY_COMPARE(f.legend(), QStringList({"a  1", "b  2"}));
    f.receive("a=0x10\r\nb=-2.5e-3\n", 1100);
    QTRY_COMPARE_WITH_TIMEOUT(f.legend(), QStringList({"a  16", "b  -0.0025"}), 30000);
    auto* entry = f.find<QCheckBox>("plotChannel2");
    QCOMPARE(accessibleNameOf(entry), "b  -0.0025");
    QVERIFY(entry->isChecked());
    // The entry's colour is its curve's.
    QCOMPARE(f.plot()->graph(1)->pen().color(), plotColour(1));
    QCOMPARE(entry->icon().pixmap(14, 14).toImage().pixelColor(7, 7), plotColour(1));
    QCOMPARE(f.find<QLabel>("plotStatus")->text(), "3 行, 2 个通道");
}

void TestPlotWindow::clickingAnEntryHidesAndShowsItsChannel() {
    PlotFixture f;
    f.receive("1 2\n3 4\n", 500);
    QTRY_COMPARE(f.legend(), QStringList({"1  3", "2  4"}));
    auto* entry = f.find<QCheckBox>("plotChannel1");
    QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(5, entry->height() / 2));
    QVERIFY(!entry->isChecked());
    QVERIFY(!f.plot()->graph(0)->visible());
    QCOMPARE(f.plot()->graph(0)->dataCount(), 0);
    QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(5, entry->height() / 2));
    QVERIFY(f.plot()->graph(0)->visible());
    QCOMPARE(f.plot()->graph(0)->dataCount(), 2);
}

void TestPlotWindow::pauseHoldsTheViewWhileSamplesAreKept() {
    PlotFixture f;
    f.receive("5\n", 12'000);
    QTRY_COMPARE(f.plot()->xAxis->range().upper, 12.0);
    QCOMPARE(f.plot()->xAxis->range().lower, 2.0); // the last 10 s
    auto* pause = f.find<QPushButton>("plotPause");
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(pause->text(), "继续");
    QVERIFY(f.window->paused());

    f.receive("6\n7\n", 20'000);
    QTRY_COMPARE(f.find<QLabel>("plotStatus")->text(), "3 行, 1 个通道");
    QCOMPARE(f.window->samples().sampleCount(0), 3);
    QCOMPARE(f.plot()->xAxis->range().upper, 12.0);
    QCOMPARE(f.plot()->graph(0)->dataCount(), 1);

    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(pause->text(), "暂停");
    QCOMPARE(f.plot()->xAxis->range().upper, 20.0);
    QCOMPARE(f.plot()->graph(0)->dataCount(), 3);
}

void TestPlotWindow::hoverAndTwoMarksShowValuesAndDifferences() {
    PlotFixture f;
    f.receive("a=1 b=10\n", 1000);
    f.receive("a=4 b=7\n", 3000);
    f.receive("a=5\n", 5000);
    QTRY_COMPARE(f.window->samples().lineCount(), 3);
    QTest::mouseClick(f.find<QPushButton>("plotPause"), Qt::LeftButton);
    QCustomPlot* plot = f.plot();
    plot->xAxis->setRange(0, 6);
    auto at = [plot](double seconds) {
        return QPoint(int(std::lround(plot->xAxis->coordToPixel(seconds))), plot->height() / 2);
    };
    auto* readout = f.find<QLabel>("plotReadout");

    auto keyAt = [plot](QPoint point) {
        return QString::number(plot->xAxis->pixelToCoord(point.x()), 'f', 3) + " s";
    };
    moveMouse(plot, at(3.5));
    QCOMPARE(readout->text(), keyAt(at(3.5)) + ": a 4  b 7");

    QTest::mouseClick(plot, Qt::LeftButton, {}, at(1.5));
    QVERIFY2(readout->text().endsWith("A " + keyAt(at(1.5)) + ": a 1  b 10"),
             qPrintable(readout->text()));
    QTest::mouseClick(plot, Qt::LeftButton, {}, at(5.5));
    QVERIFY2(readout->text().endsWith(", B " + keyAt(at(5.5)) + ", 差 " +
                                      QString::number(plot->xAxis->pixelToCoord(at(5.5).x()) -
                                                          plot->xAxis->pixelToCoord(at(1.5).x()),
                                                      'f', 3) +
                                      " s: a 4  b -3"),
             qPrintable(readout->text()));

    // Resuming drops the marks.
    QTest::mouseClick(f.find<QPushButton>("plotPause"), Qt::LeftButton);
    QCOMPARE(readout->text(), "");
}

void TestPlotWindow::exportWritesEveryKeptSampleAsCsv() {
    PlotFixture f;
    f.receive("Temp=23.5C Hum=41%\r\n", 1234);
    f.receive("Hum=0.1\r\nTemp=-1e-7,Hum=0x7F\r\n", 2000);
    const QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    f.platform.saveAnswers.push_back(path);
    QTest::mouseClick(f.find<QPushButton>("plotExportCsv"), Qt::LeftButton);
    QCOMPARE(f.platform.dialogProposals, QStringList({"plot.csv"}));
    QTRY_VERIFY(!f.window->exportingCsv());
    QCOMPARE(contents(path), QByteArray("time_s,Temp,Hum\r\n"
                                        "1.234,23.5,41\r\n"
                                        "2.000,,0.1\r\n"
                                        "2.000,-1e-07,127\r\n"));
    QVERIFY(f.platform.messages.isEmpty());
}

void TestPlotWindow::exportFailureIsShown() {
    PlotFixture f;
    f.receive("1\n", 10);
    f.platform.saveAnswers.push_back(QStringLiteral("/nonexistent-folder/out.csv"));
    QTest::mouseClick(f.find<QPushButton>("plotExportCsv"), Qt::LeftButton);
    QTRY_COMPARE(f.platform.messages.size(), 1);
    QVERIFY2(f.platform.messages[0].startsWith("导出 CSV|无法写入文件 /nonexistent-folder/out.csv"),
             qPrintable(f.platform.messages[0]));
}

// Eight channels of 300,000 lines: while the file is written, a timer on the window's thread
// goes on ticking and the progress moves; the lines that arrive meanwhile are plotted once it
// ends, and the file is byte for byte what the writer gives for the samples as they were when
// the export began.
void TestPlotWindow::exportRunsWhileTheWindowAnswers() {
    PlotFixture f;
    QByteArray lines;
    for (int line = 0; line < 300'000; ++line) {
        for (int channel = 0; channel < 8; ++channel)
            lines += 'c' + QByteArray::number(channel) + '=' +
                     QByteArray::number(line * (channel + 1) % 100'003) + ' ';
        lines += "\n";
    }
    f.receive(lines, 1000);
    QCOMPARE(f.window->samples().lineCount(), 300'000);
    QBuffer synchronous;
    synchronous.open(QIODevice::WriteOnly);
    QCOMPARE(writePlotCsv(f.window->samples(), synchronous), QString());

    const QTemporaryDir dir;
    const QString path = dir.filePath("big.csv");
    f.platform.saveAnswers.push_back(path);
    int ticksWhileExporting = 0;
    int lastProgress = 0;
    auto* progress = f.find<QProgressBar>("plotExportProgress");
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!f.window->exportingCsv())
            return;
        ++ticksWhileExporting;
        lastProgress = std::max(lastProgress, progress->value());
        f.receive("c0=-1\n", 2000);
    });
    ticker.start(0);
    const QSize plotSize = f.plot()->size();
    QTest::mouseClick(f.find<QPushButton>("plotExportCsv"), Qt::LeftButton);
    QVERIFY(f.window->exportingCsv());
    QVERIFY(progress->isVisible());
    // Showing the progress leaves the plot its size: it is not drawn anew for it.
    QApplication::processEvents();
    QCOMPARE(f.plot()->size(), plotSize);
    // What would change the samples waits for the export's end.
    for (const char* control : {"plotExportCsv", "plotClear", "plotLimit", "plotMemory"})
        QVERIFY2(!f.find(control)->isEnabled(), control);
    QTRY_VERIFY_WITH_TIMEOUT(!f.window->exportingCsv(), 120'000);
    ticker.stop();

    QVERIFY2(ticksWhileExporting > 0 && lastProgress > 0,
             qPrintable(QString::number(lastProgress)));
    QCOMPARE(f.window->samples().lineCount(), 300'000 + ticksWhileExporting);
    QVERIFY(!progress->isVisible());
    for (const char* control : {"plotExportCsv", "plotClear", "plotLimit", "plotMemory"})
        QVERIFY2(f.find(control)->isEnabled(), control);
    QVERIFY(f.platform.messages.isEmpty());
    const QByteArray written = contents(path);
    QCOMPARE(written.size(), synchronous.data().size());
    QVERIFY(written == synchronous.data());
}

// Cancelled once it shows progress: no file, no message, and the next export runs.
void TestPlotWindow::cancelledExportWritesNoFile() {
    PlotFixture f;
    QByteArray lines;
    for (int line = 0; line < 200'000; ++line)
        lines += QByteArray::number(line) + ' ' + QByteArray::number(-line) + " 0.125 7\n";
    f.receive(lines, 1000);
    const QTemporaryDir dir;
    const QString path = dir.filePath("cancelled.csv");
    f.platform.saveAnswers.push_back(path);
    QTest::mouseClick(f.find<QPushButton>("plotExportCsv"), Qt::LeftButton);
    auto* cancel = f.find<QPushButton>("plotCancelExport");
    QVERIFY(cancel->isVisible());
    QCOMPARE(cancel->text(), "取消导出");
    QTRY_VERIFY(f.find<QProgressBar>("plotExportProgress")->value() > 0);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY(!f.window->exportingCsv());
    QVERIFY(!cancel->isVisible());
    QVERIFY(f.platform.messages.isEmpty());
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    f.platform.saveAnswers.push_back(path);
    QTest::mouseClick(f.find<QPushButton>("plotExportCsv"), Qt::LeftButton);
    QTRY_VERIFY(!f.window->exportingCsv());
    QVERIFY(contents(path).startsWith("time_s,1,2,3,4\r\n1.000,0,0,0.125,7\r\n"));
}

// A long status and a readout of 64 channels' differences in a window at its least size: the
// window keeps its size, the status is cut short and whole in its tooltip, and the readout
// wraps within the window.
void TestPlotWindow::longTextsLeaveTheWindowsSize() {
    PlotFixture f;
    f.window->resize(f.window->minimumSize());
    const QSize size = f.window->size();
    QByteArray line;
    for (int channel = 0; channel < PlotSamples::kMaxChannels; ++channel)
        line += "channel" + QByteArray::number(channel) + "=1.25 ";
    QByteArray lines;
    for (int i = 0; i < 1'234'565; ++i)
        lines += "channel0=1.25\n";
    f.receive(line + "\n" + lines, 1000);
    f.receive(QByteArray(line).replace("=1.25", "=0.5") + "\n", 3000);
    auto* status = f.find<QLabel>("plotStatus");
    QTRY_COMPARE(status->toolTip(), "1,234,567 行, 64 个通道");
    QVERIFY2(status->text().endsWith(u'…'), qPrintable(status->text()));
    QTest::mouseClick(f.find<QPushButton>("plotPause"), Qt::LeftButton);
    QCustomPlot* plot = f.plot();
    plot->xAxis->setRange(0, 4);
    auto at = [plot](double seconds) {
        return QPoint(int(std::lround(plot->xAxis->coordToPixel(seconds))), plot->height() / 2);
    };
    QTest::mouseClick(plot, Qt::LeftButton, {}, at(1.5));
    QTest::mouseClick(plot, Qt::LeftButton, {}, at(3.5));
    auto* readout = f.find<QLabel>("plotReadout");
    QVERIFY2(readout->text().contains("channel0 -0.75") &&
                 readout->text().contains("channel63 -0.75"),
             qPrintable(readout->text()));
    QApplication::processEvents();
    QCOMPARE(f.window->size(), size);
    QVERIFY(readout->geometry().right() <= f.window->width());
    QVERIFY(status->geometry().right() <= f.window->width());

    // In English too, whose captions are longer.
    QVERIFY(applyLanguage("en"));
    QApplication::processEvents();
    QCOMPARE(f.window->size(), size);
    QCOMPARE(status->toolTip(), "1,234,567 lines, 64 channels");
    QVERIFY(applyLanguage("zh"));
}

// Chosen, only named pairs make channels; the choice is remembered.
void TestPlotWindow::namesOnlyIgnoresBareNumbers() {
    {
        PlotFixture f;
        auto* namesOnly = f.find<QCheckBox>("plotNamesOnly");
        QCOMPARE(namesOnly->text(), "仅按名称取通道");
        QVERIFY(!namesOnly->isChecked());
        QTest::mouseClick(namesOnly, Qt::LeftButton, {}, QPoint(5, namesOnly->height() / 2));
        QVERIFY(namesOnly->isChecked());
        f.receive("[0007] 12:00:01 boot 3\n[0008] 12:00:02 temp=21.5 rpm:900 4\n", 100);
        QTRY_COMPARE(f.legend(), QStringList({"temp  21.5", "rpm  900"}));
    }
    PlotFixture again;
    QVERIFY(again.find<QCheckBox>("plotNamesOnly")->isChecked());
    again.receive("1 2 3\nx=4\n", 100);
    QTRY_COMPARE(again.legend(), QStringList({"x  4"}));
    QTest::mouseClick(again.find<QCheckBox>("plotNamesOnly"), Qt::LeftButton, {}, QPoint(5, 5));
    again.receive("5 6\n", 200);
    QTRY_COMPARE(again.legend(), QStringList({"x  4", "1  5", "2  6"}));
    QVERIFY(applyLanguage("en"));
    QCOMPARE(accessibleNameOf(again.find<QCheckBox>("plotNamesOnly")), "Channels from names only");
}

// The channels share the memory limit: what each keeps follows from it and is shown; the
// limit is remembered.
void TestPlotWindow::memoryLimitSetsTheSamplesPerChannel() {
    {
        PlotFixture f;
        auto* memory = f.find<QSpinBox>("plotMemory");
        auto* perChannel = f.find<QLabel>("plotChannelLimit");
        QCOMPARE(memory->value(), 200);
        QCOMPARE(perChannel->text(), "(每通道最多 1,000,000 个采样)");
        memory->setValue(16);
        QByteArray line;
        for (int channel = 0; channel < PlotSamples::kMaxChannels; ++channel)
            line += 'n' + QByteArray::number(channel) + "=1 ";
        QByteArray lines;
        for (int i = 0; i < 20'000; ++i)
            lines += line + "\n";
        f.receive(lines, 100);
        QCOMPARE(f.window->samples().sampleCount(0), 16'384);
        QCOMPARE(f.window->samples().sampleCount(63), 16'384);
        QTRY_COMPARE(perChannel->text(), "(每通道最多 16,384 个采样)");
        memory->setValue(32);
        QCOMPARE(perChannel->text(), "(每通道最多 32,768 个采样)");
    }
    PlotFixture again;
    QCOMPARE(again.find<QSpinBox>("plotMemory")->value(), 32);
    QCOMPARE(again.window->samples().memoryLimit(), 32);
}

void TestPlotWindow::pngIsThePlotAsShown() {
    PlotFixture f;
    f.receive("a=1\na=2\n", 100);
    const QTemporaryDir dir;
    const QString path = dir.filePath("plot.png");
    f.platform.saveAnswers.push_back(path);
    QTest::mouseClick(f.find<QPushButton>("plotSavePng"), Qt::LeftButton);
    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size() / image.devicePixelRatio(), f.find<QWidget>("plotArea")->size());
    // The curve's colour is drawn in it.
    bool curve = false;
    for (int y = 0; y < image.height() && !curve; ++y)
        for (int x = 0; x < image.width() / 2 && !curve; ++x)
            curve = image.pixelColor(x, y) == plotColour(0);
    QVERIFY(curve);
}

void TestPlotWindow::keepLimitAndClear() {
    PlotFixture f;
    auto* limit = f.find<QSpinBox>("plotLimit");
    QCOMPARE(limit->value(), 1'000'000);
    limit->setValue(2000);
    QCOMPARE(f.window->samples().limit(), 2000);
    QByteArray lines;
    for (int i = 0; i < 2500; ++i)
        lines += QByteArray::number(i) + "\n";
    f.receive(lines, 100);
    QCOMPARE(f.window->samples().sampleCount(0), 2000);
    QCOMPARE(f.window->samples().value(0, 0), 500.0);

    QTest::mouseClick(f.find<QPushButton>("plotClear"), Qt::LeftButton);
    QCOMPARE(f.window->samples().channelCount(), 0);
    QCOMPARE(f.legend(), QStringList());
    QCOMPARE(f.plot()->graphCount(), 0);
    QCOMPARE(f.find<QLabel>("plotStatus")->text(), "0 行, 0 个通道");
    f.receive("x=1\n", 200);
    QTRY_COMPARE(f.legend(), QStringList({"x  1"}));
}

void TestPlotWindow::choicesAreRemembered() {
    {
        PlotFixture f;
        f.find<QSpinBox>("plotLimit")->setValue(5000);
        auto* axis = f.find<QComboBox>("plotAxis");
        axis->setCurrentIndex(1);
        emit axis->activated(1);
        auto* span = f.find<QComboBox>("plotSpan");
        QCOMPARE(span->itemText(span->currentIndex()), "1,000 个采样");
        span->setCurrentIndex(span->findData(100));
        emit span->activated(span->currentIndex());
        f.window->move(40, 60);
        f.window->resize(1000, 520);
    }
    PlotFixture again;
    QCOMPARE(again.window->samples().limit(), 5000);
    QCOMPARE(again.find<QComboBox>("plotAxis")->currentText(), "采样序号");
    QCOMPARE(again.find<QComboBox>("plotSpan")->currentText(), "100 个采样");
    QCOMPARE(again.window->size(), QSize(1000, 520));
    QByteArray lines;
    for (int i = 0; i < 300; ++i)
        lines += QByteArray::number(i) + "\n";
    again.receive(lines, 100);
    QTRY_COMPARE(again.plot()->xAxis->range().upper, 299.0);
    QCOMPARE(again.plot()->xAxis->range().lower, 199.0);
}

void TestPlotWindow::valueAxisFollowsTheDataUnlessFixed() {
    PlotFixture f;
    f.receive("10\n20\n", 100);
    QTRY_COMPARE(f.plot()->graphCount(), 1);
    QTRY_COMPARE(f.plot()->graph(0)->dataCount(), 2);
    QCOMPARE(f.plot()->yAxis->range().lower, 9.5);
    QCOMPARE(f.plot()->yAxis->range().upper, 20.5);
    QTest::mouseClick(f.find<QCheckBox>("plotFixValues"), Qt::LeftButton, {}, QPoint(5, 5));
    f.receive("1000\n", 200);
    QTRY_COMPARE(f.plot()->graph(0)->dataCount(), 3);
    QCOMPARE(f.plot()->yAxis->range().upper, 20.5);
    QTest::mouseClick(f.find<QCheckBox>("plotFixValues"), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.plot()->yAxis->range().upper, 1000 + 990 * 0.05);
}

// 20,000 samples over 20 s, the view the last 10 s: each pixel column's least and greatest
// value are handed to the graph, the sample before the view included.
void TestPlotWindow::manySamplesAreDrawnAsEachColumnsExtremes() {
    PlotFixture f;
    for (int ms = 1; ms <= 20'000; ms += 100) {
        QByteArray lines;
        for (int i = ms; i < ms + 100; ++i)
            lines += QByteArray::number(i % 1000 == 500 ? 5000 : i % 7) + "\n";
        f.receive(lines, ms + 99);
    }
    QTRY_COMPARE(f.plot()->graphCount(), 1);
    QTRY_COMPARE(f.window->samples().lineCount(), 20'000);
    QTRY_COMPARE(f.plot()->xAxis->range().upper, 20.0);
    QCPGraph* graph = f.plot()->graph(0);
    QVERIFY(graph->dataCount() > 0);
    QVERIFY2(graph->dataCount() <= 2 * f.plot()->axisRect()->width() + 2,
             qPrintable(QString::number(graph->dataCount())));
    bool foundRange = false;
    const QCPRange values = graph->getValueRange(foundRange);
    QVERIFY(foundRange);
    QCOMPARE(values.upper, 5000.0);
    QCOMPARE(values.lower, 0.0);
}

// Samples swinging between 0 and 10 for 5 s draw every pixel column from one to the other; a
// lone sample at 8 s is joined to them by a line, and nothing is drawn after it.
void TestPlotWindow::curveCoversEachColumnsExtremes() {
    PlotFixture f;
    for (int ms = 5; ms <= 5000; ms += 5)
        f.receive("0\n10\n", ms);
    f.receive("5\n", 8000);
    QTRY_COMPARE(f.plot()->graphCount(), 1);
    QTRY_COMPARE(f.plot()->xAxis->range().upper, 10.0);
    f.plot()->replot(QCustomPlot::rpImmediateRefresh);
    const QImage image = f.plot()->grab().toImage();
    const QColor curve = plotColour(0);
    auto x = [&](double seconds) { return qRound(f.plot()->xAxis->coordToPixel(seconds)); };
    auto y = [&](double value) { return qRound(f.plot()->yAxis->coordToPixel(value)); };
    for (double seconds = 0.5; seconds <= 4.5; seconds += 0.25) {
        for (int row = y(10) + 1; row < y(0); ++row)
            QVERIFY2(image.pixelColor(x(seconds), row) == curve,
                     qPrintable(QStringLiteral("%1 s, row %2").arg(seconds).arg(row)));
    }
    auto curveNear = [&](int column, int row) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.pixelColor(column + dx, row + dy) == curve)
                    return true;
        return false;
    };
    // The join starts where the last column's stroke ends, at 0 or 10 as the columns fall.
    const QCPGraphDataContainer& points = *f.plot()->graph(0)->data();
    QCOMPARE((points.constEnd() - 1)->key, 8.0);
    const double joinedFrom = (points.constEnd() - 2)->value;
    QVERIFY2(joinedFrom == 0 || joinedFrom == 10, qPrintable(QString::number(joinedFrom)));
    QVERIFY(curveNear(x(6.5), y((joinedFrom + 5) / 2)));
    for (int row = y(10.5); row < y(-0.5); ++row)
        QVERIFY(image.pixelColor(x(9), row) != curve);
}

// Two curves swinging through every column, b within a's band: b, drawn later, shows where they
// overlap and a above and below it; once b is hidden, a shows all through.
void TestPlotWindow::laterCurvesShowOverEarlierOnes() {
    PlotFixture f;
    for (int ms = 5; ms <= 5000; ms += 5)
        f.receive("a=0 b=4\na=10 b=6\n", ms);
    QTRY_COMPARE(f.plot()->graphCount(), 2);
    QTRY_COMPARE(f.plot()->xAxis->range().upper, 10.0);
    auto x = [&](double seconds) { return qRound(f.plot()->xAxis->coordToPixel(seconds)); };
    auto y = [&](double value) { return qRound(f.plot()->yAxis->coordToPixel(value)); };
    auto colours = [&](double seconds) {
        f.plot()->replot(QCustomPlot::rpImmediateRefresh);
        const QImage image = f.plot()->grab().toImage();
        QString rows;
        for (int row = y(10) + 1; row < y(0); ++row) {
            const QColor colour = image.pixelColor(x(seconds), row);
            rows += colour == plotColour(0) ? 'a' : colour == plotColour(1) ? 'b' : '.';
        }
        return rows;
    };
    // Rows from just below 10 to just above 0: a, then b from 6 to 4, then a.
    const QString overlapping = QString(y(6) - y(10) - 1, 'a') + QString(y(4) - y(6) + 1, 'b') +
                                QString(y(0) - y(4) - 1, 'a');
    QCOMPARE(colours(2.5), overlapping);
    QCOMPARE(colours(4.0), overlapping);

    QTest::mouseClick(f.find<QCheckBox>("plotChannel2"), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!f.plot()->graph(1)->visible());
    QCOMPARE(colours(2.5), QString(y(0) - y(10) - 1, 'a'));
}

// A 1 MB line, binary noise, NaN and infinity, 10,000 names: channels stay within the limit,
// every dropped line is dropped whole, and the window goes on plotting what follows.
void TestPlotWindow::hostileInputLeavesTheWindowAnswering() {
    PlotFixture f;
    QByteArray names;
    for (int i = 0; i < 10'000; ++i)
        names += "name" + QByteArray::number(i) + "=1\n";
    f.receive(names, 100);
    f.receive(QByteArray(1 << 20, '7'), 200);
    f.receive(randomBytes(1 << 20, 21) + "\n", 300);
    f.receive("nan inf -inf 1e999\nNaN=1 name1=nan name2=inf\n", 400);
    f.receive("name0=42\n", 500);

    QTRY_VERIFY_WITH_TIMEOUT(f.legend().contains("name0  42"), 30000);
    QCOMPARE(f.window->samples().channelCount(), PlotSamples::kMaxChannels);
    QCOMPARE(f.legend().size(), PlotSamples::kMaxChannels);
    QCOMPARE(f.legend().at(1), "name1  1");
    QCOMPARE(f.window->samples().sampleCount(1), 1);
    QCOMPARE(f.plot()->graphCount(), PlotSamples::kMaxChannels);
}

void TestPlotWindow::captionsFollowTheLanguage() {
    PlotFixture f;
    QVERIFY(applyLanguage("en"));
    QCOMPARE(f.window->windowTitle(), "Plot");
    QCOMPARE(f.find<QPushButton>("plotPause")->text(), "Pause");
    QCOMPARE(f.find<QPushButton>("plotExportCsv")->text(), "Export CSV…");
    QCOMPARE(f.find<QComboBox>("plotSpan")->currentText(), "10 s");
    QCOMPARE(accessibleNameOf(f.find<QComboBox>("plotSpan")), "10 s");
    QCOMPARE(accessibleNameOf(f.find<QCheckBox>("plotFixValues")), "Fix value axis");
    QVERIFY(applyLanguage("zh"));
    QCOMPARE(f.find<QPushButton>("plotPause")->text(), "暂停");
    QCOMPARE(f.find<QComboBox>("plotSpan")->currentText(), "10 秒");
}

void TestPlotWindow::receiveMenuOpensThePlotAndReopeningStartsAfresh() {
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    auto* view = f.find<ReceiveView>("DISPLAY");
    openPlotFromMenu(*view);
    QPointer<PlotWindow> plot = f.window->plotWindow();
    QVERIFY(plot);
    QVERIFY(plot->isVisible());
    f.port.receive("a=1,b=2\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(plot->samples().lineCount(), 1, 30000);

    // Opening it again brings the same window forward.
    openPlotFromMenu(*view);
    QCOMPARE(f.window->plotWindow(), plot.data());

    plot->close();
    QTRY_VERIFY(!plot);
    QVERIFY(!f.window->plotWindow());
    // Received while no plot is open: taken by the receive area, plotted nowhere.
    f.port.receive("a=3\r\n");
    // Handed on and shown, not only taken from the port: a line still on its way would reach
    // the plot opened next.
    QTRY_VERIFY_WITH_TIMEOUT(view->lines().text().contains("a=3"), 30000);
    openPlotFromMenu(*view);
    QVERIFY(f.window->plotWindow());
    QCOMPARE(f.window->plotWindow()->samples().channelCount(), 0);
    f.port.receive("c=3\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(f.window->plotWindow()->samples().channelCount(), 1, 30000);
    QCOMPARE(f.window->plotWindow()->samples().channelName(0), "c");
}

// The stopped display takes nothing from the session; the open plot still asks for every
// line, and once it is closed the bytes wait again.
void TestPlotWindow::plotTakesLinesWhileTheDisplayIsStopped() {
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTest::mouseClick(f.find<QPushButton>("T_Stop"), Qt::LeftButton);
    QCOMPARE(f.find<QPushButton>("T_Stop")->text(), "继续显示");
    openPlotFromMenu(*f.find<ReceiveView>("DISPLAY"));
    QPointer<PlotWindow> plot = f.window->plotWindow();
    QVERIFY(plot);
    f.port.receive("a=1\r\na=2\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(plot->samples().lineCount(), 2, 30000);
    f.port.receive("a=3\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(plot->samples().lineCount(), 3, 30000);
    QCOMPARE(plot->samples().value(0, 2), 3.0);

    plot->close();
    QTRY_VERIFY(!plot);
    f.port.receive("a=4\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(f.session.bytesWaiting(), 5, 30000);
    QVERIFY(!f.session.demanded());
}

void TestPlotWindow::keepOnTopHoldsThePlotToo() {
    WindowFixture f;
    f.window->show();
    auto* view = f.find<ReceiveView>("DISPLAY");
    QTest::mouseClick(f.find<Panel>("FrontShow"), Qt::LeftButton);
    openPlotFromMenu(*view);
    QCOMPARE(f.platform.onTopCalls, QStringList({"Form1=1", "plotWindow=1"}));
    QTest::mouseClick(f.find<Panel>("FrontShow"), Qt::LeftButton);
    QCOMPARE(f.platform.onTopCalls,
             QStringList({"Form1=1", "plotWindow=1", "Form1=0", "plotWindow=0"}));
}

QTEST_MAIN(TestPlotWindow)
#include "tst_plot_window.moc"
