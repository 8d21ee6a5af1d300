// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class PlotSamples;
class QIODevice;

// Writes every kept sample as CSV: a header of "time_s" and the channel names, then a row per
// line, oldest first: the line's time in seconds to the millisecond, then each channel's
// value, an empty cell where the line had none. Each value is written in the shortest form
// that reads back as exactly the same double. Lines are separated by CR LF. Gives an empty
// string on success, else what went wrong.
//
// progress, when given, is told after each block written how many samples are written in all;
// when it answers false the writing stops there (and gives an empty string).
using PlotCsvProgress = std::function<bool(qint64 written)>;
[[nodiscard]] QString writePlotCsv(const PlotSamples& samples, QIODevice& device,
                                   const PlotCsvProgress& progress = {});

// A CSV cell holding text: quoted when it holds a comma, a quote or a line break.
[[nodiscard]] QByteArray csvTextCell(const QString& text);
// Milliseconds as seconds with three decimals: 12345 -> "12.345".
[[nodiscard]] QByteArray csvSeconds(qint64 ms);
// A value in the shortest form that reads back as the same double.
[[nodiscard]] QByteArray csvNumber(double value);
