// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plot/plot_window.h"

#include "ui/platform/guard.h"
#include "ui/platform/platform.h"
#include "ui/plot/elided_label.h"
#include "ui/plot/plot_curves.h"
#include "ui/plot/plot_export_progress.h"
#include "ui/plot/plot_legend.h"
#include "ui/plot/plot_readout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <qcustomplot.h>

namespace {

// About 33 redraws a second while samples arrive; none while nothing changes.
constexpr int kTickMs = 30;
// The legend's values change at most this often, so that they can be read.
constexpr int kLegendMs = 200;
// What may arrive while an export runs, far more than a serial line brings meanwhile.
constexpr qsizetype kMaxWaitingBytes = 64 << 20;

} // namespace

PlotWindow::PlotWindow(Platform& platform, qint64 startMs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_platform(platform), m_startMs(startMs),
      m_reader(m_samples, startMs), m_choices(PlotChoices::load()) {
    setObjectName("plotWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    // The program ends when its main window closes, whether the plot is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_samples.setLimit(m_choices.limit);
    m_samples.setMemoryLimit(m_choices.memoryLimit);
    m_reader.setChannels(m_choices.namesOnly ? PlotChannels::NamesOnly
                                             : PlotChannels::NamesAndPositions);
    buildWidgets();
    wireEvents();
    retranslate();
    applyChoices();
    m_tick.setInterval(kTickMs);
    m_tick.setTimerType(Qt::PreciseTimer);
    m_sinceLegend.start();
    // Set by hand, the least size keeps the layout from growing the window to fit its contents.
    setMinimumSize(480, 320);
    if (m_choices.geometry.isEmpty() || !restoreGeometry(m_choices.geometry))
        resize(820, 480);
    redraw();
}

// Closed, or ended with the main window: its place and size are remembered either way.
PlotWindow::~PlotWindow() {
    // Stopped before the samples it reads go.
    delete m_export;
    m_choices.geometry = saveGeometry();
    m_choices.save();
}

void PlotWindow::buildWidgets() {
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);
    m_pause = new QPushButton(this);
    m_pause->setObjectName("plotPause");
    m_clear = new QPushButton(this);
    m_clear->setObjectName("plotClear");
    m_axisLabel = new QLabel(this);
    m_axis = new QComboBox(this);
    m_axis->setObjectName("plotAxis");
    m_axisLabel->setBuddy(m_axis);
    m_spanLabel = new QLabel(this);
    m_span = new QComboBox(this);
    m_span->setObjectName("plotSpan");
    m_spanLabel->setBuddy(m_span);
    m_fixValues = new QCheckBox(this);
    m_fixValues->setObjectName("plotFixValues");
    m_limitLabel = new QLabel(this);
    m_limit = new QSpinBox(this);
    m_limit->setObjectName("plotLimit");
    m_limit->setRange(int(PlotSamples::kMinLimit), int(PlotSamples::kMaxLimit));
    m_limit->setSingleStep(100'000);
    m_limit->setGroupSeparatorShown(true);
    m_limit->setKeyboardTracking(false);
    m_limitLabel->setBuddy(m_limit);
    m_exportCsv = new QPushButton(this);
    m_exportCsv->setObjectName("plotExportCsv");
    m_savePng = new QPushButton(this);
    m_savePng->setObjectName("plotSavePng");
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_pause, m_clear, m_axisLabel, m_axis, m_spanLabel, m_span,
                                         m_fixValues, m_exportCsv, m_savePng})
        bar->addWidget(widget);
    bar->addStretch();

    // What is kept: the second row.
    auto* keeping = new QHBoxLayout;
    layout->addLayout(keeping);
    m_namesOnly = new QCheckBox(this);
    m_namesOnly->setObjectName("plotNamesOnly");
    m_namesOnly->setChecked(m_choices.namesOnly);
    m_memoryLabel = new QLabel(this);
    m_memory = new QSpinBox(this);
    m_memory->setObjectName("plotMemory");
    m_memory->setRange(PlotSamples::kMinMemoryMB, PlotSamples::kMaxMemoryMB);
    m_memory->setSingleStep(50);
    m_memory->setGroupSeparatorShown(true);
    m_memory->setKeyboardTracking(false);
    m_memoryLabel->setBuddy(m_memory);
    m_channelLimit = new ElidedLabel(this);
    m_channelLimit->setObjectName("plotChannelLimit");
    for (QWidget* widget : std::initializer_list<QWidget*>{m_namesOnly, m_limitLabel, m_limit,
                                                           m_memoryLabel, m_memory, m_channelLimit})
        keeping->addWidget(widget);
    keeping->addStretch();

    m_plotArea = new QWidget(this);
    m_plotArea->setObjectName("plotArea");
    m_plotArea->setAutoFillBackground(true);
    auto* area = new QHBoxLayout(m_plotArea);
    area->setContentsMargins(0, 0, 0, 0);
    m_plot = new QCustomPlot(m_plotArea);
    m_plot->setObjectName("plot");
    m_plot->setMinimumSize(300, 200);
    // Redraws come from the tick; the plot needs no antialiased lines to be read. Its layers
    // are drawn into one buffer (nothing is drawn on the overlay), so that each paint copies
    // one image, not two.
    m_plot->setNotAntialiasedElements(QCP::aeAll);
    m_plot->layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);
    // Owned by the plot, as its graphs are.
    new PlotCurves(m_plot, m_plot->axisRect());
    area->addWidget(m_plot, 1);
    m_legend = new PlotLegend(m_plotArea);
    m_legend->setObjectName("plotLegend");
    area->addWidget(m_legend);
    layout->addWidget(m_plotArea, 1);

    // The readout wraps and the status is cut short, so that neither widens the window.
    m_readout = new QLabel(this);
    m_readout->setObjectName("plotReadout");
    m_readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_readout->setWordWrap(true);
    m_readout->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_status = new ElidedLabel(this);
    m_status->setObjectName("plotStatus");
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_exportProgress = new PlotExportProgress(this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_readout, 3);
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_exportProgress);
    layout->addLayout(bottom);

    for (auto*& line : m_markLines) {
        line = new QCPItemStraightLine(m_plot);
        line->setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        line->setVisible(false);
    }
}

