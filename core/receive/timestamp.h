// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/choice_names.h"

#include <QByteArray>
#include <QtGlobal>

// The mark before a line of the receive area that tells when its first byte arrived, in
// local time: "[HH:MM:SS.mmm] ".
[[nodiscard]] QByteArray timestampPrefix(qint64 msecsSinceEpoch);
constexpr int kTimestampPrefixLength = 15;

// The forms the mark can take: local time to the millisecond ("[12:34:56.789] ") or to the
// microsecond ("[12:34:56.789012] "), the seconds since the line before ("[+0.001234] ") and
// the seconds since the port was opened ("[   12.345678] ").
enum class TimestampForm { Clock, Microseconds, SincePrevious, SinceOpen };

inline constexpr ChoiceNames<TimestampForm, 4> kTimestampFormNames{{{
    {TimestampForm::Clock, QLatin1StringView("clock")},
    {TimestampForm::Microseconds, QLatin1StringView("microseconds")},
    {TimestampForm::SincePrevious, QLatin1StringView("sincePrevious")},
    {TimestampForm::SinceOpen, QLatin1StringView("sinceOpen")},
}}};

// A line's arrival in microseconds since the epoch, and when the port it came through was
// opened; -1: not known.
struct LineStamp {
    qint64 usecs = -1;
    qint64 openedUsecs = -1;

    friend bool operator==(const LineStamp&, const LineStamp&) = default;
};

// The mark in the form; previousUsecs is the arrival of the line before, -1 for none (the
// first line is +0.000000 after it). An open not known counts from the line itself.
[[nodiscard]] QByteArray timestampPrefix(TimestampForm form, const LineStamp& stamp,
                                         qint64 previousUsecs);
// The characters the form's marks take, the seconds of a duration up to five digits.
[[nodiscard]] int timestampPrefixLength(TimestampForm form);
