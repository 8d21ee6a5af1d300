// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/send/line_pacer.h"

// What line-by-line sending remembers between runs, loaded and saved in one place. Off unless
// chosen.
struct LineByLineChoices {
    LinePacing pacing;

    // Values out of range are taken to the nearest end; a wait stored under a name not known
    // is no wait.
    [[nodiscard]] static LineByLineChoices load();
    void save() const;
};