void PlotWindow::wireEvents() {
    connect(&m_tick, &QTimer::timeout, this,
            [this] { runGuarded(m_platform, [this] { onTick(); }); });
    connectGuarded(m_platform, m_pause, &QPushButton::clicked, this, &PlotWindow::pauseOrResume);
    connectGuarded(m_platform, m_clear, &QPushButton::clicked, this, &PlotWindow::clear);
    connectGuarded(m_platform, m_exportCsv, &QPushButton::clicked, this, &PlotWindow::exportCsv);
    connectGuarded(m_platform, m_savePng, &QPushButton::clicked, this, &PlotWindow::savePng);
    connect(
        m_axis, &QComboBox::activated, this,
        [this](int index) {
            runGuarded(
                m_platform, [this, index] { setBySample(index == 1); });
        });
    connect(
        m_span, &QComboBox::activated, this,
        [this](int index) {
            runGuarded(
                m_platform, [this, index] { setSpan(index); });
        });
    connect(
        m_fixValues, &QCheckBox::toggled, this,
        [this](bool fixed) {
            runGuarded(
                m_platform, [this, fixed] { setValueAxisFixed(fixed); });
        });
    connect(
        m_limit, &QSpinBox::valueChanged, this,
        [this](int limit) {
            runGuarded(
                m_platform, [this, limit] { setLimit(limit); });
        });
    connect(
        m_memory, &QSpinBox::valueChanged, this,
        [this](int megabytes) {
            runGuarded(
                m_platform, [this, megabytes] { setMemoryLimit(megabytes); });
        });
    connect(m_namesOnly, &QCheckBox::toggled, this, [this](bool namesOnly) {
        runGuarded(m_platform, [this, namesOnly] { setNamesOnly(namesOnly); });
    });
    connect(m_legend, &PlotLegend::shownChanged, this, [this](int channel, bool shown) {
        if (channel < m_plot->graphCount())
            m_plot->graph(channel)->setVisible(shown);
        redraw();
    });
    // A drag or the wheel moved the paused view: the samples of the new range are drawn.
    connect(m_plot->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this] {
        if (!m_settingRange)
            redraw();
    });
    connect(m_plot, &QCustomPlot::mouseMove, this, &PlotWindow::onPlotMouseMove);
    connect(m_plot, &QCustomPlot::mousePress, this, &PlotWindow::onPlotMousePress);
    connect(m_plot, &QCustomPlot::mouseRelease, this, &PlotWindow::onPlotMouseRelease);
}

void PlotWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void PlotWindow::retranslate() {
    setWindowTitle(tr("绘图"));
    m_pause->setText(m_paused ? tr("继续") : tr("暂停"));
    m_clear->setText(tr("清空"));
    m_axisLabel->setText(tr("横轴"));
    m_axis->clear();
    m_axis->addItems({tr("时间"), tr("采样序号")});
    m_axis->setCurrentIndex(m_choices.bySample ? 1 : 0);
    m_spanLabel->setText(tr("跨度"));
    m_fixValues->setText(tr("固定纵轴"));
    m_fixValues->setToolTip(tr("选中时纵轴保持当前范围(暂停时可用滚轮和拖动调整),否则随数据变化"));
    m_limitLabel->setText(tr("每通道保留"));
    m_namesOnly->setText(tr("仅按名称取通道"));
    m_namesOnly->setToolTip(
        tr("选中时只取“名称:数值”和“名称=数值”,忽略行中单独的数字(如日志的序号和时间)"));
    m_memoryLabel->setText(tr("内存上限"));
    m_memory->setSuffix(tr(" MB"));
    m_memory->setToolTip(tr("所有通道的采样共用的内存;通道越多,每通道保留的采样越少"));
    m_exportProgress->retranslate();
    // The bottom row is as high with the export's progress shown as without, so that the plot
    // keeps its size (and is not drawn anew) when an export starts. Its captions count.
    m_status->setMinimumHeight(m_exportProgress->sizeHint().height());
    m_exportCsv->setText(tr("导出 CSV…"));
    m_savePng->setText(tr("保存 PNG…"));
    m_plot->setToolTip(tr("暂停后:滚轮缩放,拖动平移,单击设置标记 A 和 B"));
    m_plot->xAxis->setLabel(m_choices.bySample ? tr("采样序号") : tr("时间 (s)"));
    fillSpans();
    showStatus();
    showChannelLimit();
    showReadout(std::nullopt);
}

void PlotWindow::fillSpans() {
    m_span->clear();
    const QLocale locale;
    if (m_choices.bySample) {
        for (const int lines : PlotChoices::kSampleSpans)
            m_span->addItem(tr("%1 个采样").arg(locale.toString(lines)), lines);
        m_span->setCurrentIndex(m_span->findData(m_choices.sampleSpan));
    } else {
        for (const int seconds : PlotChoices::kTimeSpans)
            m_span->addItem(
                seconds < 60 ? tr("%1 秒").arg(seconds) : tr("%1 分钟").arg(seconds / 60), seconds);
        m_span->setCurrentIndex(m_span->findData(m_choices.timeSpan));
    }
}

void PlotWindow::applyChoices() {
    const QSignalBlocker limitBlocker(m_limit);
    m_limit->setValue(int(m_samples.limit()));
    const QSignalBlocker memoryBlocker(m_memory);
    m_memory->setValue(m_samples.memoryLimit());
    followInteractions();
}

