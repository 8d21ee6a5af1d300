// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plot/plot_legend.h"

#include "core/plot/plot_csv.h"
#include "core/plot/plot_samples.h"

#include <QCheckBox>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QVBoxLayout>
#include <array>

QColor plotColour(int channel) {
    static constexpr std::array<QRgb, 10> kFirst{0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e, 0x9467bd,
                                                 0x8c564b, 0xe377c2, 0x17becf, 0x7f7f7f, 0xbcbd22};
    if (channel < int(kFirst.size()))
        return QColor(kFirst[channel]);
    // The golden angle keeps neighbouring channels far apart in hue.
    return QColor::fromHsv((channel * 137) % 360, 200, 190);
}

namespace {

QIcon swatch(const QColor& colour) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(1, 5, 12, 4, colour);
    return QIcon(pixmap);
}

} // namespace

PlotLegend::PlotLegend(QWidget* parent) : QScrollArea(parent), m_box(new QWidget) {
    m_layout = new QVBoxLayout(m_box);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(2);
    m_layout->addStretch();
    setWidget(m_box);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedWidth(140);
}

void PlotLegend::follow(const PlotSamples& samples) {
    for (int channel = int(m_entries.size()); channel < samples.channelCount(); ++channel) {
        auto* entry = new QCheckBox(m_box);
        entry->setObjectName(QStringLiteral("plotChannel%1").arg(channel + 1));
        entry->setIcon(swatch(plotColour(channel)));
        entry->setChecked(true);
        connect(entry, &QCheckBox::toggled, this,
                [this, channel](bool shown) { emit shownChanged(channel, shown); });
        m_layout->insertWidget(channel, entry);
        m_entries.push_back(entry);
    }
    for (int channel = 0; channel < int(m_entries.size()); ++channel) {
        const qsizetype count = samples.sampleCount(channel);
        QString caption = samples.channelName(channel);
        if (count > 0)
            caption += QStringLiteral("  ") +
                       QString::fromLatin1(csvNumber(samples.value(channel, count - 1)));
        if (m_entries[channel]->text() != caption)
            m_entries[channel]->setText(caption);
    }
    // The legend widens for a longer caption but never narrows: a latest value of another
    // width must not resize the plot beside it, and redraw it whole, at every refresh.
    const int wanted =
        m_box->sizeHint().width() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (wanted > minimumWidth())
        setFixedWidth(wanted);
}

void PlotLegend::clear() {
    qDeleteAll(m_entries);
    m_entries.clear();
}

bool PlotLegend::isShown(int channel) const {
    return channel < int(m_entries.size()) && m_entries[channel]->isChecked();
}
