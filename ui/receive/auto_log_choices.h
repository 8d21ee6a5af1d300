// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/receive/auto_log_writer.h"

// What the automatic log remembers between runs, loaded and saved in one place: whether it is
// on and its settings. Off unless chosen; the folder is ~/velmora-logs unless chosen.
struct AutoLogChoices {
    static constexpr int kMaxMegabytes = 1000 * 1000;
    static constexpr int kMaxKeep = 100000;

    bool on = false;
    AutoLogWriter::Settings settings;

    // Values out of range are taken to the nearest end, names not known to the default.
    [[nodiscard]] static AutoLogChoices load();
    void save() const;
};