void PlotWindow::receive(const ReceivedChunk& chunk) {
    if (m_export) {
        // Once bytes are lost, the rest goes too, so that no line is joined across the loss.
        if (!m_waitingLost && m_waitingBytes + chunk.bytes.size() <= kMaxWaitingBytes) {
            m_waiting.push_back(chunk);
            m_waitingBytes += chunk.bytes.size();
        } else {
            m_waitingLost = true;
        }
        return;
    }
    m_reader.feed(chunk.bytes, chunk.arrival.time);
    if (!m_tick.isActive() &&
        (m_samples.revision() != m_drawnRevision || m_samples.revision() != m_legendRevision))
        m_tick.start();
}

void PlotWindow::setTextEncoding(TextEncoding encoding) {
    m_reader.setEncoding(encoding);
}

void PlotWindow::onTick() {
    const quint64 revision = m_samples.revision();
    if (revision == m_drawnRevision && revision == m_legendRevision) {
        m_tick.stop();
        return;
    }
    if (revision != m_drawnRevision) {
        if (!m_paused)
            redraw();
        else
            m_drawnRevision = revision;
    }
    if (revision != m_legendRevision && m_sinceLegend.elapsed() >= kLegendMs)
        followInLegend();
}

void PlotWindow::followInLegend() {
    m_sinceLegend.restart();
    m_legendRevision = m_samples.revision();
    m_legend->follow(m_samples);
    showStatus();
    showChannelLimit();
}

std::pair<double, double> PlotWindow::followedRange() const {
    if (m_choices.bySample) {
        const double last = double(std::max<qint64>(m_samples.lineCount() - 1, 0));
        return {std::max(0.0, last - m_choices.sampleSpan),
                std::max(last, 1.0 * m_choices.sampleSpan)};
    }
    const double now =
        double(std::max<qint64>(m_clock() - m_startMs, m_samples.lastTimeMs())) / 1000;
    return {std::max(0.0, now - m_choices.timeSpan), std::max(now, double(m_choices.timeSpan))};
}

