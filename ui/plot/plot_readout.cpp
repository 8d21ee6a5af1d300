// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plot/plot_readout.h"

#include "core/plot/plot_csv.h"
#include "core/plot/plot_difference.h"
#include "core/plot/plot_samples.h"

#include <QStringList>
#include <cmath>

// Composes the readout from the samples: text() builds one part for the hovered key and one for
// the marks, and both get their values from valueAt(). That finds the first sample past the key
// and steps back one. Channels that are hidden or have no sample by then are left out.
std::optional<double> PlotReadout::valueAt(int channel, double key) const {
    // Searching from the next whole line or millisecond keeps a sample exactly at the key: 1.2345
    // s searches from 1235 ms, so a sample at 1234 ms still counts.
    const qsizetype after =
        m_bySample ? m_samples.firstFromLine(channel, qint64(std::floor(key)) + 1)
                   : m_samples.firstAtOrAfterTime(channel, qint64(std::floor(key * 1000)) + 1);
    if (after == 0)
        return std::nullopt;
    return m_samples.value(channel, after - 1);
}

QString PlotReadout::keyText(double key) const {
    return m_bySample ? tr("第 %1 个").arg(qint64(std::floor(key)))
                      : tr("%1 s").arg(key, 0, 'f', 3);
}

QString PlotReadout::valuesAt(double key) const {
    QStringList values;
    for (int channel = 0; channel < m_samples.channelCount(); ++channel) {
        if (!m_isShown(channel))
            continue;
        // Tests whether there is a value, not the number, so a reading of 0 is listed.
        if (const auto value = valueAt(channel, key))
            values << m_samples.channelName(channel) + u' ' +
                          QString::fromLatin1(csvNumber(*value));
    }
    return values.join(u"  ");
}

QString PlotReadout::text(std::optional<double> hovered, const Marks& marks) const {
    QStringList parts;
    if (hovered)
        parts << keyText(*hovered) + QStringLiteral(": ") + valuesAt(*hovered);
    if (marks[0] && marks[1]) {
        const double a = *marks[0];
        const double b = *marks[1];
        QStringList differences;
        for (int channel = 0; channel < m_samples.channelCount(); ++channel) {
            const auto va = valueAt(channel, a);
            const auto vb = valueAt(channel, b);
            if (va && vb && m_isShown(channel))
                differences << m_samples.channelName(channel) + u' ' + plotDifferenceText(*va, *vb);
        }
        // Each key is floored before subtracting, to agree with the numbers printed for A and B:
        // 2.9 and 5.1 show as 2 and 5, so the span is 3. It is negative when B lies before A.
        const QString span = m_bySample
                                 ? QString::number(qint64(std::floor(b)) - qint64(std::floor(a)))
                                 : tr("%1 s").arg(b - a, 0, 'f', 3);
        // One arg() call fills all four places at once, so a "%1" inside a channel name is not
        // taken for a place to fill.
        parts << tr("A %1, B %2, 差 %3: %4")
                     .arg(keyText(a), keyText(b), span, differences.join(u"  "));
    } else if (marks[0]) {
        parts << tr("A %1: %2").arg(keyText(*marks[0]), valuesAt(*marks[0]));
    }
    return parts.join(u"   |   ");
}
