// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QScrollArea>
#include <QVector>

class PlotSamples;
class QCheckBox;
class QVBoxLayout;

// The colour of a channel: ten well-told-apart colours first, then hues spread around the
// circle for the channels after them.
[[nodiscard]] QColor plotColour(int channel);

// The plot's legend: an entry per channel, a check box showing the channel's colour and its
// name with its latest value as its caption (which screen readers read as its name). Checked
// while the channel is shown; a click hides or shows it.
class PlotLegend : public QScrollArea {
    Q_OBJECT
  public:
    explicit PlotLegend(QWidget* parent = nullptr);

    // Adds entries for new channels and shows each channel's latest value.
    void follow(const PlotSamples& samples);
    // Removes every entry: the samples were cleared.
    void clear();
    [[nodiscard]] int entryCount() const { return int(m_entries.size()); }
    [[nodiscard]] bool isShown(int channel) const;

  signals:
    void shownChanged(int channel, bool shown);

  private:
    QWidget* m_box;
    QVBoxLayout* m_layout;
    QVector<QCheckBox*> m_entries;
};