void PlotWindow::redraw() {
    while (m_plot->graphCount() < m_samples.channelCount()) {
        const int channel = m_plot->graphCount();
        QCPGraph* graph = m_plot->addGraph();
        // The graph holds the channel's points and pen; the plot's curves draw it. A one-pixel
        // pen is filled as upright spans; a wider one would be stroked as an outline and
        // filled, which costs many times more with noisy data.
        graph->setLineStyle(QCPGraph::lsNone);
        graph->setPen(QPen(plotColour(channel), 1));
        graph->setName(m_samples.channelName(channel));
        graph->setVisible(m_legend->isShown(channel) || channel >= m_legend->entryCount());
    }
    if (m_legend->entryCount() < m_samples.channelCount())
        followInLegend();
    m_settingRange = true;
    if (!m_paused) {
        const auto [from, to] = followedRange();
        m_plot->xAxis->setRange(from, to);
    }
    m_settingRange = false;
    fillGraphs(m_plot->xAxis->range().lower, m_plot->xAxis->range().upper);
    m_drawnRevision = m_samples.revision();
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void PlotWindow::fillGraphs(double from, double to) {
    const int columns = std::max(1, m_plot->axisRect()->width());
    const PlotKeys keys = m_choices.bySample ? PlotKeys::Lines : PlotKeys::Seconds;
    double least = std::numeric_limits<double>::infinity();
    double greatest = -least;
    QVector<QCPGraphData> data;
    for (int channel = 0; channel < m_plot->graphCount(); ++channel) {
        QCPGraph* graph = m_plot->graph(channel);
        data.clear();
        if (graph->visible()) {
            plotColumns(m_samples, channel, keys, from, to, columns, m_points);
            data.reserve(qsizetype(m_points.size()));
            for (const PlotPoint& point : m_points) {
                data.push_back({point.key, point.value});
                least = std::min(least, point.value);
                greatest = std::max(greatest, point.value);
            }
        }
        graph->data()->set(data, true);
    }
    if (!m_fixValues->isChecked() && least <= greatest) {
        const double margin =
            least == greatest ? std::max(1.0, std::abs(least) * 0.1) : (greatest - least) * 0.05;
        m_plot->yAxis->setRange(least - margin, greatest + margin);
    }
}

void PlotWindow::pauseOrResume() {
    m_paused = !m_paused;
    m_pause->setText(m_paused ? tr("继续") : tr("暂停"));
    followInteractions();
    if (!m_paused) {
        m_marks[0].reset();
        m_marks[1].reset();
        m_nextMark = 0;
        showReadout(std::nullopt);
        redraw();
    }
}

// While paused the wheel zooms and a drag pans the time axis, and the value axis too when
// its range is fixed.
void PlotWindow::followInteractions() {
    m_plot->setInteraction(QCP::iRangeDrag, m_paused);
    m_plot->setInteraction(QCP::iRangeZoom, m_paused);
    const Qt::Orientations directions =
        m_fixValues->isChecked() ? Qt::Horizontal | Qt::Vertical : Qt::Horizontal;
    m_plot->axisRect()->setRangeDrag(directions);
    m_plot->axisRect()->setRangeZoom(directions);
}

void PlotWindow::clear() {
    m_samples.clear();
    m_legend->clear();
    m_legendRevision = m_samples.revision();
    m_plot->clearGraphs();
    m_marks[0].reset();
    m_marks[1].reset();
    m_nextMark = 0;
    showReadout(std::nullopt);
    showStatus();
    showChannelLimit();
    redraw();
}

void PlotWindow::setBySample(bool bySample) {
    if (bySample == m_choices.bySample)
        return;
    m_choices.bySample = bySample;
    m_choices.save();
    m_plot->xAxis->setLabel(bySample ? tr("采样序号") : tr("时间 (s)"));
    fillSpans();
    m_marks[0].reset();
    m_marks[1].reset();
    m_nextMark = 0;
    showReadout(std::nullopt);
    // The keys change meaning: the paused view starts again at the newest samples.
    m_settingRange = true;
    const auto [from, to] = followedRange();
    m_plot->xAxis->setRange(from, to);
    m_settingRange = false;
    redraw();
}

void PlotWindow::setSpan(int index) {
    const int span = m_span->itemData(index).toInt();
    (m_choices.bySample ? m_choices.sampleSpan : m_choices.timeSpan) = span;
    m_choices.save();
    redraw();
}

void PlotWindow::setLimit(int limit) {
    m_samples.setLimit(limit);
    m_choices.limit = m_samples.limit();
    m_choices.save();
    showStatus();
    showChannelLimit();
    redraw();
}

void PlotWindow::setMemoryLimit(int megabytes) {
    m_samples.setMemoryLimit(megabytes);
    m_choices.memoryLimit = m_samples.memoryLimit();
    m_choices.save();
    showChannelLimit();
    redraw();
}

// Lines read from now on: what was plotted stays.
void PlotWindow::setNamesOnly(bool namesOnly) {
    m_reader.setChannels(namesOnly ? PlotChannels::NamesOnly : PlotChannels::NamesAndPositions);
    m_choices.namesOnly = namesOnly;
    m_choices.save();
}

// The samples each channel keeps, which the memory limit and the channels seen decide.
void PlotWindow::showChannelLimit() {
    m_channelLimit->setFullText(
        tr("(每通道最多 %1 个采样)").arg(QLocale().toString(qint64(m_samples.channelLimit()))));
}

void PlotWindow::setValueAxisFixed(bool fixed) {
    followInteractions();
    if (!fixed)
        redraw();
}

void PlotWindow::showStatus() {
    const QLocale locale;
    m_status->setFullText(tr("%1 行, %2 个通道")
                              .arg(locale.toString(m_samples.lineCount()))
                              .arg(m_samples.channelCount()));
}

// The samples as they are now are written on the export's thread; the window goes on
// plotting meanwhile and shows how far the file is.
void PlotWindow::exportCsv() {
    if (m_export)
        return;
    FileDialogState dialog{tr("CSV 文件(*.csv)|*.csv"), "csv", m_choices.csvFile};
    if (!m_platform.executeSaveDialog(dialog))
        return;
    m_choices.csvFile = dialog.fileName;
    m_choices.save();
    m_export = new PlotCsvExport(m_samples, dialog.fileName, this);
    connect(m_export, &PlotCsvExport::finished, this,
            [this](PlotCsvExport::Outcome outcome, const QString& failure) {
                runGuarded(m_platform,
                           [this, outcome, failure] { onExportFinished(outcome, failure); });
            });
    enableChanges(false);
    m_exportProgress->follow(*m_export);
    m_export->start();
}

void PlotWindow::enableChanges(bool enabled) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_exportCsv, m_clear, m_limit, m_memory})
        control->setEnabled(enabled);
}

