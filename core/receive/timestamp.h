// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

// The mark before a line of the receive area that tells when its first byte arrived, in
// local time: "[HH:MM:SS.mmm] ".
[[nodiscard]] QByteArray timestampPrefix(qint64 msecsSinceEpoch);
constexpr int kTimestampPrefixLength = 15;
