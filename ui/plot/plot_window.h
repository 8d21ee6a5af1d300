// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/plot/plot_columns.h"
#include "core/plot/plot_csv_export.h"
#include "core/plot/plot_line_reader.h"
#include "core/plot/plot_samples.h"
#include "core/receive/chunk_timing.h"
#include "core/receive/received_chunk.h"
#include "core/text_encoding.h"
#include "ui/plot/plot_choices.h"
#include "ui/plot/plot_readout.h"

#include "ui/plot/plot_readout.h"
#include <QElapsedTimer>
#include <QTimer>

#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

class ElidedLabel;
class Platform;
class PlotExportProgress;
class PlotLegend;
class QCheckBox;
class QComboBox;
class QCPItemStraightLine;
class QCustomPlot;
class QLabel;
class QMouseEvent;
class QPushButton;
class QSpinBox;

// A window of its own that plots the numbers in the lines received while it is open, against
// the time since it opened or the line's number: the legend, pause (the view holds, samples
// go on being kept; zoom, pan, a readout under the pointer and two marks meanwhile), clear,
// how many samples to keep and the memory they may take, channels from names only, CSV export
// (written on a thread of its own, with its progress and a way to cancel it) and PNG export.
// Closing it deletes it: plotting stops, and the next one starts afresh. The choices are
// remembered. The window never changes its own size: texts that do not fit are cut short.
class PlotWindow : public QWidget {
    Q_OBJECT
  public:
    // startMs: the plot's time zero, in the clock that times received chunks.
    PlotWindow(Platform& platform, qint64 startMs, QWidget* parent = nullptr);
    ~PlotWindow() override;

    [[nodiscard]] const PlotSamples& samples() const { return m_samples; }
    [[nodiscard]] bool paused() const { return m_paused; }
    [[nodiscard]] bool exportingCsv() const { return m_export != nullptr; }
    // The clock "now" is read from, while the view follows the samples; tests replace it.
    void setClock(ChunkTiming::Clock clock) { m_clock = std::move(clock); }

  public slots:
    // Bytes received: their lines are plotted.
    void receive(const ReceivedChunk& chunk);
    // The encoding lines are read in: the receive area's text encoding.
    void setTextEncoding(TextEncoding encoding);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void buildWidgets();
    void wireEvents();
    void retranslate();
    void fillSpans();
    void applyChoices();

    // A redraw tick: follows new samples while running, the legend always.
    void onTick();
    // The legend's entries and values and the status line, from the samples.
    void followInLegend();
    // Hands the samples in the axis's range to the graphs and redraws.
    void redraw();
    // The key range the view shows while it follows the samples.
    [[nodiscard]] std::pair<double, double> followedRange() const;
    void fillGraphs(double from, double to);
    void pauseOrResume();
    void clear();
    void exportCsv();
    void onExportFinished(PlotCsvExport::Outcome outcome, const QString& failure);
    // The samples may change while no export runs.
    void enableChanges(bool enabled);
    void savePng();
    void setBySample(bool bySample);
    void setSpan(int index);
    void setLimit(int limit);
    void setMemoryLimit(int megabytes);
    void setNamesOnly(bool namesOnly);
    void showChannelLimit();
    void setValueAxisFixed(bool fixed);
    void followInteractions();
    void showStatus();

    void onPlotMouseMove(QMouseEvent* event);
    void onPlotMousePress(QMouseEvent* event);
    void onPlotMouseRelease(QMouseEvent* event);
    // A channel's value at a key: its last sample at or before it.
    void showReadout(std::optional<double> hovered);

    Platform& m_platform;
    ChunkTiming::Clock m_clock = ChunkTiming::systemClock;
    qint64 m_startMs;
    PlotSamples m_samples;
    PlotLineReader m_reader;
    PlotChoices m_choices;

    QPushButton* m_pause = nullptr;
    QPushButton* m_clear = nullptr;
    QLabel* m_axisLabel = nullptr;
    QComboBox* m_axis = nullptr;
    QLabel* m_spanLabel = nullptr;
    QComboBox* m_span = nullptr;
    QCheckBox* m_fixValues = nullptr;
    QLabel* m_limitLabel = nullptr;
    QSpinBox* m_limit = nullptr;
    QLabel* m_memoryLabel = nullptr;
    QSpinBox* m_memory = nullptr;
    ElidedLabel* m_channelLimit = nullptr;
    QCheckBox* m_namesOnly = nullptr;
    QPushButton* m_exportCsv = nullptr;
    QPushButton* m_savePng = nullptr;
    QWidget* m_plotArea = nullptr;
    QCustomPlot* m_plot = nullptr;
    PlotLegend* m_legend = nullptr;
    QLabel* m_readout = nullptr;
    ElidedLabel* m_status = nullptr;
    PlotExportProgress* m_exportProgress = nullptr;
    // The CSV export being written, owned by the window; none while idle. It reads the samples
    // where they are: what arrives meanwhile waits here, up to kMaxWaitingBytes, and the
    // controls that would change the samples are disabled.
    PlotCsvExport* m_export = nullptr;
    std::vector<ReceivedChunk> m_waiting;
    qsizetype m_waitingBytes = 0;
    bool m_waitingLost = false;
    QCPItemStraightLine* m_markLines[2] = {nullptr, nullptr};

    // A channel's points for the graph, kept between redraws for their memory.
    std::vector<PlotPoint> m_points;
    QTimer m_tick;
    QElapsedTimer m_sinceLegend;
    // The samples' revisions last drawn and last shown in the legend.
    quint64 m_drawnRevision = ~quint64(0);
    quint64 m_legendRevision = ~quint64(0);
    bool m_paused = false;
    bool m_settingRange = false;
    PlotReadout::Marks m_marks;
    int m_nextMark = 0;
    QPoint m_pressedAt;
};
