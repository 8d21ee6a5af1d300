// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// How far a file send has come: the positions taken of those it has, and the time the rest
// takes at the send's pace.
struct FileProgress {
    qint64 taken = 0;
    qint64 total = 0;
    qint64 msLeft = 0;

    friend bool operator==(const FileProgress&, const FileProgress&) = default;
};

// A time left as a clock reads it, in whole seconds rounded up: "0:09", "17:28", "1:02:03".
[[nodiscard]] QString timeLeftText(qint64 ms);
