// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// Where a transfer stands: the file under way, its bytes done and its size when known, the
// files of the batch, the block being sent or awaited, and the retries so far.
struct TransferProgress {
    QString fileName;
    qint64 fileBytes = 0;
    std::optional<qint64> fileSize;
    int fileIndex = 0;
    int fileCount = 0;
    qint64 totalBytes = 0;
    int block = 0;
    int retries = 0;

    friend bool operator==(const TransferProgress&, const TransferProgress&) = default;
};

// How a transfer ended, or that it runs.
enum class TransferState { Idle, Running, Done, Failed, Cancelled };
