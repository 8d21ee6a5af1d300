// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// What YMODEM's block 0 says of a file: its name, then (each optional) its size in decimal and
// its modification time in octal seconds since 1970, separated by spaces after the name's NUL.
// A block 0 with an empty name ends the batch.
struct YmodemHeader {
    QString name;
    std::optional<qint64> size;
    std::optional<qint64> mtime;

    [[nodiscard]] bool endsBatch() const { return name.isEmpty(); }
    friend bool operator==(const YmodemHeader&, const YmodemHeader&) = default;
};

// The data of block 0 for the header, without its padding.
[[nodiscard]] QByteArray ymodemHeaderData(const YmodemHeader& header);
// The header a block 0's data holds; fields that do not read as numbers are left out.
[[nodiscard]] YmodemHeader parseYmodemHeader(QByteArrayView data);
// The name a received file is given: the last part of the name sent, so that a sender can
// never write outside the chosen folder; empty when nothing usable is left ("..", "/").
[[nodiscard]] QString safeReceivedName(const QString& sentName);