void PlotWindow::onExportFinished(PlotCsvExport::Outcome outcome, const QString& failure) {
    const QString fileName = m_export->fileName();
    m_export->deleteLater();
    m_export = nullptr;
    enableChanges(true);
    // What arrived meanwhile is plotted now, timed as it arrived.
    for (const ReceivedChunk& chunk : std::exchange(m_waiting, {}))
        receive(chunk);
    if (std::exchange(m_waitingLost, false))
        m_reader.dropLine();
    m_waitingBytes = 0;
    if (outcome == PlotCsvExport::Outcome::Failed)
        m_platform.messageBox(tr("无法写入文件 %1:%2").arg(fileName, failure), tr("导出 CSV"));
}

void PlotWindow::savePng() {
    FileDialogState dialog{tr("PNG 图片(*.png)|*.png"), "png", m_choices.pngFile};
    if (!m_platform.executeSaveDialog(dialog))
        return;
    m_choices.pngFile = dialog.fileName;
    m_choices.save();
    redraw();
    m_plot->replot(QCustomPlot::rpImmediateRefresh);
    if (!m_plotArea->grab().save(dialog.fileName, "PNG"))
        m_platform.messageBox(tr("无法写入文件 %1").arg(dialog.fileName), tr("保存 PNG"));
}

// Under the pointer while paused: its key and every shown channel's value there; and the two
// marks with their differences.
void PlotWindow::showReadout(std::optional<double> hovered) {
    const PlotReadout readout(
        m_samples, [this](int channel) { return m_legend->isShown(channel); }, m_choices.bySample);
    m_readout->setText(readout.text(hovered, m_marks));
    for (int i = 0; i < 2; ++i) {
        m_markLines[i]->setVisible(m_marks[i].has_value());
        if (m_marks[i]) {
            m_markLines[i]->point1->setCoords(*m_marks[i], 0);
            m_markLines[i]->point2->setCoords(*m_marks[i], 1);
        }
    }
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void PlotWindow::onPlotMouseMove(QMouseEvent* event) {
    if (m_paused)
        showReadout(m_plot->xAxis->pixelToCoord(event->position().x()));
}

void PlotWindow::onPlotMousePress(QMouseEvent* event) {
    m_pressedAt = event->position().toPoint();
}

// A click that did not drag sets mark A, then B, then A again.
void PlotWindow::onPlotMouseRelease(QMouseEvent* event) {
    if (!m_paused || event->button() != Qt::LeftButton ||
        (event->position().toPoint() - m_pressedAt).manhattanLength() > 3)
        return;
    const double key = m_plot->xAxis->pixelToCoord(event->position().x());
    m_marks[m_nextMark] = key;
    m_nextMark = 1 - m_nextMark;
    if (m_nextMark == 1)
        m_marks[1].reset();
    showReadout(key);
}
